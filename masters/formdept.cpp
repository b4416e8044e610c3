// FORMDEPT: one department shown (in this program every entry read-only),
// changed with its cascade change, or deleted with its cascade purge. A
// change writes the cascade and the department in one transaction; a purge
// runs step by step and deletes the department last, so that an interrupted
// purge is done again from the department still there.
#include <cstring>
#include <string>

#include "masters/upddepts.h"
#include "masters/master_steps.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace departments {

namespace {

namespace def = rt::def;

constexpr const char* kIcon = "VLMDEPT.ICO";
constexpr int kHighestDepartment = 32767;

// Started on new threads from the buttons.
const services::ByName kCustomerList{"UPDCUSTM", "Customer Master"};
const services::ByName kAssetProfile{"FORMDPAS", "Department Assets Profile"};

// The assets, calls, tickets, requests and software rows keep the number in
// 16 bits.
void refuse_department_number() {
    rt::message("The department cannot be added: department numbers go no higher than 32767.",
                "Department Number Error", rt::Icon::Exclamation);
}

ui::FormDecl declaration(const FormOptions& o) {
    ui::FormDecl f;
    f.table = &FILEDEPT;
    f.also = o.also;
    f.also.push_back(&FILECSDB);
    f.window = o.window;
    f.ok = o.ok;
    f.cancel = o.cancel;
    f.first = o.first;
    f.keys = {{DEP_DP_KEY, "ID Number Key"}, {DEP_NM_KEY, "Name Key"}};
    f.numbering = ui::Numbering{.key = DEP_DP_KEY,
                                .field = DEP.DNUM,
                                .older = true,
                                .most = kHighestDepartment,
                                .refused = refuse_department_number};
    f.closing = ui::Closing::CancelPrompt;
    f.compare = false;
    f.retry_after_changed = true;
    f.view = o.view;
    // Both start on threads of their own, which read the holds when they open.
    f.children = {
        {.button = o.customers,
         .procedure = kCustomerList,
         .new_thread = true,
         .refused_on_insert = true,
         .before =
             [] {
                 rt::table(FILECSDB).clear();
                 CDB->DNUM = DEP->DNUM;
                 DEPTHOLD = static_cast<std::int16_t>(DEP->DNUM);
                 return true;
             },
         .reset =
             [] {
                 rt::table(FILECSDB).clear();
                 CDB->DNUM = DEP->DNUM;
                 DEPTHOLD = static_cast<std::int16_t>(DEP->DNUM);
             }},
        {.button = o.assets,
         .procedure = kAssetProfile,
         .new_thread = true,
         .refused_on_insert = true,
         .before =
             [] {
                 DEPTNAME = DEP->DNAME;
                 DEPTNUM = static_cast<std::int16_t>(DEP->DNUM);
                 return true;
             },
         .reset =
             [] {
                 DEPTNAME = "";
                 DEPTNUM = 0;
             }},
    };
    return f;
}

class DepartmentForm final : public ui::Form {
public:
    explicit DepartmentForm(const FormOptions& options) : ui::Form(declaration(options)), options_(options) {}

    std::uint8_t ER_FLAG1 = 0;  // writing a new department failed

protected:
    bool initial_values() override {
        if (options_.prime) options_.prime();
        return true;
    }

    bool before_pass() override {
        if (LOCALREQUEST != request::Insert) return true;
        if (DEP->DNAME.blank()) {
            rt::beep(150, 16);
            return refuse_value(options_.name, "a department needs a name");
        }
        dict::stamp_audit(FILEDEPT, table().record());  // POST_MODIFY
        return true;
    }

    // An insert that this program does not save: its completion does nothing
    // and the numbered record goes when the form is left.
    bool event() override {
        return window().event() == rt::Event::Completed && LOCALREQUEST == request::Insert &&
               !options_.saves_inserts;
    }

    // CHANGE_FILES: inside the save's transaction, only for a changed record.
    bool consistency() override {
        cascade_.forget();
        if (LOCALREQUEST != request::Change || !changed()) return true;
        dict::stamp_audit(FILEDEPT, table().record());  // POST_MODIFY
        FILEDEPT_Record before;
        std::memcpy(&before, SAV_RECORD.data(), sizeof before);
        std::function<void()> tell;
        if (cascade_.shared(options_.change(*DEP, before), tell)) return true;
        if (tell) later(tell);
        return false;
    }

    bool before_save() override {
        ER_FLAG1 = 0;
        return true;
    }

    int insert_refused(int error, int key) override {
        ER_FLAG1 = 1;
        return ui::Form::insert_refused(error, key);
    }

    // The workstation's own tables, once the shared ones are written.
    void after_commit() override { cascade_.local(); }

    void delete_record() override { LOCALRESPONSE = masters::purge_and_delete(FILEDEPT, options_.purge(*DEP), kIcon); }

private:
    const FormOptions& options_;
    masters::ChangeCascade cascade_{kIcon};
};

}  // namespace

FormOptions asset_form(bool editable) {
    FormOptions o;
    o.view = !editable;
    rt::WindowDef& d = o.window;
    d.title = "Update System Department Master";
    d.at = rt::Rect{10, 10, 262, 192};
    d.icon = kIcon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto icon_button = [](const char* icon, const char* tip, int x) {
        return def::icon_button(icon, tip).place(x, 170, 22, 16);
    };
    auto save = icon_button("VLMSAVE.ICO", "Save", 208);
    save.default_button = true;
    d.add(save);
    d.add(icon_button("VLMCLOSE.ICO", "Exit", 232));
    d.add(icon_button("VLMCUSTM.ICO", "Customers", 8));
    d.add(icon_button("VLMASSET.ICO", "Assets", 32));
    auto entry = [&](const char* picture, rt::FieldRef field, int x, int y, int w) {
        auto e = def::entry(picture, use(field)).place(x, y, w, 10);
        e.readonly = !editable;
        return e;
    };
    const char* kPhone = "@P(###)###-####P";
    d.add(entry("@s40", DEP.DNAME, 70, 8, 180));
    d.add(def::prompt("Name:").place(8, 8));
    d.add(entry("@s20", DEP.DADDR1, 70, 22, 90));
    d.add(def::prompt("Address:").place(8, 22));
    d.add(entry("@s20", DEP.DADDR2, 70, 36, 90));
    d.add(def::prompt("Address:").place(8, 36));
    d.add(entry("@s30", DEP.DCITY, 70, 50, 120));
    d.add(def::prompt("City:").place(8, 50));
    d.add(entry("@s2", DEP.DSTATE, 70, 64, 16));
    d.add(def::prompt("State:").place(8, 64));
    d.add(entry("@P#####-####P", DEP.DZIP, 150, 64, 50));
    d.add(def::prompt("Zip Code:").place(100, 64));
    d.add(entry(kPhone, DEP.DPHONE, 70, 78, 60));
    d.add(def::prompt("Phone:").place(8, 78));
    d.add(entry("@n_6b", DEP.EDATE, 150, 78, 30));  // the extension
    d.add(def::prompt("Ext:").place(136, 78));
    d.add(entry(kPhone, DEP.DFAX, 70, 92, 60));
    d.add(def::prompt("Fax:").place(8, 92));
    d.add(entry("@s25", DEP.DCONTACT, 70, 106, 110));
    d.add(def::prompt("Contact:").place(8, 106));
    d.add(entry("@n_10", DEP.DACCTNUM, 70, 120, 50));
    d.add(def::prompt("Internal Account:").place(8, 120));
    const int group = d.add(def::group("Last Modification").place(8, 134, 246, 30));
    d.add(def::string("@d1", use(DEP.USRDATE)).place(40, 146, 44, 10).inside(group));
    d.add(def::prompt("Date:").place(14, 146).inside(group));
    d.add(def::string("@T3", use(DEP.USRTIME)).place(112, 146, 40, 10).inside(group));
    d.add(def::prompt("Time:").place(90, 146).inside(group));
    d.add(def::string("@s8", use(DEP.USRID)).place(206, 146, 40, 10).inside(group));
    d.add(def::prompt("Modified By:").place(160, 146).inside(group));
    d.add(def::line().place(8, 166, 246, 1));
    return o;
}

void run_form(const FormOptions& options) { DepartmentForm(options).run(); }

}  // namespace departments

// The window binds the running thread's record buffer: declared per call.
void FORMDEPT() { departments::run_form(departments::asset_form()); }
