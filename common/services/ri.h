#pragma once
// Referential integrity: the delete, update and snapshot procedures of every
// table (RIDELETE:, RIUPDATE:, RISNAP:) as one mechanism driven by the rule
// table of the running program, and RISAVEERROR.
//
// Each procedure works on the running thread's record buffer of its table,
// which the caller holds open. Results: 0 done, 1 not done (warned), 2 the
// record was changed by another station (warned, the buffer re-read).
//
// Inside a write transaction the caller holds, the procedures join it: they
// begin and end none of their own, roll nothing back, and keep their warning
// pending; the caller ends its transaction and then calls
// ri::show_pending_warning(). Outside one, each shows its warning itself,
// after its own transaction (if any) has ended.
#include <cstdint>
#include <span>
#include <string>

namespace dict {
struct TableDecl;
}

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

// A parent's key field carried by the rows of a dependent table, read
// through the dependent's key on that field (TSW:CATNUM through TSW:CAT_KEY).
struct Link {
    const char* parent_field;     // "CATNUM"
    const dict::TableDecl* dependent;
    const char* dependent_field;  // "CATNUM"
    const char* dependent_key;    // "CAT_KEY"
};

struct Rule {
    const dict::TableDecl* table;
    Delete del = Delete::none;
    const char* delete_key = nullptr;  // re-read key; null: primary key, else first key
    Update upd = Update::none;
    const char* update_key = nullptr;  // null: the record's position in the file
    // Restricted and cascading deletes, and the key cascade of an update (a
    // changed parent field carried into the dependent rows).
    const Link* link = nullptr;
    bool key_cascade = false;
    // A second table inside the update's transaction (FILEPRDT with FILEPRSM);
    // the key cascade then runs in that transaction too.
    const dict::TableDecl* also = nullptr;
};

// The running program's rules; its entry point installs them before the
// first form opens. Tables without a rule have no procedures.
void install_rules(std::span<const Rule> rules);
const Rule* rule_for(const dict::TableDecl& table);

// The value of a parent's key field before the user changed it, held by the
// form that took it, so two forms never cascade from each other's record.
struct Snapshot {
    const dict::TableDecl* table = nullptr;
    std::int64_t value = 0;
    bool taken = false;
};

// RISNAP:<table>: the link field's value now in the buffer, for tables with
// a key cascade; an empty snapshot for every other table.
Snapshot RISNAP(const dict::TableDecl& table);

// RIUPDATE:<table>(FROMFORM): writes the buffer back. FROMFORM 1 reports a
// change by another station with warning 38, 0 with warning 15. `snap` is the
// snapshot the form took before the edit; without one no key cascades.
std::int32_t RIUPDATE(const dict::TableDecl& table, std::uint8_t FROMFORM = 0, const Snapshot& snap = {});

// RIDELETE:<table>: deletes the record in the buffer.
std::int32_t RIDELETE(const dict::TableDecl& table);

// The dependency check of a restricted delete (RIDELETE:FILECTSW:FILETYSW):
// 0 no dependent row, 1 one exists or the dependent table cannot be read.
std::int32_t RIDELETE_CHECK(const dict::TableDecl& parent);
// The key cascade (RIUPDATE:FILECTSW:FILETYSW): the dependent rows carrying
// `old_value` get the parent's value now in its buffer. 0 done, 1 failed.
std::int32_t RIUPDATE_CASCADE(const dict::TableDecl& parent, std::int64_t old_value);

}  // namespace ri

// Saves the failed operation's error in SAVEERRORCODE and the others
// (warnings.h), then rolls back the running thread's transaction unless the
// caller holds it (see above).
void RISAVEERROR();

namespace ri {

// Whether the running thread is inside a write transaction that a caller
// began (the procedures then join it).
bool in_callers_transaction();

// A warning held back while the caller's transaction is open, with the
// error it was saved with. Showing it (after the caller's commit or
// roll-back) clears it; a later pending warning of the same thread replaces
// an unshown one.
bool warning_pending();
std::int32_t pending_warning_number();
// Shows the pending warning, if any; answers its button (0 when none).
std::int32_t show_pending_warning();
void discard_pending_warning();

// Shows warning `number` now, or keeps it pending inside a caller's
// transaction (the cascade runner and the numbering use it too).
void warn(std::int32_t number, const std::string& text1 = {}, const std::string& text2 = {});

}  // namespace ri
