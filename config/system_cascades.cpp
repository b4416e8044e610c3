// The system profile's cascades as tables of steps, and its counts.
#include <algorithm>
#include <string_view>

#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "config/system_profiles.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace systems {

namespace {

using cascade::Action;
using cascade::Step;
using cascade::Value;

// The copies of the system matched by its id, in the passes' order, each
// with its rename text; the first four are the system's own rows.
struct Copy {
    const char* text;
    rt::FieldRef id, name;
};
const Copy kOwnRows[] = {
    {"Change Hub Assignments Database", HBA.SYSID, HBA.SYSNAME},
    {"Change Hub Profiles Database", PHB.SYSID, PHB.SYSNAME},
    {"Change Server Profiles Database", PSV.SYSID, PSV.SYSNAME},
    {"Change Customer Systems Database", CPF.SYSID, CPF.SYSNAME},
};
const Copy kLinked[] = {
    {"Change Help Desk Database", CSR.SYSID, CSR.SYSNAME},
    {"Change Systems Support Database", CSP.SYSID, CSP.SYSNAME},
    {"Change Workstation Assets Database", WKS.SYSID, WKS.SYSNAME},
    {"Change Printer Assets Database", PRT.SYSID, PRT.SYSNAME},
    {"Change Modem Assets Database", MOD.SYSID, MOD.SYSNAME},
    {"Change Device Assets Database", DEV.SYSID, DEV.SYSNAME},
};

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// The rows of system `id` in `field`'s table, read through `key` (the
// table, for id 0, which a key on the id leaves out); `each` sees every
// row. False when the table could not be read.
template <class Each>
bool rows_of(std::int16_t id, rt::FieldRef field, rt::Key key, std::span<const rt::FieldRef> fields, Each each) {
    rt::Table& t = rt::table(*field.table);
    rt::View v(t, id ? key : t.order(), fields, rt::where::eq(rt::field(field), std::int64_t{id}));
    v.open();
    if (rt::table_error() != rt::code::none) return false;
    v.set();
    for (v.next(); rt::table_error() == rt::code::none; v.next()) each();
    const bool ended = rt::table_error() == rt::code::end_of_records;
    v.close();
    return ended;
}

std::int16_t held(std::int64_t n) { return static_cast<std::int16_t>(std::min<std::int64_t>(n, 32767)); }

}  // namespace

std::vector<Step> CASCADE_CHANGE(std::int16_t id, const std::string& name, const std::string& old_name) {
    const Value number = Value::num(id), text = Value::txt(name);
    std::vector<Step> steps;
    for (const Copy& c : kOwnRows) steps.push_back(Step{c.text, c.id, number, Action::set, {{c.name, text}}});
    for (const Copy& c : kLinked) {
        if (c.id.table == &FILECSRV || c.id.table == &FILECSPT) {
            Step s{c.text, c.name, Value::txt(old_name), Action::set, {{c.id, number}, {c.name, text}}};
            s.idle = blank(old_name);
            steps.push_back(std::move(s));
        } else {
            steps.push_back(Step{c.text, c.id, number, Action::set, {{c.name, text}}});
        }
    }
    return steps;
}

std::vector<Step> CASCADE_DELETE(std::int16_t id) {
    const Value number = Value::num(id);
    std::vector<Step> steps;
    // The system's own rows go without a step text.
    for (const Copy& c : kOwnRows) steps.push_back(Step{"", c.id, number, Action::erase, {}});
    for (const Copy& c : kLinked)
        steps.push_back(Step{c.text, c.id, number, Action::set, {{c.id, Value::num(0)}, {c.name, Value::txt("")}}});
    return steps;
}

bool count(std::int16_t id, Counts& out) {
    std::int64_t servers = 0, hubs = 0, wks = 0, prt = 0, mdm = 0, dev = 0;
    const rt::FieldRef server_fields[] = {PSV.SYSID};
    const rt::FieldRef hub_fields[] = {PHB.SYSID};
    const rt::FieldRef assignment_fields[] = {HBA.SYSID, HBA.DEVTYPE};
    // The type compared exactly, blanks and case included.
    const bool read = rows_of(id, PSV.SYSID, PSV_SYS_KEY, server_fields, [&] { ++servers; }) &&
                      rows_of(id, PHB.SYSID, PHB_SYS_KEY, hub_fields, [&] { ++hubs; }) &&
                      rows_of(id, HBA.SYSID, HBA_SYSID_IX, assignment_fields, [&] {
                          if (HBA->DEVTYPE == "Workstation") ++wks;
                          else if (HBA->DEVTYPE == "Printer") ++prt;
                          else if (HBA->DEVTYPE == "Modem") ++mdm;
                          else if (HBA->DEVTYPE == "Device") ++dev;
                      });
    out = {held(servers), held(hubs), held(wks), held(prt), held(mdm), held(dev)};
    SRVNHOLD = out.servers;
    HUBNHOLD = out.hubs;
    WKSNHOLD = out.workstations;
    PRTNHOLD = out.printers;
    MODNHOLD = out.modems;
    DEVNHOLD = out.devices;
    return read;
}

std::int16_t count_rows(std::int16_t id, rt::FieldRef sysid, rt::Key key) {
    std::int64_t n = 0;
    const rt::FieldRef fields[] = {sysid};
    rows_of(id, sysid, key, fields, [&] { ++n; });
    return held(n);
}

}  // namespace systems
