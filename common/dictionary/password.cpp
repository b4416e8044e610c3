#include "common/dictionary/password.h"

#include <sodium.h>

#include <cstring>
#include <string>

#include "common/dictionary/credentials.h"
#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/codepage.h"

namespace dict::password {
namespace {

static_assert(crypto_pwhash_STRBYTES <= decltype(FILECRED_Record::HASH)::size());

bool ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Opens FILECRED, creating it on first use; closes it on the way out.
class Open {
public:
    Open() : t_(rt::table(FILECRED)) {
        t_.open();
        if (rt::table_error() == rt::code::missing) {
            t_.create();
            if (rt::table_error() == rt::code::none) t_.open();
        }
        ok_ = rt::table_error() == rt::code::none;
    }
    ~Open() {
        if (ok_) t_.close();
    }
    bool ok() const { return ok_; }
    rt::Table& table_() { return t_; }

private:
    rt::Table& t_;
    bool ok_ = false;
};

// Reads the user's row into the buffer; false when there is none.
bool find(rt::Table& t, std::int16_t user) {
    t.clear();
    CRD->USRNUM = user;
    t.get(CRD_NR_KEY);
    return rt::table_error() == rt::code::none;
}


std::uint64_t checks = 0;

// A hash made from the prepared form carries this mark in front of it; one
// without it was stored before, perhaps with the trailing blanks as typed.
constexpr char kPreparedMark = '=';
constexpr std::int16_t kBuiltInUser = 1;

// A hash of a random password, made once per process on the first
// verification of any kind, for answers about users without a hash of
// their own.
const std::string& dummy_hash() {
    static const std::string hash = [] {
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        char h[crypto_pwhash_STRBYTES];
        const int rc = crypto_pwhash_str(h, reinterpret_cast<const char*>(random), sizeof random,
                                         crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
        sodium_memzero(random, sizeof random);
        return rc == 0 ? std::string(h) : std::string();
    }();
    return hash;
}

bool check(const std::string& hash, std::string_view password) {
    ++checks;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace

std::string prepared(std::string_view password) {
    while (!password.empty() && password.back() == ' ') password.remove_suffix(1);
    return std::string(password);
}

std::string problem(std::string_view password) {
    const std::string p = prepared(password);
    if (p.empty()) return "The password may not be blank.";
    if (p.size() > kMaxLength) return "The password may have at most 8 characters.";
    return {};
}

std::string problem_of_utf8(std::string_view utf8, std::string& code_page) {
    code_page.clear();
    auto cp = rt::from_utf8(utf8);
    if (!cp) {
        // The first character the code page lacks, as typed: the person sees which.
        std::size_t at = 0;
        while (at < utf8.size()) {
            const auto lead = static_cast<unsigned char>(utf8[at]);
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const std::string_view one = utf8.substr(at, n);
            if (!rt::from_utf8(one)) {
                return "The password may have only characters of the Windows-1252 code page; \"" + std::string(one) +
                       "\" is not one of them.";
            }
            at += n;
        }
        return "The password may have only characters of the Windows-1252 code page.";
    }
    std::string why = problem(*cp);
    if (why.empty()) code_page = std::move(*cp);
    sodium_memzero(cp->data(), cp->size());
    return why;
}

bool set(std::int16_t user, std::string_view password) {
    if (!ready()) return false;
    std::string p = prepared(password);
    char hash[crypto_pwhash_STRBYTES + 1];
    hash[0] = kPreparedMark;
    const int rc = crypto_pwhash_str(hash + 1, p.data(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(p.data(), p.size());
    if (rc != 0) return false;
    Open open;
    if (!open.ok()) {
        sodium_memzero(hash, sizeof hash);
        return false;
    }
    rt::Table& t = open.table_();
    rt::Transaction tx({&t});
    if (!tx) {
        sodium_memzero(hash, sizeof hash);
        return false;
    }
    const bool exists = find(t, user);
    CRD->USRNUM = user;
    CRD->HASH = hash;
    sodium_memzero(hash, sizeof hash);
    if (exists)
        t.put();
    else
        t.add();
    const bool written = rt::table_error() == rt::code::none;
    CRD->HASH = "";
    return written && tx.commit();
}

bool verify(std::int16_t user, std::string_view password) {
    if (!ready()) return false;
    const std::string& dummy = dummy_hash();
    std::string p = prepared(password);
    std::string hash;
    {
        Open open;
        if (open.ok() && find(open.table_(), user)) hash = CRD->HASH.str();
    }
    if (hash.empty()) {
        check(dummy, p);
        sodium_memzero(p.data(), p.size());
        return false;
    }
    const bool marked = hash.front() == kPreparedMark;
    if (marked) hash.erase(0, 1);
    bool ok = check(hash, p);
    // An older hash of the built-in user (the only one the first-run set-up
    // makes) may hold the blanks typed after the password, which the entry
    // pads to eight characters.
    const bool first_run = !marked && user == kBuiltInUser;
    for (std::string typed = p; !ok && first_run && typed.size() < kMaxLength;) {
        typed += ' ';
        ok = check(hash, typed);
    }
    if (ok && !marked) set(user, p);
    sodium_memzero(p.data(), p.size());
    return ok;
}

bool refuse(std::string_view password) {
    if (ready()) check(dummy_hash(), password);
    return false;
}

std::uint64_t verifications() { return checks; }

bool remove(std::int16_t user) {
    Open open;
    if (!open.ok()) return false;
    if (!find(open.table_(), user)) return true;
    open.table_().erase();
    return rt::table_error() == rt::code::none;
}

bool clear(std::int16_t user) {
    Open open;
    if (!open.ok()) return false;
    rt::Table& t = open.table_();
    rt::Transaction tx({&t});
    if (!tx) return false;
    const bool exists = find(t, user);
    CRD->USRNUM = user;
    CRD->HASH = "";
    if (exists) t.put();
    else t.add();
    return rt::table_error() == rt::code::none && tx.commit();
}

std::int32_t highest_user() {
    Open open;
    if (!open.ok()) return -1;
    rt::Table& t = open.table_();
    t.set(CRD_NR_KEY);
    t.previous();
    if (rt::table_error() == rt::code::end_of_records) return 0;
    if (rt::table_error() != rt::code::none) return -1;
    return CRD->USRNUM;
}

} // namespace dict::password
