// The soak: N stations at work on one shared data directory while faults are
// injected, then invariants read straight from the databases and checked
// against the stations' journals.
//
//   soak [--stations N] [--seconds S] [--seed X] [--fault-every S] [--encrypted] [--keep]
//
// Prints one table; exits 1 when an invariant fails. The seed it prints
// replays the stations' choices (the interleaving still varies with timing).
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"
#include "tests/service/site.h"
#include "tests/support/tables.h"
#include "tests/runtime/table/raw_db.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The run's settings, as main reads them from the command line. main puts a random seed over the 0
// before it looks at the arguments, so a --seed given there wins. An empty check_dir means a full
// run.
struct Options {
    int stations = 8;
    int seconds = 60;
    unsigned seed = 0;
    double fault_every = 5;
    bool encrypted = false;
    bool keep = false;
    std::string check_dir;  // --check: only the invariants, on a kept directory
};

// One password serves both uses: a run with --encrypted creates its data under it, and check_only
// opens an encrypted directory with it. Changing it makes encrypted directories kept from earlier
// runs unreadable to --check.
constexpr const char* kPassword = "Secret1";
// ITMQTY is cast to std::int16_t, so a stock may not pass 32767. What buyers receive comes on top
// of the 30000, which leaves room for 2767 units. The 40 towers are few enough that adds can bring
// that stock down towards 0, the lower limit the check tests.
constexpr int kDeskStock = 30000, kTowerStock = 40, kPlenty = 30000;  // the quantity holds 16 bits

// ---- the site ----

void seed_site(const fs::path& dir) {
    // The table calls below name no directory, so the working directory has to be the new data
    // directory, and VLMAN_LOCAL_DIR has to be set, before the first table is opened.
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "soak-local").c_str(), 1);
    fs::create_directories(dir / "soak-local");
    site::prepare();  // VLMAN, a department and a support category
    site::add_department(2, "SHIPPING", "1 Dock Road", 5550002000LL);
    site::add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 5551234567LL);
    site::add_master_customer(2, "Bo Lind", 2, "SHIPPING", 5551234567LL);
    site::set_support_group("VLMAN", "1");  // who a transferred call's ticket is assigned to
    site::set_company(STP.COUNTIDS, "30");  // the purges keep a month of archives: every row of the run
    rt::Table& t = testsupport::opened(FILEIVHW);
    struct Item {
        const char* name;
        int qty, type;
        const char* type_name;
    };
    for (const Item& i : {Item{"Desk 200", kDeskStock, 3, "Workstation"}, Item{"Tower 500", kTowerStock, 3, "Workstation"},
                          Item{"Laser 9", kPlenty, 5, "Printer"}}) {
        t.clear();
        IHW->ITMNAME = i.name;
        IHW->ITMQTY = static_cast<std::int16_t>(i.qty);
        IHW->ITMPRICE = 500.0;
        // Taken from the ITMQTY set two lines above, so the quantity has to be filled in first:
        // 500.0 * 30000 gives 15000000 for the desks.
        IHW->ITMTOTAL = 500.0 * IHW->ITMQTY;
        IHW->ATNUM = static_cast<std::uint8_t>(i.type);
        IHW->ATNAME = i.type_name;
        IHW->MAKE = "Acme Systems";
        IHW->VNAME = "Parts Depot";
        t.add();
    }
    t.close();
    rt::Table& sw = testsupport::opened(FILEIVSW);
    sw.clear();
    ISW->ITMNUM = 1;
    ISW->ITMNAME = "Office Suite";
    ISW->ITMQTY = kPlenty;
    ISW->ITMPRICE = 120.0;
    ISW->ITMTOTAL = 120.0 * kPlenty;
    ISW->ATNUM = 3;
    ISW->ATNAME = "Workstation";
    ISW->MAKE = "Quill Soft";
    ISW->VNAME = "Parts Depot";
    sw.add();
    sw.close();
    rt::Table& v = testsupport::opened(FILEVNDR);  // the items' vendor, which a purchase request needs
    v.clear();
    VNR->VNUM = 7;
    // Spelled as in the VNAME of the three hardware items and the software title above; a change
    // to one needs the same change in the others.
    VNR->VNAME = "Parts Depot";
    v.add();
    v.close();
    // SQLite connections must not be carried across a fork, and main forks the stations right
    // after this returns, so the databases are let go here.
    rt::release_databases();
}

// The quantity seed_site gave an item, from which the check works out what should be left. A name
// other than the two models answers kPlenty, which fits the printer and the software title; an
// item seeded with another quantity needs its own case here or its stock is judged against 30000.
int stock_of(const std::string& model) {
    return model == "Desk 200" ? kDeskStock : model == "Tower 500" ? kTowerStock : kPlenty;
}

// ---- processes ----

struct Station {
    // The number stays with a station's place for the whole run and starts at 1; the generation
    // goes up by one when a new process takes that place.
    int number = 0, generation = 0;
    // 0 while no process runs. Callers test for it first, because kill(0, ...) would signal the
    // soak's own process group and waitpid(0, ...) would reap another child of that group.
    pid_t pid = 0;
    // The role follows from the number alone, so a replacement takes up the same work. Station 1
    // is "asset", 2 "desk", 3 "buyer" and 4 "admin"; a run with fewer than four stations has no
    // admin, and the default eight give two of each.
    const char* role() const {
        static const char* const roles[] = {"admin", "asset", "desk", "buyer"};
        return roles[number % 4];
    }
    // For example "3G1" for the second process in place 3. It names the journal file and stands in
    // the journal's lines, and a stamp such as S3G1N5 carries it too. A new generation makes a new
    // label, so the sequence numbers of a replacement cannot fall on its predecessor's.
    std::string label() const { return std::to_string(number) + "G" + std::to_string(generation); }
};

// Starts args[0] with the rest as its arguments and answers the child's pid to the parent. The
// child does not return from here: it becomes the program or leaves with status 98 (no such
// working directory) or 97 (the program could not be started).
pid_t spawn(const std::vector<std::string>& args, const fs::path& cwd, const fs::path& local) {
    pid_t pid = fork();
    if (pid == 0) {
        // _exit and not exit: the child holds a copy of the parent's stdio buffers and exit
        // handlers, which must not run a second time.
        if (chdir(cwd.c_str()) != 0) _exit(98);
        setenv("VLMAN_LOCAL_DIR", local.c_str(), 1);
        fs::create_directories(local);
        std::vector<char*> argv;
        // execv wants pointers to writable characters and a null at the end. The pointers lead
        // into args, which the child has as its own copy and which lives until execv replaces the
        // process.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // The children's output is dropped, so that stdout carries just the report that main
        // prints.
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[0], argv.data());
        _exit(97);
    }
    return pid;
}

// ---- the check ----

struct Action {
    // `read`: for a change, the stamp of the version its form read.
    std::string station, kind, key, stamp, read, model, item, link, outcome = "unknown", detail;
    // From qty= on a receive's begin line: what the station saw, held against the stored item in
    // check_purchases.
    int quantity = 0;
    long seq = 0;
    // Two flags, since either line may stand alone: begun without ended is an action cut off by a
    // kill, whose outcome stays "unknown". The checks accept such an action as saved or as not
    // saved.
    bool begun = false, ended = false;
};

struct Journals {
    // Keyed by station label and sequence number, the same pair a stored stamp gives when taken
    // apart, so a row leads straight to the action that wrote it. The order is that of the labels
    // as text, not of time: the journals do not tell which of two stations acted first.
    std::map<std::pair<std::string, long>, Action> actions;
    std::vector<std::string> reached;  // a row other than the one selected
    // Goes into the report as a count and is not an invariant failure.
    int confused = 0;
};

// The journal parts its fields by blanks, so names are written there with underscores: "Desk_200"
// becomes "Desk 200" again and matches the stored item name.
std::string spaced(std::string s) {
    for (char& c : s)
        if (c == '_') c = ' ';
    return s;
}

// Joins the begin and end lines of each action into one Action and gathers the seen and confused
// lines apart. It reads the files as they stand, so main calls it after the stations and helpers
// are gone and the peer's journal is closed.
Journals read_journals(const fs::path& dir) {
    Journals j;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().extension() != ".journal") continue;
        std::ifstream in(e.path());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream s(line);
            std::string station, word;
            long seq = 0;
            s >> station >> seq >> word;
            if (word == "confused") {
                ++j.confused;
                continue;
            }
            if (word == "seen") {
                std::string kind, selected, reached;
                s >> kind >> selected >> reached;
                // The selected key and the one reached should be the same row; a difference is
                // kept as ready text, which check reports as a failure.
                if (selected != reached) j.reached.push_back(station + " " + std::to_string(seq) + ": selected " +
                                                             selected + ", reached " + reached);
                continue;
            }
            if (word != "begin" && word != "end") continue;
            // The first line of an action creates the entry and the second finds it. Kind and key
            // stand on both lines, so reading them again from the end line changes nothing.
            Action& a = j.actions[{station, seq}];
            a.station = station;
            a.seq = seq;
            s >> a.kind >> a.key;
            std::string rest;
            while (s >> rest) {
                if (word == "begin") {
                    // rfind(prefix, 0) == 0 tests whether the word starts with the prefix. The
                    // fields may come in any order, and an absent one leaves its member empty.
                    // item= and model= are compared with stored names and get their blanks back;
                    // the others are taken as written.
                    if (rest.rfind("stamp=", 0) == 0) a.stamp = rest.substr(6);
                    if (rest.rfind("read=", 0) == 0) a.read = rest.substr(5);
                    if (rest.rfind("item=", 0) == 0) a.item = spaced(rest.substr(5));
                    if (rest.rfind("wks=", 0) == 0) a.link = rest.substr(4);
                    if (rest.rfind("qty=", 0) == 0) a.quantity = std::atoi(rest.c_str() + 4);
                    if (rest.rfind("model=", 0) == 0) a.model = spaced(rest.substr(6));
                } else if (!a.ended) {
                    a.outcome = rest;
                    a.ended = true;
                } else {
                    a.detail += rest + " ";
                }
            }
            if (word == "begin") a.begun = true;
            // An end line without an outcome word still ends the action, with the outcome left at
            // "unknown".
            if (word == "end" && !a.ended) a.ended = true;
        }
    }
    return j;
}

// A plain SQLite connection beside the runtime's tables, used both to read the rows for the check
// and to change them as another program would. It owns the handle and closes it when it goes out
// of scope.
class Db {
public:
    explicit Db(const fs::path& file, const std::string& password) {
        if (fixture::open_raw(file, &h_, password) != SQLITE_OK) h_ = nullptr;
        // Waits up to 10 seconds for a lock instead of failing at once, since stations and the
        // lock-holding peer write to the same file during the run.
        if (h_) sqlite3_busy_timeout(h_, 10000);
    }
    ~Db() {
        if (h_) sqlite3_close(h_);
    }
    bool ok() const { return h_ != nullptr; }
    // Runs one statement or several and answers the rows of them all in one list, with columns as
    // text and NULL as "". At the first error the statements after it do not run. The error text
    // is set just when there is one, so the caller's string has to start out empty.
    std::vector<std::vector<std::string>> rows(const std::string& sql, std::string* error = nullptr) const {
        std::vector<std::vector<std::string>> out;
        char* e = nullptr;
        sqlite3_exec(
            h_, sql.c_str(),
            [](void* p, int n, char** v, char**) {
                auto& o = *static_cast<std::vector<std::vector<std::string>>*>(p);
                o.emplace_back();
                for (int i = 0; i < n; ++i) o.back().emplace_back(v[i] ? v[i] : "");
                // Anything but 0 would make sqlite3_exec stop after this row.
                return 0;
            },
            &out, &e);
        if (e && error) *error = e;
        sqlite3_free(e);
        return out;
    }

private:
    sqlite3* h_ = nullptr;
};

// ---- rows deleted and added as another program does ----

std::string quoted(const std::string& text) {
    // A quote inside the text is doubled, as SQL asks: O'Hara becomes 'O''Hara'.
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
    return q + "'";
}

// A workstation deleted with its entries, in the caller's transaction.
std::string delete_workstation_sql(const std::string& name, const std::string& asset) {
    // The installations refer to their workstation by name and the other entries by asset number,
    // hence both parameters. The tables are the ones whose leftover entries the check reports, so
    // a new kind of dependent row belongs here too. The text ends in a semicolon, so more SQL can
    // follow it.
    return "DELETE FROM FILEWKST WHERE ASSETID = " + asset + "; DELETE FROM FILEIPAD WHERE ASSETID = " + asset +
           "; DELETE FROM FILEINAS WHERE ASSETID = " + asset + "; DELETE FROM FILEHBAS WHERE ASSETID = " + asset +
           "; DELETE FROM FILESWWK WHERE WKSNAME = " + quoted(name) + ";";
}

// The other program's journal: its deletes and adds, as a station's.
class PeerJournal {
public:
    // Writes under the station label "0". The stations' numbers start at 1 and their labels hold a
    // G, so the two cannot clash.
    explicit PeerJournal(const fs::path& file) : out_(file) {}
    // Called before the SQL runs and flushed at once, so an end line has its begin line ahead of
    // it in the file. The number answered has to be handed to end().
    long begin(const std::string& what) {
        out_ << "0 " << ++seq_ << " begin " << what << "\n" << std::flush;
        return seq_;
    }
    // Repeats what begin() was given, because read_journals takes kind and key from this line as
    // well.
    void end(long seq, const std::string& what, bool ok) {
        out_ << "0 " << seq << " end " << what << (ok ? " ok" : " refused") << "\n" << std::flush;
    }
    void close() { out_.close(); }

private:
    std::ofstream out_;
    long seq_ = 0;
};

// The row a station holds open goes, with every newer one, so that it was
// the highest id; a new workstation comes in the same transaction and
// takes the next id, with the next asset number.
void replace_held(Db& db, const std::string& held, PeerJournal& journal) {
    std::string error;
    // Takes the write lock before the select, so the rows found cannot change until they are
    // deleted. When the lock is not to be had, nothing has been journaled yet and the round is
    // dropped.
    db.rows("BEGIN IMMEDIATE", &error);
    if (!error.empty()) return;
    const auto gone = db.rows("SELECT WKSNAME, ASSETID FROM FILEWKST WHERE _rid >= (SELECT _rid FROM FILEWKST "
                              "WHERE WKSNAME = " + quoted(held) + ") ORDER BY _rid");
    // When the held row is gone already, the inner select gives NULL, no _rid compares with it,
    // and the list is empty. The open transaction still has to be ended.
    if (gone.empty()) {
        db.rows("ROLLBACK");
        return;
    }
    // The clock's milliseconds cut to nine digits, which with "S0R" behind them make a name of
    // twelve characters, such as 123456789S0R. It serves as name, id and serial of the new row.
    const long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count() %
                    1000000000L;
    char name[24];
    std::snprintf(name, sizeof name, "%09ldS0R", ms);
    std::string sql;
    std::vector<std::pair<long, std::string>> begun;
    // Each row gets its own journal entry, so that check_register can excuse a station's add whose
    // row is missing by a delete of the same name.
    for (const auto& r : gone) {
        sql += delete_workstation_sql(r[0], r[1]);
        begun.emplace_back(journal.begin("delete " + r[0]), "delete " + r[0]);
    }
    // The counter is raised first and then read by the insert: from 41 it goes to 42 and the new
    // workstation is asset 42. COMMIT stands last in the same text, so an error earlier on keeps
    // it from running and the ROLLBACK below undoes the whole.
    sql += "UPDATE FILESTUP SET COUNTAST = COUNTAST + 1; INSERT INTO FILEWKST(ASSETID, WKSNAME, WKSID, SERIALID) "
           "SELECT COUNTAST, " + quoted(name) + ", " + quoted(name) + ", " + quoted(name) + " FROM FILESTUP; COMMIT";
    begun.emplace_back(journal.begin(std::string("add ") + name), std::string("add ") + name);
    db.rows(sql, &error);
    if (!error.empty()) db.rows("ROLLBACK");
    // One transaction, so the deletes and the add share one outcome.
    for (const auto& [seq, what] : begun) journal.end(seq, what, error.empty());
}

// A document a desk station works on: its incident stamp, whether it went
// to the archive, and for a ticket the call it was transferred from.
struct Document {
    // `from` is the journal key of the call, "C" and its number, and stays empty for a call.
    std::string incident, from;
    bool archived = false;
};

// What a desk station saw saved is there, archived when it closed or
// transferred it; every incident stamp names an action on that document
// (or, for a ticket, the transfer of its call) that wrote it.
void check_documents(const std::map<std::string, Document>& docs, const Journals& j, const std::string& noun,
                     std::vector<std::string>& failures) {
    // Actions belong to the noun when their kind contains it, so "transfercall" is judged with the
    // calls and not with the tickets.
    std::map<std::string, std::vector<const Action*>> by_key;
    for (const auto& [id, a] : j.actions)
        if (a.kind.find(noun) != std::string::npos) by_key[a.key].push_back(&a);
    const std::string add = "add" + noun;
    for (const auto& [key, actions] : by_key) {
        const auto it = docs.find(key);
        for (const Action* a : actions) {
            const std::string who = a->station + " " + std::to_string(a->seq) + " " + a->kind + " " + key;
            bool others = false;
            // Another action on the document that was not refused, adds aside, may have written
            // after this one, and the journals give no order between stations. Then a differing
            // stamp proves nothing and is let pass. An action of unknown outcome counts here,
            // since it may have been saved.
            for (const Action* b : actions) others |= b != a && b->outcome != "refused" && b->kind != add;
            if (a->outcome == "ok") {
                // docs holds the open documents and the archive together, so a closed one is still
                // found, and a missing one counts as lost whatever else was done to it.
                if (it == docs.end()) {
                    failures.push_back(who + ": saved, then lost");
                    continue;
                }
                // Closing is not undone by a later action, so this is asked without regard to the
                // others.
                if (a->kind.rfind("close", 0) == 0 && !it->second.archived) failures.push_back(who + ": closed, yet open");
                if (a->kind.rfind("transfer", 0) == 0 && !it->second.archived)
                    failures.push_back(who + ": transferred, yet open");
                if (it->second.incident != a->stamp && !others)
                    failures.push_back(who + ": saved " + a->stamp + ", stored " + it->second.incident);
            } else if (a->outcome == "refused" && a->kind == add && it != docs.end() && !others) {
                failures.push_back(who + ": refused, yet stored");
            }
        }
    }
    for (const auto& [key, doc] : docs) {
        // An empty stamp names no action, and substr(1) on an empty string would throw.
        if (doc.incident.empty()) continue;
        // S2G0N1 is taken apart at its last N into the station "2G0" and the sequence 1. Without
        // an N the pair is an empty label and -1, which no action has, so such a stamp is
        // reported.
        const auto n = doc.incident.rfind('N');
        const std::string station = doc.incident.substr(1, n == std::string::npos ? 0 : n - 1);
        const long seq = n == std::string::npos ? -1 : std::atol(doc.incident.c_str() + n + 1);
        const auto it = j.actions.find({station, seq});
        // An unknown outcome is accepted: a station killed after its commit and before its end
        // line leaves just this. A ticket may also carry the stamp of the transfer that made it,
        // which is journaled under the call's key.
        const bool by_it = it != j.actions.end() && it->second.outcome != "refused" &&
                           (it->second.key == key || (!doc.from.empty() && it->second.key == doc.from &&
                                                      it->second.kind == "transfercall"));
        if (!by_it) failures.push_back(key + ": holds " + doc.incident + ", which no action on it saved");
    }
}

// Calls and tickets: numbers given once over the open ones and the archive;
// a transferred call has exactly one ticket.
template <class Query>
void check_calls(Query& query, const Journals* j, std::vector<std::string>& failures) {
    // UNION ALL and not UNION: a number that stands both among the open calls and in the archive
    // has to count twice, and UNION would fold the two into one.
    for (const auto& r : query("call numbers", "SELECT CALLNUM, COUNT(*) FROM (SELECT CALLNUM FROM FILECSRV UNION ALL "
                                               "SELECT CALLNUM FROM FILECLRV) GROUP BY CALLNUM HAVING COUNT(*) > 1"))
        failures.push_back("call number " + r[0] + " given " + r[1] + " times");
    for (const auto& r : query("ticket numbers", "SELECT SUPNUM, COUNT(*) FROM (SELECT SUPNUM FROM FILECSPT UNION ALL "
                                                 "SELECT SUPNUM FROM FILECLPT) GROUP BY SUPNUM HAVING COUNT(*) > 1"))
        failures.push_back("ticket number " + r[0] + " given " + r[1] + " times");
    // Tickets with CALLNUM 0 are left out, as several may hold it without sharing a call.
    for (const auto& r : query("transfers", "SELECT CALLNUM, COUNT(*) FROM (SELECT CALLNUM FROM FILECSPT UNION ALL "
                                            "SELECT CALLNUM FROM FILECLPT) WHERE CALLNUM <> 0 GROUP BY CALLNUM "
                                            "HAVING COUNT(*) > 1"))
        failures.push_back("call " + r[0] + " transferred to " + r[1] + " tickets");
    if (!j) return;
    std::map<std::string, Document> calls, tickets;
    // The constant third column tells the open rows (0) from the archived (1). The keys get a C or
    // a T in front, as the journals write them.
    for (const auto& r : query("calls", "SELECT CALLNUM, PROBABST, 0 FROM FILECSRV UNION ALL "
                                        "SELECT CALLNUM, PROBABST, 1 FROM FILECLRV"))
        calls["C" + r[0]] = Document{r[1], "", r[2] == "1"};
    for (const auto& r : query("tickets", "SELECT SUPNUM, SUPABST, 0, CALLNUM FROM FILECSPT UNION ALL "
                                          "SELECT SUPNUM, SUPABST, 1, CALLNUM FROM FILECLPT"))
        tickets["T" + r[0]] = Document{r[1], "C" + r[3], r[2] == "1"};
    std::set<std::string> transferred;
    for (const auto& [key, t] : tickets) transferred.insert(t.from);
    for (const auto& [id, a] : j->actions)
        if (a.kind == "transfercall" && a.outcome == "ok" && !transferred.count(a.key))
            failures.push_back(a.station + " " + std::to_string(a.seq) + " transfercall " + a.key +
                               ": transferred, yet no ticket");
    check_documents(calls, *j, "call", failures);
    check_documents(tickets, *j, "ticket", failures);
}

// Resource requests, the purchase requests built from them and their items
// received: numbers given once, each stage written whole, and what a buyer
// station saw saved is there. Answers what was received into stock by item.
template <class Query>
std::map<std::string, int> check_purchases(Query& query, const Journals* journals, std::vector<std::string>& failures) {
    for (const auto& r : query("request numbers", "SELECT REQNUM, COUNT(*) FROM (SELECT REQNUM FROM FILERQST UNION ALL "
                                                  "SELECT REQNUM FROM FILECLRQ) GROUP BY REQNUM HAVING COUNT(*) > 1"))
        failures.push_back("request number " + r[0] + " given " + r[1] + " times");
    for (const auto& r :
         query("purchase numbers", "SELECT PRNUM, COUNT(*) FROM FILEPRSM GROUP BY PRNUM HAVING COUNT(*) > 1"))
        failures.push_back("purchase request number " + r[0] + " given " + r[1] + " times");
    // Each query answers one text column that names the offender, and each row it gives is a
    // failure under the name beside it. A further rule about stored rows needs one more pair here.
    for (const auto& [what, sql] : {
             std::pair<std::string, std::string>{
                 "purchase item without its purchase request",
                 "SELECT PRNUM || ' ' || ITMNAME FROM FILEPRDT WHERE PRNUM NOT IN (SELECT PRNUM FROM FILEPRSM)"},
             {"purchase request without items",
              "SELECT PRNUM FROM FILEPRSM s WHERE NOT EXISTS (SELECT 1 FROM FILEPRDT d WHERE d.PRNUM = s.PRNUM)"},
             {"purchase request whose request is not archived for purchase",
              "SELECT PRNUM || ' of ' || RRNUM FROM FILEPRSM WHERE RRNUM NOT IN "
              "(SELECT REQNUM FROM FILECLRQ WHERE STATUS = 'Purchase')"},
             {"request built more than once", "SELECT RRNUM FROM FILEPRSM GROUP BY RRNUM HAVING COUNT(*) > 1"},
             {"request archived for purchase without a purchase request",
              "SELECT REQNUM FROM FILECLRQ WHERE STATUS = 'Purchase' AND REQNUM NOT IN (SELECT RRNUM FROM FILEPRSM)"},
             {"purchase request closed with an item not archived",
              "SELECT PRNUM FROM FILEPRSM s WHERE STATUS = 'A' AND EXISTS "
              "(SELECT 1 FROM FILEPRDT d WHERE d.PRNUM = s.PRNUM AND d.STATUS <> 'A')"}})
        for (const auto& r : query(what, sql)) failures.push_back(what + ": " + r[0]);

    // key -> what is stored
    struct Request {
        std::string abstract;
        // `open` says the row is in FILERQST; `purchased` says it is archived with the status
        // Purchase. One archived with another status has neither.
        bool open = false, purchased = false;
    };
    std::map<std::string, Request> requests;
    for (const auto& r : query("requests", "SELECT REQNUM, REQABST, 1, '' FROM FILERQST UNION ALL "
                                           "SELECT REQNUM, REQABST, 0, STATUS FROM FILECLRQ"))
        requests["R" + r[0]] = Request{r[1], r[2] == "1", r[3] == "Purchase"};
    std::set<std::string> lined;  // requests with lines
    for (const auto& r : query("request lines", "SELECT DISTINCT REQNUM FROM FILERRHW")) lined.insert("R" + r[0]);
    struct Item {
        std::string name, status;
        int quantity = 0;
    };
    std::map<std::string, std::vector<Item>> items;
    std::map<std::string, std::string> purchase_status;
    for (const auto& r : query("purchases", "SELECT PRNUM, STATUS FROM FILEPRSM")) purchase_status["P" + r[0]] = r[1];
    std::map<std::string, int> received;
    for (const auto& r : query("purchase items", "SELECT PRNUM, ITMNAME, STATUS, ITMQTY, PRTYPE FROM FILEPRDT")) {
        items["P" + r[0]].push_back(Item{r[1], r[2], std::atoi(r[3].c_str())});
        // Items with status P or A count as received, and those with PRTYPE C count against it: 5
        // of one kind and 2 of type C give 3. An item with status O adds nothing.
        if (r[2] == "P" || r[2] == "A") received[r[1]] += (r[4] == "C" ? -1 : 1) * std::atoi(r[3].c_str());
    }
    // The sums are returned without journals too, because the stock limits in check need them.
    if (!journals) return received;
    const Journals& j = *journals;

    std::map<std::string, std::vector<const Action*>> by_key;
    for (const auto& [id, a] : j.actions) by_key[a.key].push_back(&a);
    // Whether a like action on the same key may have been saved. That excuses a refused one whose
    // effect is nevertheless stored, as when two stations approve one request and the second is
    // turned away.
    auto others = [&](const Action& a) {
        for (const Action* b : by_key[a.key])
            if (b != &a && b->kind == a.kind && b->outcome != "refused") return true;
        return false;
    };
    auto posted = [](const std::vector<Item>& v) {
        for (const Item& i : v)
            if (i.status == "O") return false;
        // A purchase request without items does not count as posted, so closing one is reported.
        return !v.empty();
    };
    for (const auto& [id, a] : j.actions) {
        const std::string who = a.station + " " + std::to_string(a.seq) + " " + a.kind + " " + a.key;
        const auto rq = requests.find(a.key);
        const bool stored = rq != requests.end();
        if (a.kind == "request") {
            if (a.outcome == "ok" && !stored) failures.push_back(who + ": saved, then lost");
            if (a.outcome == "refused" && stored) failures.push_back(who + ": refused, yet stored");
            // A killed request may have left lines behind, so this is asked just of one that
            // ended. Lines may stand while their request is open; once it is archived or was
            // refused they must be gone.
            if (a.ended && lined.count(a.key) && !(stored && rq->second.open))
                failures.push_back(who + ": its lines outlived it");
        } else if (a.kind == "approve") {
            const bool purchased = stored && rq->second.purchased;
            // Two states satisfy a saved approve: the request archived for purchase, or still open
            // with no lines left.
            if (a.outcome == "ok" && !purchased && !(stored && rq->second.open && !lined.count(a.key)))
                failures.push_back(who + ": approved, yet not purchased");
            if (a.outcome == "refused" && purchased && !others(a))
                failures.push_back(who + ": refused, yet purchased");
        } else if (a.kind == "receive") {
            const auto it = items.find(a.key);
            if (it == items.end()) {
                if (a.outcome == "ok") failures.push_back(who + ": received, yet no such purchase request");
                continue;
            }
            const Item* item = nullptr;
            for (const Item& i : it->second)
                if (i.name == a.item) item = &i;
            if (!item) {
                // An action known from its end line alone has no item= to look for, so it is not
                // held to one.
                if (a.begun) failures.push_back(who + ": no item " + a.item);
                continue;
            }
            if (a.outcome == "ok" && item->status == "O") failures.push_back(who + ": received, yet open");
            if (a.outcome == "refused" && item->status != "O" && !others(a))
                failures.push_back(who + ": refused, yet received");
            if (a.begun && item->quantity != a.quantity)
                failures.push_back(who + ": saw " + std::to_string(a.quantity) + ", stored " +
                                   std::to_string(item->quantity));
        } else if (a.kind == "closepurchase") {
            const auto st = purchase_status.find(a.key);
            const bool closed = st != purchase_status.end() && st->second == "A";
            if (a.outcome == "ok" && !closed) failures.push_back(who + ": closed, yet open");
            if (a.outcome == "refused" && closed && !others(a)) failures.push_back(who + ": refused, yet closed");
            if (a.outcome == "ok" && !posted(items[a.key])) failures.push_back(who + ": closed with an item open");
        }
    }
    // The other direction: from each stored request back to the journal, which finds rows that no
    // station claims to have written.
    for (const auto& [key, rq] : requests) {
        // The stamp names the request action that wrote it, on this number.
        const auto n = rq.abstract.rfind('N');
        const std::string station = rq.abstract.substr(1, n == std::string::npos ? 0 : n - 1);
        const long seq = n == std::string::npos ? -1 : std::atol(rq.abstract.c_str() + n + 1);
        const auto it = j.actions.find({station, seq});
        if (it == j.actions.end() || it->second.kind != "request" || it->second.key != key ||
            it->second.outcome == "refused")
            failures.push_back(key + ": holds " + rq.abstract + ", which no request saved");
    }
    return received;
}

// A register's rows against the journal's add<noun>, change<noun> and
// delete<noun>: what was saved is there, what was refused is not, and each
// stamp names the change of that row that wrote it. Counts the adds that
// took a unit of stock, by model.
void check_register(const std::string& noun, const std::map<std::string, std::string>& stored, const Journals& j,
                    std::vector<std::string>& failures, std::map<std::string, int>& sure,
                    std::map<std::string, int>& unsure) {
    // Workstations have the empty noun, so their kinds are plain "add", "change" and "delete"; the
    // printers' are "addprinter" and so on.
    const std::string add = "add" + noun, change = "change" + noun, del = "delete" + noun;
    std::map<std::string, std::vector<const Action*>> by_key;
    for (const auto& [id, a] : j.actions) by_key[a.key].push_back(&a);
    auto any = [&](const std::string& key, const std::string& kind) {
        for (const Action* a : by_key[key])
            if (a->kind == kind && a->outcome != "refused") return true;
        return false;
    };
    for (const auto& [id, a] : j.actions) {
        const auto row = stored.find(a.key);
        const bool exists = row != stored.end();
        const std::string who = a.station + " " + std::to_string(a.seq) + " " + a.kind + " " + a.key;
        if (a.kind == add) {
            bool seen_later = false;
            // For an add of unknown outcome: a later kind of action on the same key that was not
            // refused shows that the row was there, even if it has been deleted since.
            for (const Action* b : by_key[a.key]) seen_later |= b->kind != add && b->outcome != "refused";
            if (a.outcome == "ok") {
                // The peer's adds carry no model= and are counted under the empty name, which
                // matches none of the seeded items.
                ++sure[a.model];
                // An installation goes with its workstation.
                const bool went = !a.link.empty() && any(a.link, "delete");
                // A missing row is excused by a delete of it that may have been saved, or by one
                // of the workstation named in wks=.
                if (!exists && !any(a.key, del) && !went) failures.push_back(who + ": saved, then lost");
            } else if (a.outcome == "refused") {
                // Names must not be used again: a refused add of a name that another station
                // stored would be reported here, and an add after a saved delete likewise further
                // down.
                if (exists) failures.push_back(who + ": refused, yet stored");
            } else if (exists || seen_later) {
                ++sure[a.model];
            } else {
                // The row is missing and nothing shows it was ever there, so the add may or may
                // not have taken a unit. It widens the range allowed for the stock instead of
                // moving it.
                ++unsure[a.model];
            }
        } else if (a.kind == del) {
            if (a.outcome == "ok" && exists) failures.push_back(who + ": deleted, yet stored");
        } else if (a.kind == change && exists && a.outcome == "ok" && row->second != a.stamp) {
            bool other = false;
            for (const Action* b : by_key[a.key]) other |= b != &a && b->kind == change && b->outcome != "refused";
            if (!other) failures.push_back(who + ": saved " + a.stamp + ", stored " + row->second);
        }
    }
    // Each saved change writes a stamp of its own, so two saved without a
    // word from the same version read: the later overwrote the earlier
    // unseen. A change saved after the form showed another station's
    // version (a box on the way) read that one, which the journal does not
    // know, and is left out.
    std::map<std::pair<std::string, std::string>, const Action*> saved_from;  // key, stamp read -> change
    for (const auto& [id, a] : j.actions) {
        // A detail behind "ok" is the word the comment above speaks of. An empty `read` means the
        // begin line gave no version, which differs from "-", a version without a stamp.
        if (a.kind != change || a.outcome != "ok" || !a.detail.empty() || a.read.empty()) continue;
        // Keeps the first change for each pair of key and version, and a second one is the
        // failure. When 1G0 2 and 2G0 1 both read "-" on one workstation and both ended ok, the
        // pair is reported once, with the two named in the order of their labels.
        const auto [it, first] = saved_from.try_emplace({a.key, a.read}, &a);
        if (first) continue;
        const Action& b = *it->second;
        failures.push_back(a.key + ": lost update: " + b.station + " " + std::to_string(b.seq) + " " + b.kind + " and " +
                           a.station + " " + std::to_string(a.seq) + " " + a.kind + " both saved over the version holding " +
                           (a.read == "-" ? "no stamp" : a.read));
    }
    for (const auto& [key, stamp] : stored) {
        // Holds as long as seed_site puts no rows into these registers and the peer journals its
        // own adds; a row seeded there would be reported.
        if (!any(key, add)) failures.push_back(key + ": stored, though no station added it");
        if (stamp.empty()) continue;
        // A stamp names the change that wrote it: it must be that change, on this row.
        const auto n = stamp.rfind('N');
        const std::string station = stamp.substr(1, n == std::string::npos ? 0 : n - 1);
        const long seq = n == std::string::npos ? -1 : std::atol(stamp.c_str() + n + 1);
        auto it = j.actions.find({station, seq});
        if (it == j.actions.end() || it->second.kind != change || it->second.key != key ||
            it->second.outcome == "refused")
            failures.push_back(key + ": holds " + stamp + ", which no change of it saved");
    }
}

// What the check leaves out without the stations' journals.
constexpr const char* kNeedJournals =
    "the registers, calls, tickets, requests and purchases against what the stations saved; stock against the "
    "adds and installation changes saved; exports; rows reached";

// The invariants over a data directory. Without the stations' journals
// (`j` null) only those the stored rows decide alone: integrity, dependent
// rows, numbers given once, stock bounds.
std::vector<std::string> check(const fs::path& dir, const std::string& password, const Journals* journals) {
    // Failures are collected and not thrown, so one broken rule does not hide the next.
    std::vector<std::string> failures;
    auto integrity = [&](const fs::path& file) {
        Db db(file, password);
        std::string error;
        auto r = db.rows("PRAGMA integrity_check", &error);
        // ok() is asked too, since a connection that failed to open gives neither rows nor an
        // error text.
        if (!db.ok() || r.empty() || r[0][0] != "ok")
            failures.push_back("integrity of " + file.filename().string() + ": " +
                               (r.empty() ? error : r[0][0]));
    };
    integrity(dir / "vlman.db");
    // Each station keeps a local database in a directory of its own below this one; directories
    // without one are passed over.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_directory() && fs::exists(e.path() / "vlman-local.db")) integrity(e.path() / "vlman-local.db");

    Db db(dir / "vlman.db", password);
    // An SQL error is a failure in its own right. Without that, a missing table would look like a
    // query that found nothing wrong.
    auto query = [&](const std::string& what, const std::string& sql) {
        std::string error;
        auto r = db.rows(sql, &error);
        if (!error.empty()) failures.push_back(what + ": " + error);
        return r;
    };
    // The seven registers draw on one series of numbers, so they are joined before counting. UNION
    // ALL keeps the doubles: a workstation and a printer that both hold 1 give "asset number 1
    // given 2 times".
    const std::string assets =
        "SELECT ASSETID FROM FILESRVR UNION ALL SELECT ASSETID FROM FILEHUBS UNION ALL SELECT ASSETID FROM FILEWKST "
        "UNION ALL SELECT ASSETID FROM FILEMNTR UNION ALL SELECT ASSETID FROM FILEPRTR UNION ALL SELECT ASSETID "
        "FROM FILEMODM UNION ALL SELECT ASSETID FROM FILEDEVC";
    for (const auto& r : query("asset numbers", "SELECT ASSETID, COUNT(*) FROM (" + assets +
                                                    ") WHERE ASSETID <> 0 GROUP BY ASSETID HAVING COUNT(*) > 1"))
        failures.push_back("asset number " + r[0] + " given " + r[1] + " times");
    // The next number comes from raising the counter, so a counter below the highest number would
    // give one out again. With no assets MAX is NULL, the comparison does not hold, and nothing is
    // reported.
    for (const auto& r : query("asset counter", "SELECT COUNTAST, (SELECT MAX(ASSETID) FROM (" + assets +
                                                    ")) FROM FILESTUP WHERE COUNTAST < (SELECT MAX(ASSETID) FROM (" +
                                                    assets + "))"))
        failures.push_back("asset counter " + r[0] + " below the highest asset number " + r[1]);
    const std::string in_assets = " NOT IN (" + assets + ")";
    for (const auto& [what, sql] :
         {std::pair<std::string, std::string>{"IP address entry", "SELECT DEVNAME FROM FILEIPAD WHERE ASSETID <> 0 AND ASSETID" + in_assets},
          {"internal number entry", "SELECT DEVNAME FROM FILEINAS WHERE ASSETID <> 0 AND ASSETID" + in_assets},
          {"hub port assignment", "SELECT DEVNAME FROM FILEHBAS WHERE ASSETID <> 0 AND ASSETID" + in_assets}})
        for (const auto& r : query(what, sql)) failures.push_back(what + " without its asset: " + r[0]);
    // An installation names its workstation, whose delete takes it along.
    for (const auto& r : query("workstation software", "SELECT SERIALID, WKSNAME FROM FILESWWK WHERE WKSNAME <> '' "
                                                       "AND WKSNAME NOT IN (SELECT WKSNAME FROM FILEWKST)"))
        failures.push_back("workstation software " + r[0] + " without its workstation " + r[1]);
    // Asset number and address both have to match, so an entry that holds an older address of the
    // same workstation does not satisfy this. Address 0 is passed over.
    for (const auto& r : query("addresses", "SELECT WKSNAME FROM FILEWKST w WHERE IPADDRESS <> 0 AND NOT EXISTS "
                                            "(SELECT 1 FROM FILEIPAD i WHERE i.ASSETID = w.ASSETID AND "
                                            "i.IPADDRESS = w.IPADDRESS)"))
        failures.push_back("workstation whose address is not in the registry: " + r[0]);
    for (const auto& r : query("addresses", "SELECT PRTNAME FROM FILEPRTR p WHERE IPADDRESS <> 0 AND NOT EXISTS "
                                            "(SELECT 1 FROM FILEIPAD i WHERE i.ASSETID = p.ASSETID AND "
                                            "i.IPADDRESS = p.IPADDRESS)"))
        failures.push_back("printer whose address is not in the registry: " + r[0]);

    const std::map<std::string, int> received = check_purchases(query, journals, failures);
    check_calls(query, journals, failures);
    // The most that can be left: what was seeded, plus what was received, less the units taken. Of
    // 40 towers with 5 received and 12 taken, 33 remain. It reads `received`, so check_purchases
    // has to run first.
    auto stock_bounds = [&](const std::string& item, int qty) {
        const auto in = received.find(item);
        return stock_of(item) + (in == received.end() ? 0 : in->second) - qty;
    };
    if (!journals) {
        // Each stored asset or installation of an item took one unit and
        // nothing gives one back.
        for (const auto& r : query("stock", "SELECT i.ITMNAME, i.ITMQTY, (SELECT COUNT(*) FROM FILEWKST w WHERE "
                                            "w.MODEL = i.ITMNAME) + (SELECT COUNT(*) FROM FILEPRTR p WHERE p.MODEL = "
                                            "i.ITMNAME) FROM FILEIVHW i UNION ALL SELECT s.ITMNAME, s.ITMQTY, (SELECT "
                                            "COUNT(*) FROM FILESWWK k WHERE k.SWWKNAME = s.ITMNAME) FROM FILEIVSW s")) {
            // An upper limit and no more, because a deleted asset does not return its unit. With
            // 12 towers added and 2 of them deleted, the stock is 28 while the 10 rows left allow
            // up to 30.
            const int qty = std::atoi(r[1].c_str()), high = stock_bounds(r[0], std::atoi(r[2].c_str()));
            if (qty < 0) failures.push_back("stock of " + r[0] + " below 0: " + r[1]);
            if (qty > high)
                failures.push_back("stock of " + r[0] + " is " + r[1] + ", more than the " + std::to_string(high) +
                                   " left after the " + r[2] + " stored");
        }
        return failures;
    }
    const Journals& j = *journals;

    // The stations' journals against what is stored, register by register.
    std::map<std::string, int> sure, unsure;  // committed adds per model or title
    // Each query gives the key and the column in which the stations leave their stamp: COMMENTS
    // for workstations and printers, PATH for installations. The loop adds up `sure` and `unsure`
    // over all three registers, so the stock can be judged just after it ends.
    for (const auto& [noun, sql] : {std::pair<std::string, std::string>{"", "SELECT WKSNAME, COMMENTS FROM FILEWKST"},
                                    {"printer", "SELECT PRTNAME, COMMENTS FROM FILEPRTR"},
                                    {"software", "SELECT SERIALID, PATH FROM FILESWWK"}}) {
        std::map<std::string, std::string> stored;  // key -> stamp
        for (const auto& r : query(noun + " rows", sql)) stored[r[0]] = r[1];
        check_register(noun, stored, j, failures, sure, unsure);
    }
    // Stock: what there was, plus what was received, less what the adds
    // took; a change of an installation takes none.
    std::map<std::string, int> changed;
    // Counted for the message alone; it does not enter the limits.
    for (const auto& [id, a] : j.actions)
        if (a.kind == "changeinstall" && a.outcome != "refused") ++changed[a.model];
    for (const auto& r : query("stock", "SELECT ITMNAME, ITMQTY FROM FILEIVHW UNION ALL SELECT ITMNAME, ITMQTY FROM FILEIVSW")) {
        const int qty = std::atoi(r[1].c_str());
        if (qty < 0) failures.push_back("stock of " + r[0] + " below 0: " + r[1]);
        // With 40 towers, none received, 3 sure adds and 1 unsure, the stock may be 37 or 36. A
        // lower figure means units were taken without a saved add, a higher one that an add took
        // none.
        const int high = stock_bounds(r[0], sure[r[0]]), low = high - unsure[r[0]];
        if (qty < low || qty > high)
            failures.push_back("stock of " + r[0] + " is " + r[1] + ", expected " + std::to_string(low) + " to " +
                               std::to_string(high) + " (" + std::to_string(sure[r[0]]) + " adds, " +
                               std::to_string(changed[r[0]]) + " installation changes saved)");
    }
    // Archives only grow while the purges keep today's rows: an export holds
    // at most what is there at the end.
    const std::map<std::string, std::string> archive_of = {
        {"EXPTCLRV.CSV", "SELECT COUNT(*) FROM FILECLRV"},
        {"EXPTCLPT.CSV", "SELECT COUNT(*) FROM FILECLPT"},
        {"EXPTCLRQ.CSV", "SELECT COUNT(*) FROM FILECLRQ"},
        {"EXPTPRSM.CSV", "SELECT COUNT(*) FROM FILEPRSM WHERE STATUS <> 'O'"}};
    for (const auto& [id, a] : j.actions) {
        const auto it = archive_of.find(a.key);
        if (a.kind != "export" || a.outcome != "ok" || it == archive_of.end()) continue;
        const auto r = query("archive rows", it->second);
        const int stored = r.empty() ? 0 : std::atoi(r[0][0].c_str());
        // The detail "rows=12 " is read from behind its five-character prefix, and atoi stops at
        // the blank.
        const int rows = std::atoi(a.detail.c_str() + (a.detail.rfind("rows=", 0) == 0 ? 5 : 0));
        if (rows > stored)
            failures.push_back(a.station + " " + std::to_string(a.seq) + " export " + a.key + ": " +
                               std::to_string(rows) + " rows, " + std::to_string(stored) + " stored");
    }
    for (const auto& r : j.reached) failures.push_back("reached another row: " + r);
    return failures;
}

// check_test looks for this heading with its count, so it is printed for 0 failures too, and its
// wording has to stay in step with the test.
void print_failures(const std::vector<std::string>& failures) {
    std::printf("\ninvariant failures: %zu\n", failures.size());
    for (const auto& f : failures) std::printf("  %s\n", f.c_str());
}

// soak --check DIR: the invariants on a directory a run kept (or any copy
// of one); the journals the stations left there, when there are any.
int check_only(const fs::path& dir) {
    if (!fs::exists(dir / "vlman.db")) {
        std::fprintf(stderr, "soak: no vlman.db in %s\n", dir.c_str());
        // 2 says that nothing could be checked, apart from 1 for invariants that failed.
        return 2;
    }
    bool journaled = false;
    for (const auto& e : fs::directory_iterator(dir)) journaled |= e.path().extension() == ".journal";
    // Found from the file itself, so --check needs no --encrypted beside it.
    const bool encrypted = rt::crypt::file_state((dir / "vlman.db").string()) == rt::crypt::FileState::encrypted;
    std::printf("soak: checking %s (%s data, %s)\n", dir.c_str(), encrypted ? "encrypted" : "plain",
                journaled ? "with the stations' journals" : "no journals");
    const Journals j = journaled ? read_journals(dir) : Journals{};
    // The null pointer matters: an empty Journals in its place would have each stored workstation,
    // printer and installation reported as added by no station.
    const auto failures = check(dir, encrypted ? kPassword : "", journaled ? &j : nullptr);
    if (!journaled) std::printf("skipped without journals: %s\n", kNeedJournals);
    print_failures(failures);
    return failures.empty() ? 0 : 1;
}

}  // namespace

// Seeds a directory, starts the stations, injects faults until the time is up, waits for the
// processes to end, and then checks and reports. Exits 0 when the invariants hold, 1 when one
// fails and 2 for arguments it cannot use.
int main(int argc, char** argv) {
    Options o;
    o.seed = static_cast<unsigned>(std::random_device{}());
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it. At the end of the line it answers "", which
        // atoi makes 0, so a bare --stations or --seconds is turned away by the test below the
        // loop.
        auto value = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--stations") o.stations = std::atoi(value().c_str());
        else if (a == "--seconds") o.seconds = std::atoi(value().c_str());
        else if (a == "--seed") o.seed = static_cast<unsigned>(std::strtoul(value().c_str(), nullptr, 10));
        else if (a == "--fault-every") o.fault_every = std::atof(value().c_str());
        else if (a == "--encrypted") o.encrypted = true;
        else if (a == "--keep") o.keep = true;
        else if (a == "--check" && i + 1 < argc) o.check_dir = value();
        else {
            const bool help = a == "--help";
            std::fprintf(help ? stdout : stderr,
                         "usage: soak [--stations N] [--seconds S] [--seed X] [--fault-every S] [--encrypted] "
                         "[--keep]\n       soak --check DIR\n");
            return help ? 0 : 2;
        }
    }
    if (o.stations < 1 || o.seconds < 1) return 2;
    // Before anything is created or configured: --check starts no stations and seeds nothing.
    if (!o.check_dir.empty()) return check_only(o.check_dir);
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path();
    // A copy of the soak elsewhere (a build with a fault planted) brings its own peer.
    const std::string station_exe = (bin / "soak_station").string(),
                      peer_exe = fs::exists(bin / "ri_peer") ? (bin / "ri_peer").string() : RI_PEER;
    const fs::path dir = fs::temp_directory_path() / ("vlmsoak-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Set before the first spawn, so that the stations and the peer inherit it. The settings below
    // give the same password to this process, and must be in place before seed_site creates the
    // data.
    if (o.encrypted) setenv("VLMAN_OWNER_PASSWORD", kPassword, 1);
    rt::TableSettings settings;
    settings.owner_password = o.encrypted ? kPassword : "";
    settings.busy_timeout_seconds = 10;
    rt::configure_tables(settings);
    seed_site(dir);
    std::printf("soak: seed %u, %d stations, %d s, faults every %.1f s, %s data, in %s\n", o.seed, o.stations,
                o.seconds, o.fault_every, o.encrypted ? "encrypted" : "plain", dir.c_str());
    // Into a pipe or file stdout is buffered, and without this the seed would not be seen until
    // the run is over, or not at all if it is cut short.
    std::fflush(stdout);

    std::mt19937 rng(o.seed);
    const auto start = Clock::now(), end = start + std::chrono::seconds(o.seconds);
    // Whole seconds, rounded towards zero, and negative once the end has passed; launch therefore
    // gives a station at least 1.
    auto left = [&] {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(end - Clock::now()).count());
    };
    std::vector<Station> stations(static_cast<std::size_t>(o.stations));
    // The station's seed comes from the run's seed, its number and its generation: 7, station 3
    // and generation 1 give 7 + 3001 = 3008. A replacement thus makes other choices than its
    // predecessor and still repeats under the same --seed. Its local directory goes by the number
    // alone and passes from one generation to the next.
    auto launch = [&](Station& s) {
        s.pid = spawn({station_exe, s.role(), s.label(), std::to_string(o.seed + static_cast<unsigned>(s.number * 1000 + s.generation)),
                       std::to_string(std::max(1, left())), (dir / (s.label() + ".journal")).string()},
                      dir, dir / ("station" + std::to_string(s.number)));
    };
    for (int i = 0; i < o.stations; ++i) {
        stations[static_cast<std::size_t>(i)].number = i + 1;
        launch(stations[static_cast<std::size_t>(i)]);
    }
    std::map<std::string, int> faults;
    std::vector<pid_t> helpers;
    PeerJournal peer_journal(dir / "0.journal");
    const std::string password = o.encrypted ? kPassword : "";
    // The first fault comes one full interval after the start, so the stations have some rows by
    // then.
    auto next_fault = start + std::chrono::milliseconds(static_cast<int>(o.fault_every * 1000));
    int replaced = 0;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (Station& s : stations) {
            int status = 0;
            // WNOHANG makes this a glance and not a wait. It catches stations that ended by
            // themselves as well as those killed below, and reaps them so that no zombies gather.
            if (s.pid && waitpid(s.pid, &status, WNOHANG) == s.pid) {
                s.pid = 0;
                // With 2 seconds or less to go a replacement would hardly get to work, so the
                // place stays empty with pid 0.
                if (left() > 2) {
                    ++s.generation;
                    ++replaced;
                    launch(s);
                }
            }
        }
        for (auto it = helpers.begin(); it != helpers.end();) {
            int status = 0;
            if (waitpid(*it, &status, WNOHANG) == *it) it = helpers.erase(it);
            else ++it;
        }
        // A row a station holds open: half the time deleted, and another
        // added in its place, before the station goes on.
        for (const auto& e : fs::directory_iterator(dir)) {
            // The names with .new are passed over; the others hold the key of the row a station
            // has open.
            if (e.path().filename().string().rfind("hold-", 0) != 0 || e.path().extension() == ".new") continue;
            std::string held;
            std::ifstream(e.path()) >> held;
            if (!held.empty() && rng() % 2) {
                Db db(dir / "vlman.db", password);
                replace_held(db, held, peer_journal);
                ++faults["held row deleted, another added"];
            }
            std::error_code ec;
            // Removing the file is the signal the station waits for, so it happens after the
            // replacement, and also when the draw left the row alone. A failed removal goes into
            // ec and does not end the run.
            fs::remove(e.path(), ec);  // the station goes on
        }
        if (Clock::now() < next_fault) continue;
        // Between half and one and a half times the interval: at 5 seconds, 2.5 to just under 7.5.
        // The uneven spacing keeps the faults from falling into step with the stations' work.
        next_fault = Clock::now() + std::chrono::milliseconds(
                                        static_cast<int>(o.fault_every * 1000 * (0.5 + (rng() % 1000) / 1000.0)));
        switch (rng() % 3) {
        case 0: {  // a station killed mid-work; another takes its place
            Station& s = stations[rng() % stations.size()];
            if (s.pid) {
                // The pid is kept here; the waitpid at the top of a later round reaps the process
                // and starts the replacement.
                kill(s.pid, SIGKILL);
                ++faults["station killed"];
            }
            break;
        }
        case 1:  // another process holds the write lock for a few seconds
            // The hold lasts 1000 to 3999, drawn anew each time. The loop does not wait for the
            // peer but keeps its pid in helpers, so other faults can fall while the lock is held.
            helpers.push_back(spawn({peer_exe, dir.string(), "hold", "FILEWKST", std::to_string(1000 + rng() % 3000)},
                                    dir, dir / "local"));
            ++faults["write lock held"];
            break;
        default: {  // a row deleted under the stations' feet, with its entries, as another program deletes
            Db db(dir / "vlman.db", password);
            auto r = db.rows("SELECT WKSNAME, ASSETID FROM FILEWKST ORDER BY random() LIMIT 1");
            if (r.empty()) break;
            const long seq = peer_journal.begin("delete " + r[0][0]);
            std::string error;
            // One text, so a failure on the way skips the COMMIT. If BEGIN itself failed there is
            // nothing to roll back, and the error of that ROLLBACK is not asked for.
            db.rows("BEGIN IMMEDIATE; " + delete_workstation_sql(r[0][0], r[0][1]) + " COMMIT", &error);
            if (!error.empty()) db.rows("ROLLBACK");
            peer_journal.end(seq, "delete " + r[0][0], error.empty());
            ++faults["row deleted under a station"];
            break;
        }
        }
    }
    for (Station& s : stations) {  // each ends by itself at its deadline
        if (!s.pid) continue;
        // 300 rounds of 100 ms give a station 30 seconds beyond the end of the run before it is
        // killed.
        for (int i = 0; i < 300; ++i) {
            int status = 0;
            if (waitpid(s.pid, &status, WNOHANG) == s.pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (i == 299) {
                kill(s.pid, SIGKILL);
                waitpid(s.pid, &status, 0);
            }
        }
    }
    // The peers have to be gone too, so that nothing writes while the rows are compared with the
    // journals.
    for (pid_t p : helpers) waitpid(p, nullptr, 0);
    peer_journal.close();

    const Journals j = read_journals(dir);
    const auto failures = check(dir, o.encrypted ? kPassword : "", &j);
    std::map<std::string, std::map<std::string, int>> by_kind;
    for (const auto& [id, a] : j.actions) {
        const std::string outcome = a.outcome.substr(0, a.outcome.find(' '));
        // The peer's deletes and adds are counted among these, as its journal is read like a
        // station's.
        ++by_kind[a.kind][a.ended ? outcome : "unknown"];
    }
    const double minutes = std::chrono::duration<double>(Clock::now() - start).count() / 60.0;
    std::printf("\n| stations | minutes | seed | data |\n|---|---|---|---|\n| %d | %.1f | %u | %s |\n\n",
                o.stations, minutes, o.seed, o.encrypted ? "encrypted" : "plain");
    std::printf("| action | ok | refused | unsure | unknown (cut by a kill) |\n|---|---|---|---|---|\n");
    for (const auto& [kind, counts] : by_kind) {
        // The init-capture gives the structured binding a name of its own, since C++17 does not
        // let a lambda capture the binding itself. find leaves the map as it is and answers 0 for
        // an outcome that did not occur.
        auto at = [&n = counts](const char* k) { auto it = n.find(k); return it == n.end() ? 0 : it->second; };
        std::printf("| %s | %d | %d | %d | %d |\n", kind.c_str(), at("ok"), at("refused"), at("unsure"), at("unknown"));
    }
    std::printf("\n| fault | count |\n|---|---|\n");
    for (const auto& [f, n] : faults) std::printf("| %s | %d |\n", f.c_str(), n);
    std::printf("| stations replaced | %d |\n| stations confused (ended, replaced) | %d |\n", replaced, j.confused);
    print_failures(failures);
    // A failed run keeps its directory without being asked, so it can be looked at and judged
    // again with --check.
    if (!failures.empty() || o.keep) {
        std::printf("data kept in %s (seed %u)\n", dir.c_str(), o.seed);
    } else {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    return failures.empty() ? 0 : 1;
}
