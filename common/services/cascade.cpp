#include "common/services/cascade.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/services/sysrrcln.h"
#include "common/services/warnings.h"
#include "runtime/core/threads.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace cascade {

// Each archive's handles are of its own tables; requests alone have a status
// and item lines, calls and tickets alone a close time.
constexpr Archive kCalls{&FILECSRV, &FILECLRV, CLV.SDATE, CLV.CLSTIME, CLV.OPNDATE, CLV.CDURAT, {}, {}};
constexpr Archive kTickets{&FILECSPT, &FILECLPT, CLP.SDATE, CLP.CLSTIME, CLP.OPNDATE, CLP.CDURAT, {}, {}};
constexpr Archive kRequests{&FILERQST, &FILECLRQ, CLQ.SDATE, {}, CLQ.OPNDATE, CLQ.CDURAT, CLQ.STATNUM, RQT.REQNUM};

namespace {

constexpr bool of(const rt::FieldRef& f, const rt::TableDecl* t) { return !f.table || f.table == t; }
constexpr bool sound(const Archive& a) {
    return a.close_date.table && a.open_date.table && a.days_open.table && of(a.close_date, a.closed) &&
           of(a.close_time, a.closed) && of(a.open_date, a.closed) && of(a.days_open, a.closed) &&
           of(a.status, a.closed) && of(a.request, a.open);
}
static_assert(sound(kCalls) && sound(kTickets) && sound(kRequests));

bool ok() { return rt::table_error() == rt::code::none; }

// The error a step failed with, kept before its transaction rolls back.
Failure& saved() {
    static Failure f;
    return f;
}
bool fail() {
    saved().driver = rt::table_driver_error();
    saved().code = rt::table_error();
    saved().error = saved().code ? rt::table_error_text() : std::string();
    if (saved().code && saved().error.empty()) saved().error = rt::table_error_message(saved().code);
    return false;
}

std::vector<std::string>& shown() {
    static std::vector<std::string> s;
    return s;
}

void assign(const rt::Field& f, const Value& v) {
    if (v.is_text) f.set(std::string_view(v.text));
    else f.set(v.number);
}

// An index that ignores case finds the rows; the exact comparison keeps
// only those the step names.
rt::Predicate matching(const Step& s, const rt::Key& order) {
    if (s.where) return s.where();
    const rt::Field f = rt::field(s.match);
    if (!s.value.is_text) return rt::where::eq(f, s.value.number);
    const std::string_view v(s.value.text);
    if (order.index < 0 || !order.decl().nocase) return rt::where::eq(f, v);
    return rt::where::all_of({rt::where::eq(f, v, true), rt::where::eq(f, v)});
}

std::string clipped(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<LeftBehind>& left() {
    static std::vector<LeftBehind> l;
    return l;
}

bool equal(const rt::FieldRef& field, const Value& v) {
    const rt::Field f = rt::field(field);
    return v.is_text ? f.text() == clipped(v.text) : f.integer() == v.number;
}

// A row chosen by a predicate was read again by its position: the query chose it.
bool matches(const Step& s) { return s.where ? true : equal(s.match, s.value); }

// The positions of the rows that match, read through a query on the field.
// A key or internal index led by the matched field, so the query reads its
// index; those leave out rows whose fields are all empty, so an empty value
// reads the table.
rt::Key order_for(rt::Table& t, const Step& s) {
    // A predicate may choose rows a key leaves out (a blank name): the
    // query reads the table, through whatever index serves its filter.
    if (s.where) return t.order();
    const bool empty = s.value.is_text ? clipped(s.value.text).empty() : s.value.number == 0;
    if (empty) return t.order();
    const auto& keys = t.decl().keys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (!keys[k].components.empty() && keys[k].components[0].field == s.match.index)
            return rt::Key{&t.decl(), static_cast<int>(k)};
    return t.order();
}

bool matched(rt::Table& t, const Step& s, std::vector<std::string>& out) {
    const rt::Key order = order_for(t, s);
    rt::View v(t, {}, order, matching(s, order));
    v.open();
    if (!ok()) return fail();
    v.set();
    for (;;) {
        v.next();
        if (rt::table_error() == rt::code::end_of_records) break;
        if (!ok()) {
            fail();
            v.close();
            return false;
        }
        out.push_back(v.position());
    }
    v.close();
    return true;
}

// One row's change or delete, with what goes with it.
bool change_row(rt::Table& t, const Step& s) {
    if (s.with_row && !s.with_row()) return false;
    const bool chosen = !s.when || equal(s.when->field, s.when->value);
    if ((chosen ? s.action : s.otherwise) == Action::erase) {
        t.erase();
    } else {
        for (const Assign& a : chosen ? s.assigns : s.otherwise_assigns) assign(rt::field(a.field), a.value);
        t.put();
    }
    return ok();
}

// One row read again and changed inside the transaction open; true also
// when it went meanwhile.
bool change_at(rt::Table& t, const Step& s, const std::string& p) {
    if (!t.get_position(p)) return rt::table_error() == rt::code::not_found;
    return change_row(t, s);
}

// A batch ends once it has held the write lock for half of what another
// station's write waits for, however slow the machine, or sooner where the
// step says so.
std::chrono::duration<double> hold(const Step& s) {
    const double half = rt::table_settings().busy_timeout_seconds / 2;
    return std::chrono::duration<double>(s.hold_seconds > 0 ? std::min(s.hold_seconds, half) : half);
}

// A step that only deletes what its predicate chooses deletes in batches
// without reading each row; false when a batch failed (nothing of it went),
// so the rows left go one by one.
bool swept(const Step& s, rt::Table& t) {
    rt::Sweep sweep(t, s.where());
    const std::size_t batch = std::max<std::size_t>(s.batch, 1);
    constexpr std::size_t chunk = 1000;
    for (bool more = true; more;) {
        rt::yield_busy();
        const auto until = std::chrono::steady_clock::now() + hold(s);
        rt::Transaction tx({&t});
        if (!tx) return false;
        for (std::size_t done = 0; done < batch;) {
            const std::int64_t gone = sweep.erase(static_cast<std::int64_t>(std::min(batch - done, chunk)));
            if (gone < 0) return false;
            if (gone == 0) {
                more = false;
                break;
            }
            done += static_cast<std::size_t>(gone);
            if (std::chrono::steady_clock::now() >= until) break;
        }
        if (!tx.commit()) return false;
    }
    return true;
}

// The same for a step that holds the write lock only briefly, another
// station writing all the time: the rows are found through the index on
// the filter, and each transaction ends at the hold or once it has changed
// as many pages as a commit may write, whichever comes first, so another
// station waits at most the hold and one bounded commit. The rows lie
// scattered, each on pages of its own: the more a transaction takes, the
// more of them share a page, written once (a budget of 1,000 pages wrote
// 2.6 pages a row and cost twice the processor time).
bool swept_briefly(const Step& s, rt::Table& t) {
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    constexpr std::int64_t kPages = 3000;  // about 12 MiB to write at a commit
    rt::Sweep sweep(t, s.where(), rt::Sweep::Through::index);
    // Until a commit has told, each row is taken to change a page of the
    // table and one of every index.
    double pages_per_row = static_cast<double>(t.decl().keys().size() + 1);
    std::int64_t chunk = 16;
    for (bool more = true; more;) {
        rt::yield_busy();
        const auto until = Clock::now() + hold(s);
        const std::int64_t rows = std::max<std::int64_t>(1, static_cast<std::int64_t>(kPages / pages_per_row));
        const std::int64_t pages = sweep.pages_written();
        std::int64_t done = 0;
        {
            // Only deletes, which the next run takes again should a power
            // loss undo them: the log need not be synced at each commit.
            sweep.commit_unsynced();
            rt::Transaction tx({&t});
            if (!tx) return false;
            while (done < rows) {
                const auto start = Clock::now();
                const std::int64_t gone = sweep.erase(std::min(chunk, rows - done));
                if (gone < 0) return false;
                if (gone == 0) {
                    more = false;
                    break;
                }
                done += gone;
                // Chunks sized by time: the hold is checked between them.
                const auto took = Clock::now() - start;
                if (took > 10ms) chunk = std::max<std::int64_t>(1, chunk / 2);
                else if (took < 2500us && gone == chunk) chunk = std::min<std::int64_t>(chunk * 2, 1000);
                if (Clock::now() >= until) break;
            }
            if (!tx.commit()) return false;
        }
        if (done > 0)
            pages_per_row =
                std::max(0.01, static_cast<double>(sweep.pages_written() - pages) / static_cast<double>(done));
        // Another station polling for the lock finds it free before the
        // next transaction takes it.
        if (more) std::this_thread::sleep_for(1ms);
    }
    return true;
}

bool row_by_row(const Step& s) {
    rt::Table& t = rt::table(*s.match.table);
    // A sweep that failed leaves its rows to the road below, which tells
    // the rows it cannot change.
    const bool erase_only = s.action == Action::erase && s.where && !s.with_row && !s.when;
    if (erase_only && !rt::in_transaction() && (s.hold_seconds > 0 ? swept_briefly(s, t) : swept(s, t))) return true;
    std::vector<std::string> rows;
    if (!matched(t, s, rows)) {
        if (!s.on_unread) return false;
        s.on_unread(Failure{s.text, saved().code, saved().error, saved().driver});
        return true;
    }
    std::int64_t left_rows = 0;
    auto one_by_one = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            std::optional<int> left_code;
            {
                rt::Transaction tx({&t});
                if (!tx || !change_at(t, s, rows[i]) || !tx.commit()) left_code = rt::table_error();
            }
            if (!left_code) continue;
            ++left_rows;
            if (s.on_left) s.on_left(*left_code);
        }
    };
    if (rt::in_transaction()) {
        one_by_one(0, rows.size());
    } else {
        const std::size_t batch = std::max<std::size_t>(s.batch, 1);
        for (std::size_t at = 0; at < rows.size();) {
            // No transaction is open here: the progress window paints.
            rt::yield_busy();
            const std::size_t limit = std::min(at + batch, rows.size());
            const auto until = std::chrono::steady_clock::now() + hold(s);
            std::size_t end = at;
            {
                rt::Transaction tx({&t});
                bool done = static_cast<bool>(tx);
                if (!done) end = limit;  // each row tries a transaction of its own
                while (done && end < limit) {
                    done = change_at(t, s, rows[end++]);
                    if (std::chrono::steady_clock::now() >= until) break;
                }
                if (done && tx.commit()) {
                    at = end;
                    continue;
                }
            }
            one_by_one(at, end);
            at = end;
        }
    }
    if (left_rows) left().push_back({s.text, left_rows});
    return true;
}

bool change_or_delete(const Step& s) {
    if (s.row_by_row) return row_by_row(s);
    rt::Table& t = rt::table(*s.match.table);
    rt::Transaction tx({&t});
    if (!tx) return fail();
    std::vector<std::string> rows;
    if (!matched(t, s, rows)) return false;
    for (const std::string& p : rows) {
        if (!t.get_position(p)) return fail();
        if (!change_row(t, s)) return fail();
    }
    return tx.commit() || fail();
}

// One row inside the caller's transaction: its archive copy added, then
// the open row deleted. True when done, or when the row went or changed
// meanwhile.
bool archive_row(const Step& s, rt::Table& t, rt::Table& a, const std::string& p) {
    const Archive& arc = *s.archive;
    if (!t.get_position(p)) return rt::table_error() == rt::code::not_found || fail();
    if (!matches(s)) return true;
    a.clear();
    dict::copy_whole(*arc.closed, *arc.open);
    close_archived(arc);
    a.add();
    if (!ok()) return fail();
    if (arc.request.table && !SYSRRCLN(rt::field(arc.request).integer())) return fail();
    if (!t.get_position(p)) return fail();
    t.erase();
    return ok() || fail();
}

// Each row in one transaction with its copy; a batch of rows shares one, so
// a large purge is not one commit a row. A batch that fails is done again
// a row at a time, so the rows before the failing one stay archived.
bool archive(const Step& s) {
    rt::Table& t = rt::table(*s.archive->open);
    rt::Table& a = rt::table(*s.archive->closed);
    std::vector<std::string> rows;
    if (!matched(t, s, rows)) return false;
    auto one_by_one = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            rt::Transaction tx({&t, &a});
            if (!tx || !archive_row(s, t, a, rows[i])) return tx ? false : fail();
            if (!tx.commit()) return fail();
        }
        return true;
    };
    // Inside the caller's transaction every row joins it anyway.
    if (rt::in_transaction()) return one_by_one(0, rows.size());
    constexpr std::size_t kBatch = 200;
    for (std::size_t at = 0; at < rows.size(); at += kBatch) {
        const std::size_t end = std::min(at + kBatch, rows.size());
        {
            rt::Transaction tx({&t, &a});
            bool done = static_cast<bool>(tx);
            for (std::size_t i = at; done && i < end; ++i) done = archive_row(s, t, a, rows[i]);
            if (done && tx.commit()) continue;
        }
        if (!one_by_one(at, end)) return false;
    }
    return true;
}

// A field of another table than the step's would be read or written in the
// wrong record: stop before anything is written.
void check(const Step& s) {
    const rt::TableDecl* t = s.match.table;
    const char* fault = nullptr;
    if (!t) fault = "no matched field";
    for (const Assign& a : s.assigns)
        if (a.field.table != t) fault = "a field of another table";
    for (const Assign& a : s.otherwise_assigns)
        if (a.field.table != t) fault = "a field of another table";
    if (s.when && (s.when->field.table != t || s.action == Action::archive || s.otherwise == Action::archive))
        fault = "a condition of another table or on an archiving step";
    if (s.action == Action::archive && (!s.archive || s.archive->open != t)) fault = "an archive of another table";
    if (!fault) return;
    std::fprintf(stderr, "cascade step \"%s\": %s\n", s.text.c_str(), fault);
    std::abort();
}

}  // namespace

bool on_workstation(const Step& s) { return s.match.table && s.match.table->spec().place == rt::Place::workstation; }

void close_archived(const Archive& a) {
    const rt::Date today = rt::today();
    rt::field(a.close_date).set(std::int64_t{today});
    if (a.close_time.table) rt::field(a.close_time).set(std::int64_t{rt::clock()});
    if (a.status.table) rt::field(a.status).set(1);
    const std::int64_t opened = rt::field(a.open_date).integer();
    // The days open are kept in 16 bits: a longer time shows as the most
    // they hold, never as a wrapped number.
    rt::field(a.days_open).set(std::clamp<std::int64_t>(today - opened, INT16_MIN, INT16_MAX));
}

bool run_step(const Step& s) {
    check(s);
    shown().push_back(s.text);
    if (s.idle) return true;
    services::TableUses uses;
    uses.take(*s.match.table);
    if (s.action == Action::archive) {
        uses.take(*s.archive->closed);
        if (s.archive->request.table) {
            uses.take(FILERRHW);
            uses.take(FILERRSW);
        }
        return archive(s);
    }
    return change_or_delete(s);
}

bool run(std::span<const Step> steps, services::Processing* progress, Failure* failed) {
    left().clear();
    for (const Step& s : steps) {
        if (progress) progress->upper(s.text);
        saved() = Failure{};
        if (!run_step(s)) {
            if (failed) *failed = Failure{s.text, saved().code, saved().error, saved().driver};
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& shown_steps() { return shown(); }

void save_error(const Failure& failure) {
    SAVEERRORCODE = failure.code;
    SAVEERROR = failure.error;
    SAVEFILEERRORCODE = failure.driver;
    SAVEFILEERROR = failure.code == rt::code::driver ? failure.error : std::string();
}

const std::vector<LeftBehind>& left_behind() { return left(); }

}  // namespace cascade
