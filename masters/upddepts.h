#pragma once
// The department master: the list UPDDEPTS over FILEDEPT, its form FORMDEPT,
// and the two cascades that carry a changed or deleted department into every
// table that copies its number, name or phone.
//
// The cascades are tables of steps, and the form is a declaration with
// options, so that a program whose departments are edited (its own window,
// its own steps) declares its differences instead of a copy.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/services/cascade.h"
#include "runtime/core/window_def.h"

// Started on its own thread from the frame's "&Department Database".
void UPDDEPTS();
// Called by the list with GLOBALREQUEST 1, 2 or 3.
void FORMDEPT();

namespace departments {

// The cascade change: `now` the department as edited, `before` its snapshot
// (systems name their primary department by name).
std::vector<cascade::Step> CASCADE_CHANGE(const FILEDEPT_Record& now, const FILEDEPT_Record& before);
// The cascade purge of a deleted department; its last step clears this
// workstation's cache of the department's customers.
std::vector<cascade::Step> CASCADE_DELETE(const FILEDEPT_Record& gone);

// A program's department form. Steps on this workstation's own tables run
// after the shared ones: a change's after its transaction committed, a
// purge's after the department was deleted.
struct FormOptions {
    rt::WindowDef window;  // FORMWINDOW
    int ok = 1, cancel = 2, customers = 3, assets = 4, name = 5;
    int first = 6;                // selected at opening and when closing is refused
    bool saves_inserts = false;   // false: an insert is shown and never saved
    bool view = false;            // a change only shows the department
    std::vector<const rt::TableDecl*> also = {};  // taken besides FILEDEPT and FILECSDB
    // PRIMEFIELDS' own values of a new department, before its snapshot.
    std::function<void()> prime = {};
    std::function<std::vector<cascade::Step>(const FILEDEPT_Record&, const FILEDEPT_Record&)> change =
        CASCADE_CHANGE;
    std::function<std::vector<cascade::Step>(const FILEDEPT_Record&)> purge = CASCADE_DELETE;
};

// The window "Update System Department Master" of the assets program:
// controls 1 Save, 2 Exit, 3 Customers, 4 Assets, 5 the name, then the other
// entries each before its prompt; every entry read-only unless `editable`.
FormOptions asset_form(bool editable = false);

void run_form(const FormOptions& options);

// UPDDEPTS over `form`. A list whose form edits shows Insert, "&Change" and
// Delete; otherwise Insert and Delete are hidden and Change reads "&View".
void run_list(bool editable, void (*form)());

}  // namespace departments
