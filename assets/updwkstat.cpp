// UPDWKSTAT: the canonical browse of the first kind over the workstations;
// Delete is for supervisors only.
#include "assets/workstations.h"

#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/ui/browse.h"

std::int32_t MDICONTROL_UPDWKSTAT = 0;

namespace {

using rt::Align;
namespace def = rt::def;

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILEWKST;
    b.columns = {
        {"WKSNAME", {"Name", "@s20", 80, Align::Left, 2}},
        {"MODEL", {"Model", "@s40", 65, Align::Left, 2}},
        {"ASSETID", {"Asset ID", "@n_6b", 33, Align::Right, 2, Align::Center}},
        {"SERIALID", {"Serial ID", "@s15", 64, Align::Left, 2}},
        {"IPADDRESS", {"IP Address", "@P<<#.<<#.<<#.<<#P", 58, Align::Center, 0, Align::Center}},
        {"CUSTNAME", {"Customer", "@s40", 81, Align::Left, 1}},
        {"DEPTNAME", {"Department", "@s40", 160, Align::Left, 1}},
    };
    b.sorts = {
        {WKS_NM_KEY, "WKSNAME", ui::Stops::Built, {}, {}},              // "Name"
        {WKS_AS_KEY, "ASSETID", ui::Stops::Built, {}, {}},              // "Asset ID"
        {WKS_IP_KEY, "IPADDRESS", ui::Stops::Built, {}, {}},            // "IP Address"
        {WKS_ID_KEY, "SERIALID", ui::Stops::Built, {"MODEL"}, {}},      // "Serial ID"
        {WKS_AS_KEY, "ASSETID", ui::Stops::Built, {}, {}},              // no tab of the list
    };

    rt::WindowDef& d = b.window;
    d.title = "Update Workstation Assets";
    d.at = rt::Rect{4, 4, 358, 188};
    d.icon = "VLMWKST.ICO";
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = "Assets Management";
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    d.add(list);                                                     // 1
    d.add(def::button("&Insert").place(197, 148, 45, 14));           // 2
    auto change = def::button("&Change").place(245, 148, 45, 14);
    change.default_button = true;
    d.add(change);                                                   // 3
    d.add(def::button("&Delete").place(293, 148, 45, 14));           // 4
    d.add(def::sheet().place(4, 4, 350, 162));                       // 5
    d.add(def::tab("Name", 5));                                      // 6
    d.add(def::tab("Asset ID", 5));                                  // 7
    d.add(def::tab("IP Address", 5));                                // 8
    d.add(def::tab("Serial ID", 5));                                 // 9
    d.add(def::button("Close").place(245, 170, 45, 14));             // 10
    d.add(def::button("Help").place(293, 170, 45, 14));              // 11
    b.controls = {.list = 1, .insert = 2, .change = 3, .del = 4, .select = 0, .sheet = 5, .close = 10, .help = 11};
    b.open_counter = &MDICONTROL_UPDWKSTAT;
    b.rights_on_delete = true;
    b.tables = {&FILEUSER};
    b.form = FORMWKST;
    return b;
}

class WorkstationBrowse final : public ui::Browse {
public:
    WorkstationBrowse() : Browse(declaration()) {}

protected:
    // A typed digit d finds the first address whose first part is at least d.
    double locator_number(char typed) const override {
        if (SORTORDER == 3) return typed >= '0' && typed <= '9' ? (typed - '0') * 1e9 : 0;
        return Browse::locator_number(typed);
    }
};

}  // namespace

void UPDWKSTAT() { WorkstationBrowse().run(); }
