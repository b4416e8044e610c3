// Compiled, never linked, by the tests that a result of the table layer
// which must be read cannot be dropped: each CASE drops one, and the
// compiler refuses it; CASE 0 reads them all and compiles.
#include "runtime/table/table.h"
#include "runtime/table/view.h"

bool reads(rt::Table& t, rt::View& v) {
    rt::Transaction tx({&t});
#if CASE == 1
    tx.commit();
#elif CASE == 2
    t.get_position(v.position());
#elif CASE == 3
    t.duplicate_key();
#elif CASE == 4
    t.position();
#elif CASE == 5
    rt::table_error();
#elif CASE == 6
    rt::in_transaction();
#endif
    return tx.commit() && t.get_position(v.position()) && t.duplicate_key() < 0 && !t.position().empty() &&
           rt::table_error() == 0 && rt::in_transaction();
}
