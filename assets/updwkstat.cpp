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

    ui::register_window(b, {.title = "Update Workstation Assets",
                            .icon = "VLMWKST.ICO",
                            .help_keyword = "Assets Management",
                            .tabs = {"Name", "Asset ID", "IP Address", "Serial ID"},
                            .help_button = true});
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
