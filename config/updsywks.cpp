// UPDSYWKS, UPDSYPRT, UPDSYMDM, UPDSYDEV: the hub assignments of one kind of
// device in the system FORMSYSTM shows, in device-name order; they only
// review: View opens the assignment in FORMSYDV.
#include "config/system_devices.h"

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "masters/profiles.h"
#include "runtime/table/view.h"

namespace {

using profiles::DeviceKind;
using rt::Align;

struct Member {
    const char* counter;
    int name, model, hub, port, customer, department;  // column widths
};
const Member kMembers[] = {
    {"UPDSYWKS", 71, 71, 59, 21, 57, 160},
    {"UPDSYPRT", 71, 64, 71, 18, 69, 160},
    {"UPDSYMDM", 71, 62, 71, 18, 62, 160},
    {"UPDSYDEV", 71, 59, 51, 18, 65, 160},
};

ui::BrowseDecl declaration(DeviceKind kind) {
    const Member& m = kMembers[static_cast<int>(kind)];
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.tables = {&FILESYSM};
    b.columns = {
        {HBA.DEVNAME, {"Name", "@s20", m.name, Align::Left, 1}},
        {HBA.MODEL, {"Model", "@s40", m.model, Align::Left, 1}},
        {HBA.HUBNAME, {"Hub", "@s20", m.hub, Align::Left, 1}},
        {HBA.HUBPORT, {"Port", "@n3", m.port, Align::Center}},
        {HBA.CNAME, {"Customer", "@s40", m.customer}},
        {HBA.DNAME, {"Department", "@s40", m.department}},
    };
    b.sorts = {{.key = HBA_ID_KEY, .locator = HBA.DEVNAME, .stops = ui::Stops::Alpha}};
    profiles::device_window(b, kind);
    b.open_counter = m.counter;
    b.form = FORMSYDV;
    // Taken once the list may open: the system FORMSYSTM shows.
    b.filter = [type = profiles::device_member(kind).type] {
        SYS->SYSID = SYSNHOLD;
        return rt::where::all_of({rt::where::eq(rt::field(HBA.DEVTYPE), type),
                                  rt::where::eq(rt::field(HBA.SYSID), std::int64_t{SYS->SYSID})});
    };
    return b;
}

}  // namespace

void UPDSYWKS() { ui::Browse(declaration(DeviceKind::Workstation)).run(); }
void UPDSYPRT() { ui::Browse(declaration(DeviceKind::Printer)).run(); }
void UPDSYMDM() { ui::Browse(declaration(DeviceKind::Modem)).run(); }
void UPDSYDEV() { ui::Browse(declaration(DeviceKind::Device)).run(); }
