// UPDIPADR: a browse of the first kind over the IP address registry. The
// form FORMIPAD views and changes one entry.
#include "assets/ipaddress.h"

#include "assets/formipad.h"

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/frame.h"
#include "common/ui/browse.h"

std::int32_t MDICONTROL_UPDIPADR = 0;

namespace {

using rt::Align;

constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILEIPAD;
    b.columns = {
        {"IPADDRESS", {"IP Address", kIp, 61, Align::Center, 1, Align::Center}},
        {"DEVNAME", {"Device", "@s20", 65, Align::Left, 2}},
        {"DEVTYPE", {"Type", "@s20", 47, Align::Left, 2}},
        {"ASSETID", {"Asset", "@n_10", 35, Align::Right, 2, Align::Center}},
        {"MODEL", {"Model", "@s40", 64, Align::Left, 2}},
        {"CNAME", {"Customer", "@s40", 79, Align::Left, 0}},
        {"DNAME", {"Department", "@s40", 160, Align::Left, 0}},
    };
    b.sorts = {
        {IPA_IP_KEY, "IPADDRESS", ui::Stops::Built, {}, {}},           // "IP Address"
        {IPA_NM_KEY, "DEVNAME", ui::Stops::Built, {}, {}},             // "Device Name"
        {IPA_TY_KEY, "DEVTYPE", ui::Stops::None, {"DEVNAME"}, {}},     // "Device Type"
        {IPA_IP_KEY, "IPADDRESS", ui::Stops::Built, {}, {}},           // no tab of the list
    };

    ui::register_window(b, {.title = "Update IP Address Database",
                            .icon = "VLMHARDW.ICO",
                            .help_keyword = "UPDIPADR",
                            .change_text = "&View",
                            .tabs = {"IP Address", "Device Name", "Device Type"}});
    b.open_counter = &MDICONTROL_UPDIPADR;
    b.form = FORMIPAD;
    return b;
}

class IpAddressBrowse final : public ui::Browse {
public:
    IpAddressBrowse() : Browse(declaration()) {}

protected:
    // A typed digit d finds the first address whose first part is at least d.
    double locator_number(char typed) const override {
        return typed >= '0' && typed <= '9' ? (typed - '0') * 1e9 : 0;
    }

    // "Device Type" has no stops: the thumb tells only middle, top or bottom.
    void after_scroll(rt::Event e, bool short_read) override {
        if (SORTORDER != 3) return;
        CURRENTSCROLL = 50;
        if (RECORDCOUNT < page_size()) CURRENTSCROLL = 0;
        else if (short_read) CURRENTSCROLL = e == rt::Event::ScrollUp || e == rt::Event::PageUp ? 0 : 100;
    }
};

}  // namespace

void UPDIPADR() { IpAddressBrowse().run(); }
