#pragma once
// Referential integrity: the delete, update and snapshot procedures of every
// table (RIDELETE:, RIUPDATE:, RISNAP:) as one mechanism driven by the rule
// table of the running program, and RISAVEERROR.
//
// Each procedure works on the running thread's record buffer of its table,
// which the caller holds open. Results: 0 done, 1 not done (warned), 2 the
// record was changed by another station (warned, the buffer re-read).
//
// A procedure that needs a transaction opens an rt::Transaction: its own, or
// a join of the one its caller holds. Its own ends before anyone is told:
// the warning of a failed step waits for the roll-back. Inside the caller's
// transaction the procedure rolls nothing back and keeps its warning
// pending; the caller ends its transaction (a joined scope that failed makes
// the caller's commit fail) and then calls ri::show_pending_warning().
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"

namespace ri {

enum class Delete : std::uint8_t {
    none,         // no delete procedure in this program (warning 6)
    plain,        // re-read and delete
    transaction,  // the same inside a 2-second transaction over the table
    restricted,   // refused (warning 13) while the link's dependent table has a row
    cascade,      // the link's dependent rows deleted first
};

enum class Update : std::uint8_t {
    none,         // no update procedure in this program (warning 6)
    plain,        // put; error 89 re-reads the other station's record
    transaction,  // the same inside a 2-second transaction (with `also`)
};

// A parent's number carried by the rows of a dependent table, read through
// the dependent's key led by that field: {CSW.CATNUM, TSW.CATNUM, TSW_CAT_KEY}.
struct Link {
    rt::FieldRef parent;
    rt::FieldRef dependent;
    rt::Key dependent_key;
};

// A delete that re-reads by the record's position in the file, for a table
// whose rows may be left out of every key (all their key fields empty).
constexpr rt::Key by_position(const rt::TableDecl& t) { return rt::Key{&t, -1}; }

// A rule's key left out: {} (a delete then re-reads through the primary
// key, else the first key). An update re-reads a record another station
// changed by its position in the file, whatever its update key.
struct Rule {
    const rt::TableDecl* table;
    Delete del = Delete::none;
    rt::Key delete_key{};
    Update upd = Update::none;
    rt::Key update_key{};
    // Restricted and cascading deletes, and the key cascade of an update (a
    // changed parent field carried into the dependent rows).
    const Link* link = nullptr;
    bool key_cascade = false;
    // A second table inside the update's transaction (FILEPRDT with FILEPRSM);
    // the key cascade then runs in that transaction too.
    const rt::TableDecl* also = nullptr;
};

// What the handles cannot rule out, one line per fault: a key or field of
// another table than its rule's, a link whose dependent key is not led by
// its field or whose fields are not whole numbers, a restricted, cascading
// or key-cascading rule without a link, a table with two rules. Empty when
// the table is sound.
std::vector<std::string> check_rules(std::span<const Rule> rules);

// The running program's rules; its entry point installs them before the
// first form opens. Tables without a rule have no procedures. A faulty rule
// table stops a debug build at once (the program does not start); a release
// build reports the faults on stderr and leaves the faulty rules out, so
// their procedures answer warning 6 instead of reading the wrong table.
void install_rules(std::span<const Rule> rules);
const Rule* rule_for(const rt::TableDecl& table);

// The value of a parent's key field before the user changed it, held by the
// form that took it, so two forms never cascade from each other's record.
struct Snapshot {
    const rt::TableDecl* table = nullptr;
    std::int64_t value = 0;
    bool taken = false;
};

// RISNAP:<table>: the link field's value now in the buffer, for tables with
// a key cascade; an empty snapshot for every other table.
Snapshot RISNAP(const rt::TableDecl& table);

// RIUPDATE:<table>(FROMFORM): writes the buffer back. FROMFORM 1 reports a
// change by another station with warning 38, 0 with warning 15. `snap` is the
// snapshot the form took before the edit; without one no key cascades.
std::int32_t RIUPDATE(const rt::TableDecl& table, std::uint8_t FROMFORM = 0, const Snapshot& snap = {});

// RIDELETE:<table>: deletes the record in the buffer.
std::int32_t RIDELETE(const rt::TableDecl& table);

// The dependency check of a restricted delete (RIDELETE:FILECTSW:FILETYSW):
// 0 no dependent row, 1 one exists or the dependent table cannot be read.
std::int32_t RIDELETE_CHECK(const rt::TableDecl& parent);
// The key cascade (RIUPDATE:FILECTSW:FILETYSW): the dependent rows carrying
// `old_value` get the parent's value now in its buffer. 0 done, 1 failed.
std::int32_t RIUPDATE_CASCADE(const rt::TableDecl& parent, std::int64_t old_value);

}  // namespace ri

// Saves the failed operation's error in SAVEERRORCODE and the others
// (warnings.h) for the warning that reports it. The roll-back is the
// transaction scope's.
void RISAVEERROR();

namespace ri {

// A warning held back while the caller's transaction is open, with the
// error it was saved with. Showing it (after the caller's commit or
// roll-back) clears it; a later pending warning of the same thread replaces
// an unshown one.
bool warning_pending();
std::int32_t pending_warning_number();
// Shows the pending warning, if any; answers its button (0 when none).
std::int32_t show_pending_warning();
void discard_pending_warning();

// Shows warning `number` now, or keeps it pending while the running thread
// has a transaction open.
void warn(std::int32_t number, const std::string& text1 = {}, const std::string& text2 = {});

}  // namespace ri
