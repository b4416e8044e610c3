// Power loss under the encrypting VFS: a workload of commits through the
// table layer is run again for every write, truncation, sync and delete it
// makes, the power going at that one; what was written since each file's
// last sync is thrown away, or torn. The database reopened through the
// layer passes the integrity check and holds every commit that returned
// and nothing of one that did not (in WAL mode a commit is whole once its
// log is synced, and a torn loss may keep one whose sync never ran).
// Plain and encrypted, WAL and rollback journal.
//
// VLMAN_POWER_LOSS_ROUNDS=N tears each crash point N times with other
// sectors kept (default 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <sqlite3.h>

#include <memory>

#include "runtime/table/crypto_vfs.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/table/view.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/power_loss_vfs.h"
#include "tests/support/tempdir.h"

namespace {

// Under the encrypting VFS, which takes the default VFS of its first use.
const bool installed = (powerloss::install(), true);

struct Combination {
    bool encrypted, wal;
};

std::string name(int n) { return fixture::numbered("Poste Nord ", n); }

// Every record in name order, as one text.
std::string contents(rt::Table& t) {
    std::string out;
    t.set(t.key("NM_KEY"));
    for (t.next(); rt::table_error() == 0; t.next())
        out += t.field("WKSNAME").text() + "|" + std::to_string(t.field("ASSETID").integer()) + "|" +
               t.field("SERIALID").text() + "|" + t.field("NOTES").text() + "\n";
    return out;
}

bool add_range(rt::Table& t, int from, int to) {
    rt::Transaction tx({&t});
    for (int i = from; i <= to; ++i) {
        fixture::fill(t, i, name(i).c_str(), 10000000000.0 + i, fixture::numbered("SN-", i).c_str(), i % 7);
        t.field("NOTES").set(std::string(40 + i % 60, static_cast<char>('a' + i % 26)));
        t.add();
        if (rt::table_error()) return false;
    }
    return tx.commit();
}

// Each record of the range whose number `pick` takes: changed, or erased.
bool change_range(rt::Table& t, int from, int to, const std::function<bool(int)>& pick, bool erase) {
    rt::Transaction tx({&t});
    for (int i = from; i <= to; ++i) {
        if (!pick(i)) continue;
        t.clear();
        t.field("WKSNAME").set(name(i));
        t.get(t.key("NM_KEY"));
        if (rt::table_error()) return false;
        if (erase) {
            t.erase();
        } else {
            t.field("SERIALID").set(fixture::numbered("CHG-", i));
            t.field("NOTES").set(std::string(90, 'Z'));
            t.put();
        }
        if (rt::table_error()) return false;
    }
    return tx.commit();
}

struct Step {
    const char* what;
    std::function<bool(rt::Table&)> run;
};

std::vector<Step> steps(bool wal) {
    std::vector<Step> s = {
        {"add 40", [](rt::Table& t) { return add_range(t, 1, 40); }},
        {"change a third",
         [](rt::Table& t) {
             return change_range(
                 t, 1, 40, [](int i) { return i % 3 == 0; }, false);
         }},
        {"erase a fifth",
         [](rt::Table& t) {
             return change_range(
                 t, 1, 40, [](int i) { return i % 5 == 0; }, true);
         }},
        {"add 60", [](rt::Table& t) { return add_range(t, 41, 100); }},
        {"change all",
         [](rt::Table& t) {
             return change_range(
                 t, 1, 100, [](int i) { return i % 5 != 0; }, false);
         }},
    };
    if (wal)  // the log copied into the database between two commits
        s.insert(s.begin() + 3, Step{"checkpoint", [](rt::Table& t) {
                                         return !rt::detail::testing::pragma(t, "wal_checkpoint").empty();
                                     }});
    return s;
}

// Which of the states the steps left the records are in.
std::string held_as(const std::string& held, const std::vector<std::string>& state) {
    for (std::size_t j = 0; j < state.size(); ++j)
        if (held == state[j]) return "holds the records as " + std::to_string(j) + " steps left them";
    return "holds records no number of steps left";
}

// The tables set up as a run's station has them, the encrypted ones under
// a password with an accent; the workstation table made and opened afresh.
rt::TableSettings configured(bool encrypted, bool rollback_journal) {
    rt::TableSettings s;
    s.owner_password = encrypted ? "Clé de coupure 7" : "";
    s.rollback_journal = rollback_journal;
    rt::configure_tables(s);
    return s;
}

void made(rt::Table& t) {
    t.create();
    t.open();
    EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// The database as the layer reopens it: empty when sound, else why not;
// `held` gets its records.
std::string reopened_by_layer(std::string& held) {
    rt::Table t{fixture::wks_decl()};
    t.open();
    std::string why;
    if (rt::table_error()) {
        why = "open: " + rt::table_error_text();
    } else {
        const std::string check = rt::detail::testing::pragma(t, "integrity_check");
        if (check != "ok") why = "integrity: " + check;
        held = contents(t);
    }
    t.close();
    rt::release_databases();
    return why;
}

class PowerLoss : public ::testing::TestWithParam<Combination> {
protected:
    struct Outcome {
        int returned = 0;           // steps that returned
        std::size_t under_way = 0;  // operations done when the next step began
    };
    // One run in a fresh directory: the steps until one fails, operations
    // counted from after the table is made. `after_each`: what each leaves.
    Outcome run(std::int64_t crash_at, std::vector<std::string>* after_each = nullptr) {
        configured(GetParam().encrypted, !GetParam().wal);
        Outcome o;
        {
            rt::Table t{fixture::wks_decl()};
            made(t);
            if (after_each) after_each->push_back(contents(t));
            powerloss::start(crash_at);
            for (const Step& step : steps(GetParam().wal)) {
                o.under_way = powerloss::operations().size();
                if (!step.run(t)) break;
                ++o.returned;
                if (after_each) after_each->push_back(contents(t));
            }
            if (o.returned == static_cast<int>(steps(GetParam().wal).size()))
                o.under_way = powerloss::operations().size();
            t.close();
        }
        rt::release_databases();
        return o;
    }

};

TEST_P(PowerLoss, EveryCommitThatReturnedAndNothingOfOneThatDidNot) {
    const bool wal = GetParam().wal;
    const auto plan = steps(wal);
    // A run without a crash: what each step leaves, and how many operations
    // there are to crash at (a run may make a few more or fewer: the layer
    // notes the time of a write).
    std::vector<std::string> state;
    std::size_t total = 0;
    {
        testsupport::TempWorkspace ws;
        ASSERT_EQ(run(0, &state).returned, static_cast<int>(plan.size()));
        total = powerloss::operations().size();
        powerloss::stop();
    }
    const char* env = std::getenv("VLMAN_POWER_LOSS_ROUNDS");
    const int rounds = std::max(1, env ? std::atoi(env) : 1);
    const char* const kinds[] = {"write", "truncate", "sync", "remove"};
    std::vector<std::string> failures;
    int runs = 0;
    std::map<std::string, int> tried;
    for (std::int64_t at = 1; at <= static_cast<std::int64_t>(total); ++at) {
        for (int round = 0; round <= rounds; ++round) {
            const auto loss = round == 0 ? powerloss::Loss::discard : powerloss::Loss::tear;
            const unsigned seed = static_cast<unsigned>(at * 7919 + round);
            testsupport::TempWorkspace ws;
            const Outcome o = run(at);
            if (!powerloss::crashed()) {  // this run made fewer operations
                powerloss::stop();
                continue;
            }
            ++runs;
            const auto& ops = powerloss::operations();
            const powerloss::Op& op = ops.back();
            const std::string file = op.file.substr(op.file.rfind('/') + 1);
            const auto k = static_cast<std::size_t>(o.returned);  // the step under way; past the last, the closing
            const bool closing = k == plan.size();
            // In WAL mode a step is whole once its frames were synced (a
            // new log's header is synced before them).
            bool whole = false, framed = false;
            for (std::size_t i = o.under_way; wal && i + 1 < ops.size(); ++i) {
                const bool log = ops[i].file.ends_with("-wal");
                framed |= log && ops[i].kind == powerloss::OpKind::write && ops[i].offset > 0;
                whole |= framed && log && ops[i].kind == powerloss::OpKind::sync;
            }
            if (round == 0) ++tried[std::string(kinds[static_cast<int>(op.kind)]) + " " + file];
            const std::string where = "at operation " + std::to_string(at) + " (" + kinds[static_cast<int>(op.kind)] +
                                      " of " + file + ", " +
                                      (closing ? std::string("closing") : std::string("step '") + plan[k].what + "'") +
                                      "), " + (round == 0 ? "discarded" : "torn, seed " + std::to_string(seed)) + ": ";
            powerloss::power_loss(loss, seed);
            std::string held;
            if (const std::string why = reopened_by_layer(held); !why.empty()) {
                failures.push_back(where + why);
                continue;
            }
            // Before the step, or after it: never anything between.
            const bool either = wal && !whole && loss == powerloss::Loss::tear;
            const bool before = held == state[k], after = !closing && held == state[k + 1];
            if (closing ? !before : whole ? !after : either ? !(before || after) : !before)
                failures.push_back(where + held_as(held, state) + "; expected " +
                                   (closing  ? std::to_string(k)
                                    : whole  ? std::to_string(k + 1)
                                    : either ? std::to_string(k) + " or " + std::to_string(k + 1)
                                             : std::to_string(k)));
        }
    }
    std::printf("%zu operations, %d runs; crash points:", total, runs);
    for (const auto& [what, n] : tried) std::printf(" %s %d;", what.c_str(), n);
    std::printf("\n");
    for (std::size_t i = 0; i < failures.size() && i < 25; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << runs << " runs failed";
}

INSTANTIATE_TEST_SUITE_P(Files, PowerLoss,
                         ::testing::Values(Combination{false, true}, Combination{false, false}, Combination{true, true},
                                           Combination{true, false}),
                         [](const auto& p) {
                             return std::string(p.param.encrypted ? "Encrypted" : "Plain") +
                                    (p.param.wal ? "Wal" : "RollbackJournal");
                         });

// A purge's commits leave the log unsynced while another
// station syncs its own: a power loss may undo a tail of the purge's
// deletes, whole batches, and nothing else. The database reopens sound, its
// indexes agreeing with its rows (the integrity check), the records as the
// purge left them after some number of its batches, never fewer than every
// commit synced before the loss made durable; the station's upload, once
// returned, keeps every batch before it.
class PurgePowerLoss : public ::testing::TestWithParam<bool> {
protected:
    static constexpr int kRecords = 60, kBatch = 4;
    static int batches() {
        int gone = 0;
        for (int i = 1; i <= kRecords; ++i) gone += i % 7 <= 2;
        return (gone + kBatch - 1) / kBatch;
    }
    // Every step: the records added, each batch of the purge, the upload.
    static int steps() { return batches() + 2; }

    struct Outcome {
        int returned = 0;
        std::string synchronous;  // the shared database's setting after the run
    };
    Outcome run(std::int64_t crash_at, std::vector<std::string>* after_each = nullptr) {
        const rt::TableSettings s = configured(GetParam(), false);
        Outcome o;
        {
            rt::Table t{fixture::wks_decl()};
            made(t);
            // The other station: a connection of its own, uploading into a
            // table of its own.
            sqlite3* station = nullptr;
            EXPECT_EQ(rt::crypt::open(rt::places::shared_database().string(), s.owner_password, &station), SQLITE_OK);
            sqlite3_exec(station, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
            EXPECT_EQ(sqlite3_exec(station, "CREATE TABLE uploads(n)", nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(station);
            if (after_each) after_each->push_back(contents(t));
            powerloss::start(crash_at);
            bool ok = add_range(t, 1, kRecords);
            rt::Sweep sweep(t, rt::where::le(t.field("DEPTID"), std::int64_t{2}), rt::Sweep::Through::index);
            for (int b = 0; ok && b <= batches(); ++b) {
                if (after_each) after_each->push_back(contents(t));
                ++o.returned;
                if (b == batches()) break;
                ok = sweep.commit_unsynced();
                rt::Transaction tx({&t});
                ok = ok && tx && sweep.erase(kBatch) > 0 && tx.commit();
            }
            if (ok) {
                ok = sqlite3_exec(station, "INSERT INTO uploads VALUES (1)", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (ok) ++o.returned;
                if (ok && after_each) after_each->push_back(contents(t) + "upload\n");
            }
            o.synchronous = rt::detail::testing::pragma(t, "synchronous");
            sqlite3_close(station);
            t.close();
        }
        rt::release_databases();
        return o;
    }

    // Empty when the database reopens sound; `held` gets its records.
    std::string reopened(std::string& held) {
        if (std::string why = reopened_by_layer(held); !why.empty()) return why;
        sqlite3* station = nullptr;
        rt::crypt::open(rt::places::shared_database().string(), GetParam() ? "Clé de coupure 7" : "", &station);
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(station, "SELECT count(*) FROM uploads", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW && sqlite3_column_int(q, 0) == 1)
            held += "upload\n";
        sqlite3_finalize(q);
        sqlite3_close(station);
        return {};
    }
};

TEST_P(PurgePowerLoss, ALossUndoesOnlyATailOfThePurgesBatches) {
    std::vector<std::string> state;
    std::size_t total = 0;
    {
        testsupport::TempWorkspace ws;
        const Outcome o = run(0, &state);
        ASSERT_EQ(o.returned, steps());
        EXPECT_EQ(o.synchronous, "2");  // FULL again once the purge's commits are done
        total = powerloss::operations().size();
        powerloss::stop();
    }
    ASSERT_EQ(state.size(), static_cast<std::size_t>(steps()) + 1);
    ASSERT_NE(state[1], state[steps() - 1]) << "the purge deleted nothing";
    std::vector<std::string> failures;
    int runs = 0, undone = 0;
    for (std::int64_t at = 1; at <= static_cast<std::int64_t>(total); ++at) {
        for (const auto loss : {powerloss::Loss::discard, powerloss::Loss::tear}) {
            testsupport::TempWorkspace ws;
            const Outcome o = run(at);
            if (!powerloss::crashed()) {
                powerloss::stop();
                continue;
            }
            ++runs;
            powerloss::power_loss(loss, static_cast<unsigned>(at * 7919));
            const std::string where = "at operation " + std::to_string(at) + " of " + std::to_string(total) + ", " +
                                      std::to_string(o.returned) + " steps returned" +
                                      (loss == powerloss::Loss::tear ? ", torn" : "") + ": ";
            std::string held;
            if (const std::string why = reopened(held); !why.empty()) {
                failures.push_back(where + why);
                continue;
            }
            const auto j = std::find(state.begin(), state.end(), held) - state.begin();
            // Synced: the records added once they returned, everything once
            // the upload returned. The step under way may have been kept.
            const long least = o.returned == steps() ? steps() : o.returned >= 1 ? 1 : 0;
            if (j == static_cast<long>(state.size()) || j < least || j > o.returned + 1)
                failures.push_back(where + (j == static_cast<long>(state.size())
                                                ? std::string("records no number of batches left")
                                                : "the records as " + std::to_string(j) + " steps left them"));
            if (j < o.returned && o.returned < steps()) ++undone;
        }
    }
    for (std::size_t i = 0; i < failures.size() && i < 25; ++i) ADD_FAILURE() << failures[i];
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << runs << " runs failed";
    // Else the purge's commits were synced after all and this proves nothing.
    EXPECT_GT(undone, 0) << "no loss undid a batch of the purge that had returned";
}

INSTANTIATE_TEST_SUITE_P(Files, PurgePowerLoss, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "Encrypted" : "Plain"); });

}  // namespace
