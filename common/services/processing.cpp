/*
 * Keeps a two-line progress window on screen for the lifetime of a Processing object. The
 * constructor builds the window around two strings held in Impl, opens it and draws it; each
 * setter changes one string and redraws, and the destructor closes the window.
 */
#include "common/services/processing.h"

#include "runtime/core/window.h"

namespace services {

struct Processing::Impl {
    // Must stay declared before the window: members are initialised in this order, and
    // definition() binds the controls to these strings while the window is being constructed.
    std::string upper, lower;  // the controls' use variables: stable in the Impl
    rt::Window window;
    Impl(std::string u, std::string l, const std::string& icon, int width)
        : upper(std::move(u)), lower(std::move(l)), window(definition(icon, width)) {}

    rt::WindowDef definition(const std::string& icon, int width) {
        namespace def = rt::def;
        rt::WindowDef w;
        w.title = "Processing Request";
        w.at = rt::Rect{0, 0, width, 40};
        w.icon = icon;
        w.flags = rt::Centered;
        w.font = {"MS Sans Serif", 8};
        const rt::fonts::Font bold{"Times New Roman", 10, true};
        auto below = def::string("@s40", lower);
        below.font = bold;
        // Text starts at 36 and is width - 40 wide, leaving 4 units at the right: at 201 it runs
        // from 36 to 197.
        w.add(below.place(36, 22, width - 40, 12));
        w.add(def::image(icon).place(6, 8, 20, 20));
        auto above = def::string("@s40", upper);
        above.font = bold;
        w.add(above.place(36, 6, width - 40, 12));
        return w;
    }
};

Processing::Processing(std::string icon, std::string upper, std::string lower, int width)
    : impl_(std::make_unique<Impl>(std::move(upper), std::move(lower), icon, width)) {
    impl_->window.open();
    impl_->window.display();
}

Processing::~Processing() { impl_->window.close(); }

void Processing::upper(std::string text) {
    impl_->upper = std::move(text);
    impl_->window.display();
}

void Processing::lower(std::string text) {
    impl_->lower = std::move(text);
    impl_->window.display();
}

const std::string& Processing::upper() const { return impl_->upper; }
const std::string& Processing::lower() const { return impl_->lower; }

}  // namespace services
