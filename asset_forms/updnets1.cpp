// UPDNETS1: the network software installed on the server of the calling
// form. Delete, for supervisors only, removes the selected product through
// the network software form's delete mode.
#include <optional>
#include <string>

#include "asset_forms/asset_forms.h"
#include "asset_forms/systems.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"
#include "runtime/values/convert.h"

namespace {

namespace def = rt::def;
using rt::Align;

// Lists network software products and keeps only those of one server when asked to. declaration
// describes the window and what opening a row does; NetworkSoftware adds the row test. The server
// is read from SVR's buffer once, at the start, so the caller's server record has to be in it by
// then. The outcome of an action goes back through the globals GLOBALREQUEST and GLOBALRESPONSE.
enum Control : int { kList = 1, kDelete = 2, kSelect = 3, kClose = 4 };

ui::BrowseDecl declaration(const systems::NetworkSoftwareOptions& o) {
    ui::BrowseDecl b;
    b.table = &FILESWNT;
    b.columns = {
        {SNT.SWNTNAME, {"Software", "@s40", 137, Align::Left, 1}},
        {SNT.SERIALID, {"License ID", "@s15", 69, Align::Left, 0, Align::Center}},
        {SNT.VERSION, {"Version", "@s10", 52, Align::Center, 2}},
        {SNT.ISDATE, {"Install", "@d1", 36, Align::Center, 2}},
    };
    // Has no column of its own, but it is the field VALIDATERECORD tests.
    b.also_queued = {SNT.SRVID};
    b.sorts = {{.key = SNT_NM_KEY, .locator = SNT.SWNTNAME, .stops = ui::Stops::Alpha}};
    b.second_kind = true;
    b.rights_on_delete = true;  // CHECK_USERS, "Unauthorized Access"
    b.open_counter = "UPDNETS1";

    rt::WindowDef& d = b.window;
    d.title = "Marlo/Velmora Network Software";
    d.icon = "VLMWKSSW.ICO";
    d.status_text = "Update Network Software";
    d.at = rt::Rect{10, 10, 320, 140};
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 8, 304, 100);
    list.status_text = "Browsing Network Software";
    rt::add(d, kList, list);
    auto del = def::button("&Delete").place(212, 116, 45, 14);
    del.hidden = !o.delete_shown;
    rt::add(d, kDelete, del);
    // Takes the same place as Delete above.
    rt::add(d, kSelect, def::button("&Select").place(212, 116, 45, 14));
    rt::add(d, kClose, def::button("Close").place(267, 116, 45, 14));
    b.controls = {.list = kList, .del = kDelete, .select = kSelect, .close = kClose};
    // Only the flag is captured, by value, so the lambda does not depend on the options reference
    // after this function returns.
    b.form = [removes = o.delete_removes] {
        if (GLOBALREQUEST == request::Delete && removes) return FORMNTSW();
        // Every request but a permitted Delete ends here: the request is cleared and reported as
        // cancelled, and no form opens.
        GLOBALREQUEST = 0;
        GLOBALRESPONSE = response::Cancelled;
    };
    return b;
}

// The server's own products: SRVID read as a number, a blank as 0, text
// that is no number as no server's.
class NetworkSoftware final : public ui::Browse {
public:
    NetworkSoftware(std::optional<std::int32_t> server, const systems::NetworkSoftwareOptions& o)
        : Browse(declaration(o)), server_(server) {}

protected:
    bool VALIDATERECORD() override {
        if (!server_) return true;
        // For server 12, a SRVID of "12" reads as 12 and the row is kept, while "ab" gives no
        // number and the row is left out.
        const std::optional<double> n = rt::read_number(SNT->SRVID.str());
        return n && *n == *server_;
    }

private:
    // Fixed at construction, so a later change of SVR's buffer does not affect a running list.
    std::optional<std::int32_t> server_;  // none: every server's
};

}  // namespace

namespace systems {
void network_software_list(const NetworkSoftwareOptions& options) {
    NetworkSoftware(options.by_server ? std::optional<std::int32_t>(SVR->ASSETID) : std::nullopt, options).run();
}
}  // namespace systems

void UPDNETS1() { systems::network_software_list({}); }
