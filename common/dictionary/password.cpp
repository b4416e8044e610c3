#include "common/dictionary/password.h"

#include <sodium.h>

#include <cstring>
#include <string>

#include "common/dictionary/credentials.h"
#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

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


} // namespace

bool set(std::int16_t user, std::string_view password) {
    if (!ready()) return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    Open open;
    if (!open.ok()) return false;
    rt::Table& t = open.table_();
    const bool exists = find(t, user);
    CRD->USRNUM = user;
    CRD->HASH = hash;
    sodium_memzero(hash, sizeof hash);
    if (exists)
        t.put();
    else
        t.add();
    return rt::table_error() == rt::code::none;
}

bool verify(std::int16_t user, std::string_view password) {
    if (!ready()) return false;
    Open open;
    if (!open.ok()) return false;
    if (!find(open.table_(), user)) return password.empty();
    const std::string hash = CRD->HASH.str();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool remove(std::int16_t user) {
    Open open;
    if (!open.ok()) return false;
    if (!find(open.table_(), user)) return true;
    open.table_().erase();
    return rt::table_error() == rt::code::none;
}

} // namespace dict::password
