// UPDHBDEV: what is plugged into a hub, port by port. Delete removes the
// selected device's assignment through the assignment form's delete mode;
// the list keeps the hub it was called for.
#include <string>

#include "asset_forms/systems.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using rt::Align;

enum Control : int { kList = 1, kDelete = 2, kSelect = 3, kClose = 4 };

// The assignment list's kind of a device as the port rows name it.
std::uint8_t kind_of(const std::string& devtype) {
    if (devtype == "Workstation") return 3;
    if (devtype == "Printer") return 4;
    if (devtype == "Modem") return 5;
    if (devtype == "Device") return 6;
    return 0;
}

ui::BrowseDecl declaration(std::int32_t hub, const systems::HubPortOptions& o) {
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.columns = {
        {HBA.HUBPORT, {"Port", "@n3", 21, Align::Center, 0, Align::Center}},
        {HBA.DEVNAME, {"Name", "@s20", 80, Align::Left, 2}},
        {HBA.DEVTYPE, {"Type", "@s20", 80, Align::Left, 2}},
    };
    b.also_queued = {HBA.HUBID, HBA.ASSETID, HBA.SYSID};
    b.sorts = {
        {.key = HBA_HB_KEY, .locator = HBA.HUBID, .range = {HBA.HUBID, [hub] { return std::to_string(hub); }, {}}}};
    b.second_kind = true;
    b.tables = {&FILEPHUB, &FILESYSM};
    b.open_counter = "UPDHBDEV";

    rt::WindowDef& d = b.window;
    d.title = "Hub Port Assignments";
    d.icon = "VLMPORTS.ICO";
    d.at = rt::Rect{10, 10, 214, 140};
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 8, 198, 100);
    list.status_text = "Browsing System Profiles";
    rt::add(d, kList, list);
    auto del = def::button("&Delete").place(106, 116, 45, 14);
    del.hidden = !o.delete_shown;
    rt::add(d, kDelete, del);
    rt::add(d, kSelect, def::button("&Select").place(106, 116, 45, 14));
    rt::add(d, kClose, def::button("Close").place(161, 116, 45, 14));
    b.controls = {.list = kList, .del = kDelete, .select = kSelect, .close = kClose};
    // FIND_SYSID: the selected row itself, read again by the list, is the
    // assignment to remove.
    b.form = [] {
        if (GLOBALREQUEST != request::Delete) return;
        SYSNHOLD = HBA->SYSID;
        FORMSYS2(HBA->ASSETID, kind_of(HBA->DEVTYPE.str()), HBA->SYSID);
    };
    return b;
}

}  // namespace

namespace systems {
void hub_port_list(const HubPortOptions& options) { ui::Browse(declaration(ASIDHOLD, options)).run(); }
}  // namespace systems

void UPDHBDEV() { systems::hub_port_list({}); }
