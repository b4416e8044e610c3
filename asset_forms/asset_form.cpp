/*
 * Drives one hardware asset window from an AssetMember description and keeps the tables that refer
 * to the asset in step with it. Events in the window fill fields of the record buffer through
 * look-ups; at Save, CHK_FIELDS tests the required fields, consistency() writes the shared tables
 * and after_commit() writes the customer cache. A delete takes the parallel path through
 * purge_asset, a free function so that it can run without an AssetForm. The steps work on the
 * current record buffers, while MODEL_HLD, NAME_HLD and CUST_HLD carry earlier values from one
 * event to the next.
 */
#include "asset_forms/asset_form.h"

#include <string>
#include <utility>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/customer_numbers.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace asset_forms {
namespace {

const services::ByName UPDSYST2{"UPDSYST2", "Assigned Systems"}, PRTASPRF{"PRTASPRF", "Print Client Profile"};

// The PROCESS window's icon.
constexpr const char* kProcessIcon = "VLMHARDW.ICO";

}  // namespace

// A group of steps: the progress window while it runs, when the member
// shows one.
class Progress {
public:
    // Without a heading window_ stays empty and step() does nothing, so callers announce their
    // steps without testing whether the member shows a window.
    explicit Progress(const StepLines& lines) {
        if (lines.heading) window_.emplace(kProcessIcon, lines.heading);
    }
    void step(const std::string& line) {
        if (window_) window_->lower(line);
    }

private:
    std::optional<services::Processing> window_;
};

// Both arguments are captured by copy because the lambda runs later, when the button is used. The
// id is read at that moment, so it is that of the record then in the buffer.
ui::Child assigned_systems(int button, std::uint8_t kind, const rt::FieldRef& assetid) {
    return {.button = button,
            .procedure = UPDSYST2,
            .new_thread = true,
            .refused_on_insert = true,
            .before =
                [kind, assetid] {
                    ASIDHOLD = static_cast<std::int32_t>(rt::field(assetid).integer());
                    ASTYHOLD = kind;
                    return true;
                },
            .reset =
                [] {
                    // The holds are set as a pair and go back to 0 as a pair, so no id is left
                    // standing beside a kind that was cleared.
                    ASIDHOLD = 0;
                    ASTYHOLD = 0;
                }};
}

// Only the kind needs a hold here: the print runs on the form's own thread and finds the asset in
// its buffer.
ui::Child print_profile(int button, std::uint8_t kind) {
    return {.button = button,
            .procedure = PRTASPRF,
            .refused_on_insert = true,
            .before =
                [kind] {
                    ASTYHOLD = kind;
                    return true;
                },
            .reset = [] { ASTYHOLD = 0; }};
}

namespace {

// Runs while the base class is being constructed, before m_, f_ and FLAG4 exist. That is why it is
// a free function that gets the member and the shared number as arguments. The shared lists are
// appended, so any list the member brought keeps its place in front.
ui::FormDecl completed(ui::FormDecl f, const AssetMember& m, const std::shared_ptr<std::int64_t>& flag4) {
    f.table = m.table;
    f.first = m.name;
    f.closing = ui::Closing::CancelPrompt;
    // Copied to a local so that the filter below holds the number itself and not a reference to
    // the member.
    const std::uint8_t type = m.model_type;
    f.lists.push_back({.control = m.model,
                       .source = IHW.ITMNAME,
                       .order = IHW_NM_KEY,
                       .keep = [type] { return IHW->ATNUM == type; },
                       .empty_hint = "No model yet: the models are the Hardware Inventory items of this asset type "
                                     "(Hardware, Hardware Inventory)"});
    // Control number 0 stands for a control the member lacks, and then no list is declared for it.
    if (m.dept)
        f.lists.push_back({.control = m.dept,
                           .source = DEP.DNAME,
                           .order = DEP_DP_KEY,
                           .empty_hint = "No department yet: add one in Databases, Department Database"});
    // The filter shares ownership of the number with the form's FLAG4, so a later write there
    // changes what the next fill lets through. With -1 each customer passes; with 7 only those
    // whose DNUM is 7.
    if (m.customer)
        f.lists.push_back({.control = m.customer,
                           .source = CDB.CNAME,
                           .order = CDB_NM_KEY,
                           .keep = [flag4] { return *flag4 < 0 || CDB->DNUM == *flag4; },
                           .empty_hint = "No customer here yet: add one in Databases, Customer Database"});
    // What other windows add is offered when the person comes back.
    f.refill_lists = true;
    // The asset id is primed after the image is taken: leaving an insert
    // always asks.
    f.primed_differs = true;
    // The registries and profiles are put right on every save.
    f.steps_unchanged = true;
    // A record another station changed is offered the retry too.
    f.retry_after_changed = true;
    return f;
}

}  // namespace

// The shared number has to exist before the base class is built, because both the customer filter
// and the FLAG4 member need the same one. Delegating gives it a name that both can use.
AssetForm::AssetForm(ui::FormDecl decl, const AssetMember& member)
    : AssetForm(std::move(decl), member, std::make_shared<std::int64_t>(-1)) {}

// The base is initialized first and the filter copies the pointer there, so moving flag4 into the
// member afterwards is in order. m_ and f_ are references: what they refer to must outlive the
// form.
AssetForm::AssetForm(ui::FormDecl decl, const AssetMember& member, std::shared_ptr<std::int64_t> flag4)
    : Form(completed(std::move(decl), member, flag4)),
      m_(member),
      f_(steps::asset_fields(*member.table)),
      FLAG4(std::move(flag4)) {}

void AssetForm::SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

// BUILDFIELDS, with the asset id of FIND_ASSET.
bool AssetForm::initial_values() {
    // The date and the user are plain defaults. The asset id comes last, as it is the one step
    // that can fail and end the insert.
    rt::field(f_.ISDATE).set(std::int64_t{rt::today()});
    rt::field(f_.USRID).set(USER_GROUP.USERID.str());
    const std::optional<std::int32_t> id = FIND_ASSET();
    if (!id) return false;
    rt::field(f_.ASSETID).set(std::int64_t{*id});
    return true;
}

// Takes the values the form opened with as the baseline. MODEL_HLD is put back when someone picks
// another model for a saved asset, NAME_HLD finds the software rows under the old name, and
// CUST_HLD keeps an unchanged customer from bringing its department again.
void AssetForm::after_open() {
    MODEL_HLD = rt::field(f_.MODEL).text();
    NAME_HLD = rt::field(f_.NAME).text();
    if (f_.CUSTNAME) CUST_HLD = rt::field(*f_.CUSTNAME).text();
}

// The model and the two numbers are handled before the test for customer fields, because asset
// kinds without customers still need them.
void AssetForm::control_event(int control) {
    // Absent controls are numbered 0 in the member. Without this return an event for control 0
    // would match a missing m_.ip and reach the empty f_.IPADDRESS.
    if (control == 0) return;
    rt::Window& win = window();
    const bool accepted = win.event() == rt::Event::Accepted;
    const bool inserting = LOCALREQUEST == request::Insert;
    if (control == m_.model) {
        if (!accepted) return;
        if (!inserting) {
            // The model of a saved asset stays.
            rt::field(f_.MODEL).set(MODEL_HLD);
            win.display(m_.model);
            // The focus moves on only after a person's own choice, not while the whole window is
            // being accepted.
            if (!win.in_accept_all()) win.select(m_.serial);
            return;
        }
        // UPD_MODEL has already shown the message and blanked the field when it returns false, so
        // only the refusal is left to do.
        if (!UPD_MODEL()) refuse(m_.model);
        else if (!win.in_accept_all()) win.select(m_.serial);
        return;
    }
    if (control == m_.inasset || control == m_.ip) {
        if (!accepted) return;
        const steps::Asset a = asset();
        const bool ip = control == m_.ip;
        if (ip ? steps::ip_address_free(a, inserting) : steps::internal_number_free(a, inserting)) return;
        SHOW_ERROR(ip ? m_.ERROR3 : m_.ERROR4);
        // 0 is the value that stands for no number: consistency() removes the registry row of a
        // changed asset when it finds it.
        rt::field(ip ? *f_.IPADDRESS : f_.INASSET).set(0);
        win.display(control);
        refuse(control);
        return;
    }
    if (!f_.CUSTNAME || !f_.CUSTID) return;  // an asset kind without customers
    const rt::Field custname = rt::field(*f_.CUSTNAME);
    const rt::Field custid = rt::field(*f_.CUSTID);
    // Accepting a customer looks up its department. On other events a blank name takes the
    // customer id with it, so the record does not keep pointing at a customer it no longer names.
    if (control == m_.customer) {
        if (accepted) FIND_DEPT();
        else if (custname.blank()) custid.set(0);
        return;
    }
    if (control == m_.dept) {
        if (custname.blank()) custid.set(0);
        if (rt::field(f_.DEPTNAME).blank()) return;
        if (accepted) {
            // The number follows the name in either mode.
            FIND_DNUM();
            // Chosen before any customer: the customers offered are the department's.
            if (inserting && custname.blank() && !win.in_accept_all()) {
                *FLAG4 = rt::field(f_.DEPTID).integer();
                // Refills the list through the filter set up in completed(). If department 12 is
                // chosen while the customer is blank, FLAG4 becomes 12 and only customers with
                // DNUM 12 are offered.
                FILLLIST(m_.customer);
            }
        } else if (!custname.blank()) {
            // With a customer already named, the department's number is looked up again and the
            // focus goes on to the customer.
            FIND_DNUM();
            win.select(m_.customer);
        }
    }
}

// Every shared-table step of the save, inside its transaction.
bool AssetForm::consistency() {
    // False refuses the save, and the shared-table writes made so far go back with it. Steps that
    // need a person's attention are queued with later(), so no box waits for an answer in the
    // middle of the transaction.
    const bool inserting = LOCALREQUEST == request::Insert;
    // Cleared on each attempt, since the same form can be saved again after a refusal and
    // insert_refused() reads the flag.
    stock_gone_ = false;
    // Stock is checked and taken in the same step.
    if (inserting && !steps::take_stock(FILEIVHW, rt::field(f_.MODEL).text())) {
        // Tells insert_refused(), which gets no table error in this case, to put the focus on the
        // model.
        stock_gone_ = true;
        later([this] {
            rt::beep();
            SHOW_ERROR(m_.ERROR2);
            rt::field(f_.MODEL).set("");
            window().display(m_.model);
        });
        return false;
    }
    // Read only after the stock step, as a copy of the fields. Later steps work from this copy and
    // not from the window.
    steps::Asset a = asset();
    {
        // The window opens only if update_customer calls back. The block around it closes the
        // window before the next group of steps shows its own.
        std::optional<services::Processing> auto_update;  // AUTO_UPDATE
        customer_ = steps::update_customer(a, [&] {
            auto_update.emplace(kProcessIcon, "Auto Update in Progress", "Server Customer Master Database");
        });
    }
    // The customer number in the copy may have been settled by the step above, so it goes back
    // into the record that is about to be written.
    if (f_.CUSTID) rt::field(*f_.CUSTID).set(std::int64_t{a.custid});
    // Neither this notice nor the next one stops the save; both are shown afterwards.
    if (customer_.refused) later(services::refuse_customer_number);
    if (customer_.no_department)
        later([e = customer_.no_department] {
            rt::message("Record Not Found in FILEDEPT" + std::to_string(e));
            rt::beep();
            rt::message("Department ID Not Found");
            rt::beep();
        });
    if (inserting) dict::stamp_audit(*m_.table, table().record());
    // Only a saved asset can have rows that carry its old values, so an insert skips this group
    // and goes straight to the registries.
    if (!inserting) {
        Progress p(m_.change);  // CHG_PROFILE
        if (!change_profile(a, p)) {
            RISAVEERROR();
            ri::warn(warn::ProcessWriteError, "Update", rt::table_error_file());
            return false;
        }
        if (m_.software) {
            p.step(m_.change.software);
            // These rows are found by name, not by id, so the name from opening is needed. An
            // asset opened as PC1 and saved as PC2 has its rows under PC1 changed to PC2.
            steps::rename_workstation_software(NAME_HLD, a.name);
        }
        if (m_.hub) {
            p.step(m_.change.hub);
            steps::update_hub_assignments(a);
        }
        if (f_.IPADDRESS) {
            p.step(m_.change.ip);
            // An address set to 0 means the asset gives up its registry row. The internal number
            // below follows the same rule.
            if (a.ipaddress == 0) steps::remove_ip_address(a.assetid);
        }
        p.step(m_.change.inasset);
        if (a.inasset == 0) steps::remove_internal_number(a.assetid);
    }
    // The first progress window went with its block, so the two groups do not show windows at the
    // same time.
    Progress p(m_.update);
    const std::string verb = inserting ? "Add " : "Change ";
    if (f_.IPADDRESS) {
        p.step(verb + m_.update.ip);
        steps::update_ip_address(a);
    }
    p.step(verb + m_.update.inasset);
    steps::update_internal_number(a);
    steps::update_customer_profile(a);
    steps::update_department_profile(a);
    return true;
}

// The server's or hub's own rows; false when one could not be written.
bool AssetForm::change_profile(const steps::Asset& a, Progress& p) {
    // The id finds the rows here, so unlike the workstation's software no old name is needed. With
    // && and the early return, names are changed only once the configuration rows were written.
    switch (m_.profile) {
    case Profile::none:
        return true;
    case Profile::server:
        return steps::update_server_profiles(a.assetid) && steps::rename_server_software(a.assetid, a.name);
    case Profile::hub:
        p.step(m_.change.profile);
        if (!steps::update_hub_profile(a.assetid)) return false;
        p.step(m_.change.hub);
        return steps::rename_hub_ports(a.assetid, a.name);
    }
    return true;
}

// The asset as the steps see it; a form without departments writes none.
steps::Asset AssetForm::asset() const {
    // The department is dropped from the copy alone; the record buffer keeps what it holds.
    steps::Asset a = steps::read_asset(*m_.table);
    if (!m_.dept) {
        a.deptid = 0;
        a.deptname.clear();
    }
    return a;
}

// The key must be a valid index into the table's keys; insert_refused() tests for a negative one
// first. Only the leading field of the key counts.
bool AssetForm::led_by_name_or_id(int key) const {
    const int first = m_.table->keys()[static_cast<std::size_t>(key)].components.front().field;
    return first == f_.NAME.index || first == f_.ASSETID.index;
}

// ADD_RECORD's refusals: the field of the repeated key blanked and focused;
// a model gone out of stock is blanked by its own message.
int AssetForm::insert_refused(int error, int key) {
    // Error 0 means that no table refused the record, so consistency() did. The returned number is
    // the control to focus.
    if (error == 0) return stock_gone_ ? m_.model : m_.name;
    rt::beep();
    SHOW_ERROR(m_.ERROR1);
    int control = m_.name;
    // The tests run from the most specific key to the general case. A key led by NAME, or a key of
    // -1, matches none of them and ends in the last branch, which blanks the name. A key led by
    // ASSETID gets there too, unless asset_key_blanks_name is false.
    if (key == m_.serial_key.index) {
        control = m_.serial;
        rt::field(f_.SERIALID).set("");
    } else if (m_.ip_key && key == m_.ip_key->index) {
        control = m_.ip;
        rt::field(*f_.IPADDRESS).set(0);
    } else if (!m_.asset_key_blanks_name && key >= 0 &&
               m_.table->keys()[static_cast<std::size_t>(key)].components.front().field == f_.ASSETID.index) {
        return control;
    } else if (key >= 0 && !led_by_name_or_id(key)) {
        // A key led by a field this window does not show (the company's,
        // the client id): the name is selected as it stands.
        return control;
    } else {
        rt::field(f_.NAME).set("");
    }
    // The branches that returned early changed no field, so only a blanked one has to be drawn
    // again.
    window().display(control);
    return control;
}

// customer_ was filled by consistency(). Writing it only now keeps a save that was rolled back out
// of the cache.
void AssetForm::after_commit() { steps::write_customer_cache(customer_); }

namespace {

// The server's or hub's own rows of a deleted asset.
bool purge_profile(const AssetMember& m, const steps::Asset& a, Progress& p) {
    // Counterpart of change_profile(), and like it stops at the first failure, leaving the
    // remaining rows to the rollback.
    switch (m.profile) {
    case Profile::none:
        return true;
    case Profile::server:
        return steps::purge_server_profiles(a.assetid) && steps::purge_server_software(a.assetid);
    case Profile::hub:
        p.step(m.purge.profile);
        if (!steps::purge_hub_profile(a.assetid)) return false;
        p.step(m.purge.hub);
        return steps::purge_hub_ports(a.assetid);
    }
    return true;
}

}  // namespace

// Passes later() on as the way to show a box, so that purge_asset itself needs no form.
bool AssetForm::purge() {
    return purge_asset(m_, [this](std::function<void()> box) { later(std::move(box)); });
}

// Works from the record buffer, so it must be called before another record is read into the
// asset's table. The first step that fails ends it.
bool purge_asset(const AssetMember& m, const std::function<void(std::function<void()>)>& told) {
    const steps::AssetFields& f = steps::asset_fields(*m.table);
    const steps::Asset a = steps::read_asset(*m.table);
    // The counter outlives the call. Without the reset, 3 rows counted in an earlier delete and 2
    // in this one would be reported as 5.
    steps::unowned_rows_left() = 0;
    // A table without this field gives an empty text; it is used only for members that have client
    // rows.
    const std::string wksid = f.WKSID ? rt::field(*f.WKSID).text() : std::string();
    auto failed = [] {
        RISAVEERROR();
        ri::warn(warn::ProcessWriteError, "Delete", rt::table_error_file());
        return false;
    };
    Progress p(m.purge);
    if (!purge_profile(m, a, p)) return failed();
    if (m.software) {
        p.step(m.purge.software);
        // Software rows hang on the asset's name, while the other steps here use its id.
        if (!steps::purge_workstation_software(a.name)) return failed();
    }
    if (m.hub) {
        p.step(m.purge.hub);
        if (!steps::purge_hub_assignments(a.assetid)) return failed();
    }
    if (f.IPADDRESS) {
        p.step(m.purge.ip);
        if (!steps::remove_ip_address(a.assetid)) return failed();
    }
    p.step(m.purge.inasset);
    if (!steps::remove_internal_number(a.assetid)) return failed();
    // The member's flag is tested first, so SYSNAME is looked at only for kinds that can have a
    // discovered client.
    if (m.client && steps::discovered(rt::field(f.SYSNAME).text())) {
        p.step(m.purge.client);
        if (!steps::purge_client(wksid)) return failed();
    }
    // The count is copied into the box, which is shown later, when the counter may already belong
    // to another delete.
    if (const std::int64_t left = steps::unowned_rows_left(); left > 0 && told)
        told([left] {
            rt::message("The asset had no asset id: its own record was deleted. Rows that name no asset, left as "
                        "they were: " + std::to_string(left) + ".",
                        "Delete Asset", rt::Icon::Information);
        });
    return true;
}

// Follows the same conditions as the steps of purge_asset. The internal number is removed for each
// kind, so its table is listed without a test.
std::vector<const rt::TableDecl*> purge_tables(const AssetMember& m) {
    std::vector<const rt::TableDecl*> t = {&FILEINAS};
    if (steps::asset_fields(*m.table).IPADDRESS) t.push_back(&FILEIPAD);
    if (m.hub) t.push_back(&FILEHBAS);
    if (m.software) t.push_back(&FILESWWK);
    return t;
}

namespace layout {

namespace def = rt::def;

// Takes the control by value and returns it, so these helpers can be wrapped around a definition
// inside d.add().
rt::ControlDef with_tip(rt::ControlDef c, const char* tip) {
    c.tip = tip;
    c.status_text = tip;
    return c;
}
rt::ControlDef with_message(rt::ControlDef c, const char* message) {
    c.status_text = message;
    return c;
}
rt::ControlDef icon_button(const char* tip, const char* icon, int x, int y) {
    return def::icon_button(icon, tip).place(x, y, 22, 16);
}

// Controls 1 to 16, the same in the windows that use it: the asset's identity on
// the left, what the inventory item gives below it.
void identity(rt::WindowDef& d, const rt::TableDecl& table, const char* name_prompt, const char* name_message) {
    // The order of the add() calls matters, as it gives the controls their numbers: the name is 4,
    // the model 6 and the serial 8. A control put in between would shift the later ones away from
    // the numbers the members declare.
    const steps::AssetFields& f = steps::asset_fields(table);
    const auto use = &ui::field_use;
    d.add(def::prompt("Asset:").place(8, 8));
    d.add(def::string("@n_9", use(f.ASSETID)).place(60, 8, 40, 10));
    d.add(def::prompt(name_prompt).place(8, 22));
    d.add(with_message(def::entry("@s20", use(f.NAME)).place(60, 22, 90, 10), name_message));
    d.add(def::prompt("Model:").place(8, 36));
    d.add(with_message(def::drop_list("", use(f.MODEL)).place(60, 36, 100, 10), "Product Model"));
    d.add(def::prompt("Serial:").place(8, 50));
    d.add(with_message(def::entry("@s15", use(f.SERIALID)).place(60, 50, 70, 10), "Serial Number"));
    d.add(def::prompt("Install:").place(8, 64));
    d.add(with_message(def::entry("@d1", use(f.ISDATE)).place(60, 64, 50, 10), "Installation Date"));
    d.add(def::prompt("Make:").place(8, 78));
    // Make, vendor and cost are shown but cannot be typed; UPD_MODEL fills them from the inventory
    // item.
    d.add(def::string("@s30", use(f.MAKE)).place(60, 78, 100, 10));
    d.add(def::prompt("Vendor:").place(8, 92));
    d.add(def::string("@s30", use(f.VNAME)).place(60, 92, 100, 10));
    d.add(def::prompt("Cost:").place(8, 106));
    d.add(def::string("@N$11.2B", use(f.COST)).place(60, 106, 50, 10));
}

// The right column's look-ups, each a prompt and its control at row `y`.
void internal_number(rt::WindowDef& d, const rt::TableDecl& table, int x, int y) {
    d.add(def::prompt("Internal #:").place(x, y));
    d.add(def::entry("@n_10b", ui::field_use(steps::asset_fields(table).INASSET)).place(x + 50, y, 50, 10));
}
// Only for tables that have an IPADDRESS field, since it is dereferenced without a test.
void ip_address(rt::WindowDef& d, const rt::TableDecl& table, int x, int y) {
    d.add(def::prompt("IP Address:").place(x, y));
    d.add(def::entry("@P<<#.<<#.<<#.<<#P", ui::field_use(*steps::asset_fields(table).IPADDRESS))
              .place(x + 50, y, 70, 10));
}

}  // namespace layout

// Repeats for as long as the person answers Retry. Another answer gives no id, and
// initial_values() then ends the insert.
std::optional<std::int32_t> FIND_ASSET() {
    for (;;) {
        if (const std::optional<std::int32_t> id = steps::next_number(STP.COUNTAST)) return id;
        if (STANDARDWARNING(warn::AutoIncrementError) != rt::button::Retry) return std::nullopt;
    }
}

bool AssetForm::CHK_FIELDS() {
    // The order decides which control is refused when several are empty, as the loop stops at the
    // first: name, model, count if there is one, then serial.
    std::vector<std::pair<rt::FieldRef, int>> required = {{f_.NAME, m_.name}, {f_.MODEL, m_.model}};
    if (m_.count_field) required.emplace_back(*m_.count_field, m_.count);
    required.emplace_back(f_.SERIALID, m_.serial);
    for (const auto& [field, control] : required) {
        const rt::Field v = rt::field(field);
        // The count is judged as a number: 0 is refused and 24 passes. Members without a count
        // leave m_.count at 0, which is no listed control's number, so their fields are tested for
        // blank.
        if (control == m_.count ? v.integer() != 0 : !v.blank()) continue;
        rt::beep();
        SHOW_ERROR(m_.ERROR1);
        return refuse_value(control, control == m_.model ? "choose a model: a Hardware Inventory item of this asset type"
                                                          : "a value is required");
    }
    return true;
}

// UPD_MODEL at entry: the item's make, vendor and cost; refused when none is
// in stock (taken only at Save). A model no item has any more changes
// nothing.
bool AssetForm::UPD_MODEL() {
    rt::Table& item = rt::table(FILEIVHW);
    // Cleared first, so the look-up goes by the model's name and nothing is left from the item
    // read before.
    item.clear();
    IHW->ITMNAME = rt::field(f_.MODEL).text();
    item.get(IHW_NM_KEY);
    if (rt::table_error() != 0) return true;
    // A quantity of 1 passes and stays 1, since nothing is taken here. Another station may take
    // that last item before Save, which is why consistency() tests the stock again.
    if (IHW->ITMQTY <= 0) {
        rt::beep();
        SHOW_ERROR(m_.ERROR2);
        rt::field(f_.MODEL).set("");
        window().display(m_.model);
        ui::say_refused(window(), m_.model, "none in stock: add to the item's quantity in Hardware Inventory");
        return false;
    }
    rt::field(f_.MAKE).set(IHW->MAKE.str());
    rt::field(f_.VNAME).set(IHW->VNAME.str());
    rt::field(f_.COST).set(static_cast<double>(IHW->ITMPRICE));
    // Only a model other than the last one accepted dates the asset again:
    // Save's pass keeps a date typed since.
    const std::string model = rt::field(f_.MODEL).text();
    if (m_.date_on_model && model != MODEL_HLD) rt::field(f_.ISDATE).set(std::int64_t{rt::today()});
    // Must follow the comparison above: set earlier, the two would be equal and the install date
    // would stay as it was.
    MODEL_HLD = model;
    window().display();
    return true;
}

// Only a customer other than the last one looked up brings its department:
// Save's pass keeps a department chosen since.
void AssetForm::FIND_DEPT() {
    // Goes from the customer's name to its record, and from that record's DNUM to the department.
    if (!f_.CUSTNAME) return;
    const std::string customer = rt::field(*f_.CUSTNAME).text();
    if (customer == CUST_HLD) return;
    // Held before the look-up, so a name that is not found is not looked up again until it
    // changes.
    CUST_HLD = customer;
    rt::Table& cdb = rt::table(FILECSDB);
    cdb.clear();
    CDB->CNAME = customer;
    cdb.get(CDB_NM_KEY);
    if (rt::table_error() != 0) return;
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CDB->DNUM;
    dep.get(DEP_DP_KEY);
    if (rt::table_error() != 0) return;
    rt::field(f_.DEPTNAME).set(DEP->DNAME.str());
    rt::field(f_.DEPTID).set(std::int64_t{DEP->DNUM});
    if (f_.CUSTID) rt::field(*f_.CUSTID).set(std::int64_t{CDB->CNUM});
    window().display();
}

void AssetForm::FIND_DNUM() {
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNAME = rt::field(f_.DEPTNAME).text();
    dep.get(DEP_NM_KEY);
    if (rt::table_error() != 0) return;
    // The name is taken from the record found, so the asset carries it as the department table
    // spells it.
    rt::field(f_.DEPTNAME).set(DEP->DNAME.str());
    rt::field(f_.DEPTID).set(std::int64_t{DEP->DNUM});
    window().display();
}

}  // namespace asset_forms
