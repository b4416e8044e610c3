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
namespace def = rt::def;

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

    rt::WindowDef& d = b.window;
    d.title = "Update IP Address Database";
    d.at = rt::Rect{4, 4, 358, 188};
    d.icon = "VLMHARDW.ICO";
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = "UPDIPADR";
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    d.add(list);                                                     // 1
    d.add(def::button("&Insert").place(197, 148, 45, 14));           // 2
    auto view = def::button("&View").place(245, 148, 45, 14);
    view.default_button = true;
    d.add(view);                                                     // 3
    d.add(def::button("&Delete").place(293, 148, 45, 14));           // 4
    d.add(def::sheet().place(4, 4, 350, 162));                       // 5
    d.add(def::tab("IP Address", 5));                                // 6
    d.add(def::tab("Device Name", 5));                               // 7
    d.add(def::tab("Device Type", 5));                               // 8
    d.add(def::button("Close").place(293, 170, 45, 14));             // 9
    b.controls = {.list = 1, .insert = 2, .change = 3, .del = 4, .select = 0, .sheet = 5, .close = 9, .help = 0};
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
