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

#include "runtime/table/table.h"
#include "runtime/table/testing.h"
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

class PowerLoss : public ::testing::TestWithParam<Combination> {
protected:
    struct Outcome {
        int returned = 0;           // steps that returned
        std::size_t under_way = 0;  // operations done when the next step began
    };
    // One run in a fresh directory: the steps until one fails, operations
    // counted from after the table is made. `after_each`: what each leaves.
    Outcome run(std::int64_t crash_at, std::vector<std::string>* after_each = nullptr) {
        rt::TableSettings s;
        s.owner_password = GetParam().encrypted ? "Clé de coupure 7" : "";
        s.rollback_journal = !GetParam().wal;
        rt::configure_tables(s);
        Outcome o;
        {
            rt::Table t{fixture::wks_decl()};
            t.create();
            t.open();
            EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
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

    // The database as the layer reopens it: empty when sound, else why not.
    std::string reopened(std::string& held) {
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
            if (const std::string why = reopened(held); !why.empty()) {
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

}  // namespace
