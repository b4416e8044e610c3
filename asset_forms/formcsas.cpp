// FORMCSAS and FORMDPAS: one profile pattern on the form engine. The
// profile finds its row by the number the caller handed over, counts the
// assets of that number at opening, on every refresh and after every list,
// and stores the counts on its row. Each window keeps its own number and
// counters, and its lists filter on its own row.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "asset_forms/asset_profiles.h"
#include "asset_forms/choices.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;
using asset_forms::ProfileOf;
using asset_forms::ViewKind;

// The counted tables, in counting order: the field that ties an asset to
// the customer and to the department, and the count field of each profile.
struct Counted {
    rt::FieldRef custid, deptid;
    rt::FieldRef cas, das;
};
const std::array<Counted, 5> kCounted = {{
    {WKS.CUSTID, WKS.DEPTID, CAS.COUNTWKS, DAS.COUNTWKS},
    {MTR.CUSTID, MTR.DEPTID, CAS.COUNTMTR, DAS.COUNTMTR},
    {PRT.CUSTID, PRT.DEPTID, CAS.COUNTPRT, DAS.COUNTPRT},
    {MOD.CUSTID, MOD.DEPTID, CAS.COUNTMOD, DAS.COUNTMOD},
    {DEV.CUSTID, DEV.DEPTID, CAS.COUNTDEV, DAS.COUNTDEV},
}};

// The assets whose number field holds `number`, counted by the database in
// the field's index, held at the most a count field holds.
std::int16_t count(const rt::FieldRef& field, std::int32_t number) {
    rt::Table& t = rt::table(*field.table);
    rt::View v(t, t.order(), {}, rt::where::eq(t.field(field), std::int64_t{number}));
    const std::int64_t n = v.count();
    if (rt::table_error() != 0) return 0;
    return static_cast<std::int16_t>(std::min<std::int64_t>(n, 32767));
}

// The controls of the two windows the form refers to.
struct Controls {
    int wks, mtr, prt, mod, dev;  // the list buttons
    int ok, cancel, first;
};

rt::ControlDef list_button(const char* icon, const char* tip, const char* status, int x, int y) {
    return def::icon_button(icon, tip, status).place(x, y, 22, 20);
}

rt::ControlDef count_entry(const rt::FieldRef& f, const char* status, int x, int y) {
    auto c = def::entry("@n_6", ui::field_use(f)).place(x, y, 40, 10);
    c.status_text = status;
    return c;
}

using Look = asset_forms::ProfileLook;

rt::fonts::Font font_of(const Look& l) { return {l.face, 8}; }

rt::ControlDef rule(const Look& l, int y) {
    return (l.panels ? def::panel() : def::line()).place(4, y, 345, l.panels ? 2 : 0);
}

enum CustomerControl : int {
    kCusWks = 6,
    kCusMtr = 8,
    kCusMod = 10,
    kCusPrt = 12,
    kCusDev = 14,
    kCusOk = 17,
    kCusCancel = 18
};
constexpr Controls kCustomer{kCusWks, kCusMtr, kCusPrt, kCusMod, kCusDev, kCusOk, kCusCancel, kCusWks};

void customer_window(rt::WindowDef& d, const Look& l) {
    d.title = "Customer Assets Profiles";
    auto prompt = [&l](const char* text, int x, int y) {
        auto p = def::prompt(text).place(x, y);
        if (l.bold) p.font = rt::fonts::Font{l.face, 8, true};
        return p;
    };
    d.add(prompt("Customer:", 8, 6));
    d.add(def::string("@s30", ui::field_use(CAS.CNAME)).place(52, 6, 128, 10));
    d.add(prompt("Department:", 184, 6));
    d.add(def::string("@s30", ui::field_use(CAS.DNAME)).place(234, 6, 112, 10));
    d.add(rule(l, 20));
    rt::add(d, kCusWks, list_button("VLMWKST.ICO", "Workstations", "Update System Workstations", 8, 26));
    d.add(count_entry(CAS.COUNTWKS, "Workstation Count", 34, 31));
    rt::add(d, kCusMtr, list_button("VLMMONTR.ICO", "Monitors", "Monitors", 120, 26));
    d.add(count_entry(CAS.COUNTMTR, "", 146, 31));
    rt::add(d, kCusMod, list_button("VLMMODEM.ICO", "Modems", "Update System Modems", 232, 26));
    d.add(count_entry(CAS.COUNTMOD, "Modem Count", 258, 31));
    auto printers = list_button(l.printer_icon, "Printers", "Update System Printers", 8, 54);
    printers.text = l.printer_text;
    if (*l.printer_text) printers.at->w = 60;
    rt::add(d, kCusPrt, printers);
    d.add(count_entry(CAS.COUNTPRT, "Printer Count", *l.printer_text ? 72 : 34, 59));
    rt::add(d, kCusDev, list_button("VLMDEVIC.ICO", "Devices", "Update Peripheral Devices", 120, 54));
    d.add(count_entry(CAS.COUNTDEV, "Devices Count", 146, 59));
    d.add(rule(l, 84));
}

enum DepartmentControl : int {
    kDepWks = 5,
    kDepMtr = 7,
    kDepMod = 8,
    kDepPrt = 10,
    kDepDev = 12,
    kDepOk = 15,
    kDepCancel = 16
};
constexpr Controls kDepartment{kDepWks, kDepMtr, kDepPrt, kDepMod, kDepDev, kDepOk, kDepCancel, kDepWks};

void department_window(rt::WindowDef& d, const Look& l) {
    d.title = "Department Assets Profiles";
    d.add(def::string("Department").place(8, 6, 60, 10));
    d.add(def::string("@s30", ui::field_use(DAS.DNAME)).place(72, 6, 160, 10));
    d.add(rule(l, 20));
    d.add(count_entry(DAS.COUNTMTR, "", 146, 31));
    rt::add(d, kDepWks, list_button("VLMWKST.ICO", "Workstations", "Update System Workstations", 8, 26));
    d.add(count_entry(DAS.COUNTWKS, "Workstation Count", 34, 31));
    rt::add(d, kDepMtr, list_button("VLMMONTR.ICO", "Monitors", "Monitors", 120, 26));
    rt::add(d, kDepMod, list_button("VLMMODEM.ICO", "Modems", "Update System Modems", 232, 26));
    d.add(count_entry(DAS.COUNTMOD, "Modem Count", 258, 31));
    rt::add(d, kDepPrt, list_button(l.printer_icon, "Printers", "Update System Printers", 8, 54));
    d.add(count_entry(DAS.COUNTPRT, "Printer Count", 34, 59));
    rt::add(d, kDepDev, list_button("VLMDEVIC.ICO", "Devices", "Update System Peripheral Devices", 120, 54));
    d.add(count_entry(DAS.COUNTDEV, "Devices Count", 146, 59));
    d.add(rule(l, 84));
}

ui::FormDecl declaration(ProfileOf of, const asset_forms::Choices& choices) {
    const bool customer = of == ProfileOf::Customer;
    const Look& l = of == ProfileOf::Customer ? choices.customer_profile : choices.department_profile;
    const Controls& c = customer ? kCustomer : kDepartment;
    ui::FormDecl f;
    f.table = customer ? &FILECSAS : &FILEDPAS;
    f.also = {&FILEDEVC, &FILEMNTR, &FILEMODM, &FILEPRTR, &FILEWKST};
    if (customer) f.also.insert(f.also.begin() + 1, &FILEHBAS);
    f.insert = false;
    f.del = false;
    f.ok = c.ok;
    f.cancel = c.cancel;
    f.first = c.first;
    rt::WindowDef& d = f.window;
    d.at = rt::Rect{20, 20, 353, 134};
    d.font = font_of(l);
    d.icon = l.window_icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    if (customer) customer_window(d, l);
    else department_window(d, l);
    // OK is reached only through Yes to the closing question.
    auto ok = def::button("OK").place(240, 96, 45, 14);
    ok.disabled = true;
    ok.default_button = !customer;
    d.add(ok);
    auto exit = def::button("").place(300, 92, 25, 20);
    exit.icon = "VLMCLOSE.ICO";
    exit.tip = exit.status_text = "Exit";
    d.add(exit);
    auto list = [of, &choices](ViewKind kind) {
        return [of, &choices, kind] { asset_forms::run_profile_list(kind, of, choices); };
    };
    f.children = {{c.wks, list(ViewKind::Workstation)},
                  {c.mtr, list(ViewKind::Monitor)},
                  {c.mod, list(ViewKind::Modem)},
                  {c.prt, list(ViewKind::Printer)},
                  {c.dev, list(ViewKind::Device)}};
    return f;
}

class AssetProfile final : public ui::Form {
public:
    AssetProfile(ProfileOf of, const asset_forms::Choices& c) : ui::Form(declaration(of, c)), of_(of) {}

private:
    bool customer() const { return of_ == ProfileOf::Customer; }
    rt::FieldRef number_field() const { return customer() ? CAS.CNUM : DAS.DNUM; }
    rt::Key key() const { return customer() ? CAS_CN_KEY : DAS_DN_KEY; }

    // The row of the number handed over, counted and stored before the
    // snapshot when it is there.
    void before_snapshot() override {
        number_ = customer() ? CUSTNUM : DEPTNUM;  // widened with its sign
        rt::Table& t = table();
        t.clear();
        rt::field(number_field()).set(std::int64_t{number_});
        t.get(key());
        found_ = rt::table_error() == 0;
        if (!found_) {
            t.clear();
            rt::field(number_field()).set(std::int64_t{number_});
            return;
        }
        LOCALREQUEST = request::Change;
        ASSET_PROFILE(true);
    }

    // The header shows the caller's names and numbers, whatever the row holds.
    void after_open() override {
        if (customer()) {
            CAS->CNAME = CUSTNAME;
            CAS->CNUM = CUSTNUM;
            CAS->DNAME = DEPTNAME;
            CAS->DNUM = DEPTNUM;
        }
        window().display();
    }

    void refresh() override { ASSET_PROFILE(false); }

    // The completed event saves only while the request is a change.
    bool before_save() override { return LOCALREQUEST == request::Change; }

    // `as_stored`: the record is the row as stored, read just before the
    // counts with no wait between.
    void ASSET_PROFILE(bool as_stored) {
        std::array<std::int16_t*, 5> holds = {&WKSNHOLD, &MTRNHOLD, &PRTNHOLD, &MODNHOLD, &DEVNHOLD};
        for (std::size_t i = 0; i < kCounted.size(); ++i)
            *holds[i] = count(customer() ? kCounted[i].custid : kCounted[i].deptid, number_);
        const bool held = as_stored && holds_counts();
        put_counts();
        if (found_) store(held);
        if (WINDOWOPENED) window().display();
    }

    rt::Field count_field(std::size_t i) const { return rt::field(customer() ? kCounted[i].cas : kCounted[i].das); }
    bool holds_counts() const {
        const std::array<std::int16_t, 5> counts = {WKSNHOLD, MTRNHOLD, PRTNHOLD, MODNHOLD, DEVNHOLD};
        for (std::size_t i = 0; i < kCounted.size(); ++i)
            if (count_field(i).integer() != counts[i]) return false;
        return true;
    }
    void put_counts() const {
        const std::array<std::int16_t, 5> counts = {WKSNHOLD, MTRNHOLD, PRTNHOLD, MODNHOLD, DEVNHOLD};
        for (std::size_t i = 0; i < kCounted.size(); ++i) count_field(i).set(std::int64_t{counts[i]});
    }
    // The row as stored into the record; false when it is not there.
    bool read_row() {
        rt::Table& t = table();
        t.clear();
        rt::field(number_field()).set(std::int64_t{number_});
        t.get(key());
        return rt::table_error() == 0;
    }

    // The counts written onto the row as stored, in one short transaction;
    // the window's record, as shown, is what was read at that write. Counts
    // the row holds already (`held`: the record as stored showed them) are
    // not written again: the version would rise under another station's
    // open window, and no write has to wait for another station's.
    void store(bool held) {
        rt::Table& t = table();
        const std::string shown(t.record(), static_cast<std::size_t>(t.record_length()));
        std::int32_t failure = 0;
        if (!held && !(read_row() && holds_counts())) {
            rt::Transaction tx({&t});
            if (!tx) {
                failure = warn::TransactionFraming;
            } else {
                // Read again inside the write: what another station wrote
                // since stays.
                if (read_row() && !holds_counts()) {
                    put_counts();
                    t.put();
                }
                if (rt::table_error() != 0 || !tx.commit()) failure = warn::UpdateError;
            }
            if (failure) RISAVEERROR();
        }
        std::memcpy(t.record(), shown.data(), shown.size());
        if (!failure) {
            told_ = false;
            return;
        }
        // Told once, after the roll-back, until a write goes through; the
        // counts stay shown and the next refresh tries again.
        if (told_) return;
        told_ = true;
        const std::string label(t.decl().label());
        if (failure == warn::TransactionFraming) ri::warn(failure, "Update", label);
        else ri::warn(failure, label);
    }

    ProfileOf of_;
    std::int32_t number_ = 0;
    bool found_ = false;
    bool told_ = false;
    // ASSET_PROFILE's counters, this window's own.
    std::int16_t WKSNHOLD = 0, MTRNHOLD = 0, PRTNHOLD = 0, MODNHOLD = 0, DEVNHOLD = 0;
};

}  // namespace

namespace asset_forms {

void run_asset_profile(ProfileOf of, const asset_forms::Choices& choices) { AssetProfile(of, choices).run(); }

}  // namespace asset_forms

void FORMCSAS() { asset_forms::run_asset_profile(ProfileOf::Customer, asset_forms::kPlain); }
void FORMDPAS() { asset_forms::run_asset_profile(ProfileOf::Department, asset_forms::kPlain); }
