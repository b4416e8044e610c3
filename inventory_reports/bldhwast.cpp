// BLDHWAST and BLDSWAST: the hardware and software asset summaries, one row
// per model name or title (matched without regard to case or trailing
// blanks) with the number of assets that bear it; make, price, vendor and
// kind come from the first asset met. An earlier summary is refreshed only
// when the person says so. The new summary replaces the old in one
// transaction of the workstation database, so a build that fails leaves
// the old one whole.
#include <string>
#include <unordered_map>
#include <vector>

#include "inventory_reports/builders.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"

namespace {

namespace def = rt::def;

constexpr const char* kIcon = "VLMHARDW.ICO";

struct Source {
    const char* step;
    rt::FieldRef name, make, cost, vendor;  // of one table
    const char* kind;
};

struct Summary {
    const rt::TableDecl* table;
    const char* title;
    const char* found;
    std::vector<Source> sources;
};

const Summary& hardware() {
    static const Summary s{&FILETMHW,
                           "Hardware Assets Summary",
                           "Previous Hardware Summary Found",
                           {{"Calculate Server Totals", SVR.MODEL, SVR.MAKE, SVR.COST, SVR.VNAME, "Server"},
                            {"Calculate Hub Totals", HUB.MODEL, HUB.MAKE, HUB.COST, HUB.VNAME, "Network Hub"},
                            {"Calculate Workstation Totals", WKS.MODEL, WKS.MAKE, WKS.COST, WKS.VNAME, "Workstation"},
                            {"Calculate Monitors Totals", MTR.MODEL, MTR.MAKE, MTR.COST, MTR.VNAME, "Monitor"},
                            {"Calculate Modems Totals", MOD.MODEL, MOD.MAKE, MOD.COST, MOD.VNAME, "Modem"},
                            {"Calculate Printers Totals", PRT.MODEL, PRT.MAKE, PRT.COST, PRT.VNAME, "Printer"},
                            {"Calculate Device Totals", DEV.MODEL, DEV.MAKE, DEV.COST, DEV.VNAME, "Device"}}};
    return s;
}

const Summary& software() {
    static const Summary s{
        &FILETMSW,
        "Software Assets Summary",
        "Previous Software Summary Found",
        {{"Calculate Server Totals", SNT.SWNTNAME, SNT.MAKE, SNT.COST, SNT.VNAME, "Server"},
         {"Calculate Workstation Totals", SWK.SWWKNAME, SWK.MAKE, SWK.COST, SWK.VNAME, "Workstation"}}};
    return s;
}

// The software summary has the hardware summary's fields.
rt::Field field(const Summary& s, const rt::FieldRef& hw) { return rt::field(rt::FieldRef{s.table, hw.index}); }

// CONFIRMATION: 1 Yes, 2 No, 0 the window closed otherwise.
int CONFIRMATION(const Summary& s) {
    std::string line3 = s.found, line4 = "Do You Want to Refresh this Summary",
                line5 = "Press Yes to Refresh or No to Cancel";
    rt::WindowDef w;
    w.title = "Process Confirmation";
    w.at = rt::Rect{0, 0, 200, 60};
    w.icon = kIcon;
    w.flags = rt::Centered;
    w.add(def::string("@s40", line3).place(8, 6, 184, 10));
    w.add(def::string("@s40", line4).place(8, 16, 184, 10));
    w.add(def::string("@s40", line5).place(8, 26, 184, 10));
    auto yes = def::button("&Yes").place(50, 42, 45, 14);
    yes.default_button = true;
    const int yes_n = w.add(yes);
    const int no_n = w.add(def::button("&No").place(105, 42, 45, 14));
    rt::Window win(std::move(w));
    int answer = 0;
    win.open();
    while (win.accept()) {
        if (win.event() == rt::Event::OpenWindow) win.select(yes_n);
        if (win.event() != rt::Event::Accepted) continue;
        if (win.field() == yes_n) answer = 1;
        else if (win.field() == no_n) answer = 2;
        else continue;
        win.post(rt::Event::CloseWindow);
    }
    win.close();
    return answer;
}

struct Row {
    std::string name, make, vendor;
    double price = 0;
    const char* kind = "";
    std::int32_t count = 0;
};

// What stopped a build: the table and the layer's error there.
struct Failed {
    std::string table;
    int code = 0;
    std::string text;
};

Failed failed_on(const rt::TableDecl& t) { return {std::string(t.label()), rt::table_error(), rt::table_error_text()}; }

// BLD_TOTAL1's grouping, read whole before anything is written: each source
// in its order, each in file order.
bool BLD_TOTAL1(const Summary& s, services::Processing& p, std::vector<Row>& rows, Failed& failed) {
    std::unordered_map<std::string, std::size_t> by_name;
    for (const Source& src : s.sources) {
        p.lower(src.step);
        rt::Table& t = rt::table(*src.name.table);
        std::vector<std::string> fields;
        for (const rt::FieldRef& f : {src.name, src.make, src.cost, src.vendor}) fields.emplace_back(f.decl().name);
        rt::View v(t, std::move(fields), t.order(), {});
        v.open();
        v.set();
        const rt::Field name = rt::field(src.name), make = rt::field(src.make), cost = rt::field(src.cost),
                        vendor = rt::field(src.vendor);
        for (v.next(); rt::table_error() == 0; v.next()) {
            const std::string n = name.text();
            // A blank name is in no key: each such asset is a row of its own.
            if (!n.empty()) {
                auto [at, added] = by_name.try_emplace(rt::fold(n), rows.size());
                if (!added) {
                    ++rows[at->second].count;
                    continue;
                }
            }
            rows.push_back({n, make.text(), vendor.text(), cost.real(), src.kind, 1});
        }
        if (rt::table_error() != rt::code::end_of_records) {
            failed = failed_on(*src.name.table);
            return false;
        }
    }
    return true;
}

// BUILD_DATA: the totals, then the summary replaced whole.
void BUILD_DATA(const Summary& s) {
    services::Processing p(kIcon, s.title);
    std::vector<Row> rows;
    Failed failed;
    bool built = BLD_TOTAL1(s, p, rows, failed);
    if (built) {
        rt::Table& t = rt::table(*s.table);
        const rt::TableDecl& d = *s.table;
        const rt::Field name = field(s, THI.ITMNAME), make = field(s, THI.MAKE), price = field(s, THI.ITMPRICE),
                        vendor = field(s, THI.VNAME), kind = field(s, THI.ATNAME), count = field(s, THI.ASGNQTY);
        rt::Transaction tx({&t});
        built = static_cast<bool>(tx);
        if (built) {
            t.empty();
            built = rt::table_error() == 0;
        }
        for (const Row& r : rows) {
            if (!built) break;
            t.clear();
            name.set(r.name);
            make.set(r.make);
            price.set(r.price);
            vendor.set(r.vendor);
            kind.set(r.kind);
            count.set(static_cast<std::int64_t>(r.count));
            t.add();
            built = rt::table_error() == 0;
        }
        if (built) built = tx.commit();
        if (!built) failed = failed_on(d);
    }
    if (!built)
        rt::message("Error with " + failed.table + ": " + failed.text + " (" + std::to_string(failed.code) + ")", {},
                    rt::Icon::Exclamation);
}

void build(const Summary& s) {
    services::TableUses uses{s.table, &FILESTUP};
    for (const Source& src : s.sources) uses.take(*src.name.table);
    rt::Table& t = rt::table(*s.table);
    t.clear();
    t.set();
    t.next();
    // A first row with a blank name is no summary.
    const bool earlier = rt::table_error() == 0 && !field(s, THI.ITMNAME).blank();
    if (!earlier) {
        BUILD_DATA(s);
        return;
    }
    switch (CONFIRMATION(s)) {
    case 1: BUILD_DATA(s); break;
    case 2: rt::beep(); break;
    default: break;
    }
}

}  // namespace

void BLDHWAST() { build(hardware()); }
void BLDSWAST() { build(software()); }
