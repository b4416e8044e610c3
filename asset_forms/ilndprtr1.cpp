// ILNDMNTR1, ILNDMODM1, ILNDPRTR1, ILNDDEVC1: one list family over a
// workstation's monitors, modems, printers and other devices, those whose
// client id equals CLIENTID as it was when the list opened (exactly, over
// the 60 characters). The lists view through the profile view forms;
// nothing is added here, and deleting is for supervisors. The help desk's
// build shows no client id and hides Insert and Delete; the decision-support
// program's hides them too and refuses a delete with the information icon.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "asset_forms/choices.h"
#include "asset_forms/profile_views.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "common/ui/hand_over.h"
#include "runtime/core/window_def.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;
using asset_forms::ViewKind;

struct Member {
    const rt::TableDecl* table;
    const char* title;
    const char* icon;
    const char* status;
    std::vector<std::string> tabs;
    std::vector<ui::SortOrder> sorts;  // one per tab
    std::vector<rt::FieldRef> columns;
    const char* format;  // the list's columns as the window defines them
    ViewKind form;
    int desk_department;  // the department column's width without the client id
};

Member member(ViewKind kind) {
    using ui::Digit;
    switch (kind) {
    case ViewKind::Monitor:
        return {&FILEMNTR,
                "Update Monitor Assets",
                "VLMMONTR.ICO",
                "Marlo/Velmora Help",
                {"Name", "Asset", "Serial ID"},
                {{.key = MTR_NM_KEY, .locator = MTR.MTRNAME},
                 {.key = MTR_AS_KEY, .locator = MTR.ASSETID},
                 {.key = MTR_ID_KEY, .locator = MTR.SERIALID, .blank = {MTR.MODEL}}},
                {MTR.MTRNAME, MTR.MODEL, MTR.ASSETID, MTR.SERIALID, MTR.CUSTNAME, MTR.DEPTNAME, MTR.WKSID},
                "80L(2)|M~Name~@s20@97L(2)|M~Model~@s40@31R(2)|M~Asset~C(0)@n_6b@71L(2)|M~Serial ID~@s15@"
                "91L(2)|M~Customer~@s40@89L(2)|M~Department~@s40@273L(2)|M~Client ID~@S60@",
                ViewKind::Monitor,
                160};
    case ViewKind::Modem:
        return {
            &FILEMODM,
            "Update Modem Profiles",
            "VLMMODEM.ICO",
            "Update Modem Profiles",
            {"Name", "Asset ID", "IP Address", "Serial ID"},
            {{.key = MOD_NM_KEY, .locator = MOD.MODNAME},
             {.key = MOD_AS_KEY, .locator = MOD.ASSETID},
             {.key = MOD_IP_KEY, .locator = MOD.IPADDRESS, .digit = Digit::AddressPart},
             {.key = MOD_ID_KEY, .locator = MOD.SERIALID, .blank = {MOD.MODEL}}},
            {MOD.MODNAME, MOD.MODEL, MOD.ASSETID, MOD.SERIALID, MOD.IPADDRESS, MOD.CUSTNAME, MOD.DEPTNAME, MOD.WKSID},
            "72L(2)|M~Name~@s20@69L(2)|M~Model~@s40@31R(2)|M~Asset~C(0)@n_6b@71L(2)|M~Serial ID~@s15@"
            "60C|M~IP Address~@P<<#.<<#.<<#.<<#P@86L(1)|M~Customer~@s40@101L(1)|M~Department~@s40@"
            "273L(1)|M~Client ID~@S60@",
            ViewKind::Modem,
            160};
    case ViewKind::Printer:
        return {
            &FILEPRTR,
            "Update Printer Profiles",
            "VLMPRINT.ICO",
            "Update Printer Profiles",
            {"Name", "Asset ID", "IP Address", "Serial ID"},
            {{.key = PRT_NM_KEY, .locator = PRT.PRTNAME},
             {.key = PRT_AS_KEY, .locator = PRT.ASSETID},
             {.key = PRT_IP_ADDRESS, .locator = PRT.IPADDRESS, .digit = Digit::AddressPart},
             {.key = PRT_ID_KEY, .locator = PRT.SERIALID, .blank = {PRT.MODEL}}},
            {PRT.PRTNAME, PRT.MODEL, PRT.ASSETID, PRT.SERIALID, PRT.IPADDRESS, PRT.CUSTNAME, PRT.DEPTNAME, PRT.WKSID},
            "72L(2)|M~Name~@s20@73L(2)|M~Model~@s40@31R(2)|M~Asset~C(0)@n_6b@71L(2)|M~Serial ID~@s15@"
            "59L|M~IP Address~C@P<<#.<<#.<<#.<<#P@71L(2)|M~Customer~@s40@87L(2)|M~Department~@s40@"
            "273L(2)|M~Client ID~@S60@",
            ViewKind::Printer,
            160};
    case ViewKind::Device:
    case ViewKind::Workstation: break;
    }
    return {&FILEDEVC,
            "Update Device Profiles",
            "VLMDEVIC.ICO",
            "Update Device Profiles",
            {"Name", "Asset ID", "IP Address", "Serial ID"},
            {{.key = DEV_NM_KEY, .locator = DEV.DEVNAME},
             {.key = DEV_AS_KEY, .locator = DEV.ASSETID},
             {.key = DEV_IP_KEY, .locator = DEV.IPADDRESS, .digit = ui::Digit::AddressPart},
             {.key = DEV_ID_KEY, .locator = DEV.SERIALID, .blank = {DEV.MODEL}}},
            {DEV.DEVNAME, DEV.MODEL, DEV.TYPE, DEV.ASSETID, DEV.SERIALID, DEV.IPADDRESS, DEV.CUSTNAME, DEV.DEPTNAME,
             DEV.WKSID},
            "59L(2)|M~Name~@s20@55L(2)|M~Model~@s40@51L|M~Type~L(2)@s40@31R(2)|M~Asset~C(0)@n_6b@"
            "71L(2)|M~Serial ID~@s15@59C|M~IP Address~@P<<#.<<#.<<#.<<#P@74L(2)|M~Customer~@s40@"
            "77L(2)|M~Department~@s40@273L(2)|M~Client ID~@S60@",
            ViewKind::Device,
            77};
}

// The list's open counter, and the workstation field its rows are filtered on.
struct Counted {
    const char* counter;
    rt::FieldRef wksid;
};

Counted counted(ViewKind kind) {
    switch (kind) {
    case ViewKind::Monitor: return {"ILNDMNTR1", MTR.WKSID};
    case ViewKind::Modem: return {"ILNDMODM1", MOD.WKSID};
    case ViewKind::Printer: return {"ILNDPRTR1", PRT.WKSID};
    case ViewKind::Device:
    case ViewKind::Workstation: break;
    }
    return {"ILNDDEVC1", DEV.WKSID};
}

// Taken when the list opens: a list keeps the workstation of the form
// that opened it, whatever another form sets meanwhile.
std::function<rt::Predicate()> client_filter(rt::FieldRef wksid) {
    return [wksid] { return rt::where::eq(rt::field(wksid), CLIENTID.str()); };
}

ui::BrowseDecl declaration(ViewKind kind, const asset_forms::Choices& c) {
    Member m = member(kind);
    const bool compact = c.compact_workstation_lists, review = c.review_style;
    if (review && kind == ViewKind::Printer) m.icon = "VLMPRNTR.ICO";
    ui::BrowseDecl b;
    b.table = m.table;
    const std::vector<rt::ListColumn> columns = *def::list_format(m.format);
    for (std::size_t i = 0; i < columns.size(); ++i) b.columns.push_back({m.columns.at(i), columns[i]});
    if (compact) {
        b.columns.pop_back();  // the client id, the filter's own value
        b.columns.back().column.width = m.desk_department;
    }
    b.sorts = m.sorts;
    // Insert and Delete are defined disabled: Insert stays so, Delete
    // follows the rows; their keys and the pop-up menu still press them.
    ui::register_window(b, {.title = m.title,
                            .icon = m.icon,
                            .help_keyword = "Assets Management",
                            .change_text = "&View",
                            .tabs = m.tabs,
                            .help_button = true,
                            .view_only = true,
                            .one_row = compact || review});
    b.window.status_text = m.status;
    b.rights_on_delete = true;
    if (review) b.refusal_icon = rt::Icon::Information;
    const Counted n = counted(kind);
    b.open_counter = n.counter;
    b.filter = client_filter(n.wksid);
    b.form = [form = m.form, &c] { asset_forms::run_view_form(form, c); };
    return b;
}

}  // namespace

namespace asset_forms {

void run_peripheral_list(ViewKind kind, const asset_forms::Choices& choices) {
    // A list already open under review takes this start's workstation: its
    // declaration is not built for a start that only hands over.
    const Counted n = counted(kind);
    if (ui::hand_over_to_open(n.counter, client_filter(n.wksid))) return;
    // Every start of a list for one program's choices declares the same
    // list: it is built once and copied.
    static std::map<std::pair<ViewKind, const asset_forms::Choices*>, ui::BrowseDecl> built;
    auto it = built.find({kind, &choices});
    if (it == built.end()) it = built.emplace(std::pair{kind, &choices}, declaration(kind, choices)).first;
    ui::Browse(it->second).run();
}

}  // namespace asset_forms

void ILNDMNTR1() { asset_forms::run_peripheral_list(ViewKind::Monitor, asset_forms::kPlain); }
void ILNDMODM1() { asset_forms::run_peripheral_list(ViewKind::Modem, asset_forms::kPlain); }
void ILNDPRTR1() { asset_forms::run_peripheral_list(ViewKind::Printer, asset_forms::kPlain); }
void ILNDDEVC1() { asset_forms::run_peripheral_list(ViewKind::Device, asset_forms::kPlain); }
