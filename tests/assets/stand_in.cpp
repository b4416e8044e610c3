/*
 * Plays the part of an asset register: a window takes an asset id and a button, reads that record
 * through the target's table and calls the target's form with the request set. held is read once
 * as the window opens, target at each Insert, Change or Delete, so a test may switch targets
 * between presses.
 */
#include "tests/assets/stand_in.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "runtime/core/window.h"
#include "runtime/core/window_def.h"
#include "runtime/table/table.h"
#include "tests/runtime/table/raw_db.h"

namespace standin {

Target target;
std::span<const rt::TableDecl* const> held;

void register_window() {
    std::int32_t id = 0;
    rt::WindowDef d;
    d.title = kRegister;
    d.add(rt::def::entry("@n_9", rt::Use::long_(&id)));
    d.add(rt::def::button("&Insert"));
    d.add(rt::def::button("&Change"));
    d.add(rt::def::button("&Delete"));
    rt::Window w(std::move(d));
    w.open();
    services::TableUses uses;
    for (const rt::TableDecl* t : held) uses.take(*t);
    while (w.accept()) {
        const int c = w.field();
        if (w.event() != rt::Event::Accepted || c < kInsert) continue;
        rt::Table& t = rt::table(*target.table);
        t.clear();
        if (c != kInsert) {
            // The asset id is the one component of every register table's AS_KEY.
            const rt::Key by_id = t.key("AS_KEY");
            t.field(by_id.decl().components.front().field).set(std::int64_t{id});
            t.get(by_id);
            if (rt::table_error() != 0) {
                ADD_FAILURE() << "asset " << id << " not read: " << rt::table_error_text();
                continue;
            }
        }
        // The request is the button's number less one: Insert, control 2, gives 1, Change gives 2
        // and Delete gives 3.
        GLOBALREQUEST = c - 1;
        target.form();
    }
}

std::string sql(const std::filesystem::path& db, const std::string& query) {
    return fixture::rows(db, query);
}

}  // namespace standin
