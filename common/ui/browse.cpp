#include "common/ui/browse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/keystops.h"
#include "common/ui/seam.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/layout.h"
#include "runtime/core/runtime.h"
#include "runtime/core/thread_context.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"
#include "runtime/values/fixed.h"

namespace ui {

namespace {

constexpr long kTabFill = 0x804000;
constexpr long kTabText = 0xFFFFFF;

double number_of(const rt::TableDecl::Field& f, const char* p) {
    switch (f.type) {
    case rt::FieldType::BYTE: return rt::load<std::uint8_t>(p);
    case rt::FieldType::SHORT: return rt::load<std::int16_t>(p);
    case rt::FieldType::LONG: return rt::load<std::int32_t>(p);
    case rt::FieldType::REAL: return rt::load<double>(p);
    case rt::FieldType::DECIMAL:
        return static_cast<double>(rt::unpack_decimal(p, f.width)) / std::pow(10.0, f.places);
    default: return 0;
    }
}

bool is_text(const rt::TableDecl::Field& f) {
    return f.type == rt::FieldType::STRING || f.type == rt::FieldType::RESERVED || f.type == rt::FieldType::MEMO;
}

// A number as the locator compares it: its text, whole numbers without a point.
std::string number_text(double v) {
    char buf[64];
    if (v == std::trunc(v) && std::fabs(v) < 1e18) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

const std::vector<std::string>& SORT_ALPHA() {
    static const std::vector<std::string> stops = [] {
        std::vector<std::string> s{"  ", "AF", "AN", "AT"};
        for (char c = 'B'; c <= 'Z'; ++c) {
            const bool two = c == 'Q' || c == 'Z';
            for (char second : std::string(two ? " N" : " FNT")) {
                std::string stop(1, c);
                stop.push_back(second);
                s.push_back(stop);
            }
        }
        return s;
    }();
    return stops;
}

// The page as the list shows it.
class PageRows final : public rt::RowSource {
public:
    PageRows(const std::deque<Browse::Row>& page, std::vector<const rt::TableDecl::Field*> cols)
        : page_(page), cols_(std::move(cols)) {}
    int rows() const override { return static_cast<int>(page_.size()); }
    int columns() const override { return static_cast<int>(cols_.size()); }
    bool numeric(int c) const override { return !is_text(*cols_.at(static_cast<std::size_t>(c - 1))); }
    std::string text(int r, int c) const override {
        return std::string(rt::clip(cell(r, c)));
    }
    double number(int r, int c) const override {
        return number_of(*cols_.at(static_cast<std::size_t>(c - 1)), cell(r, c).data());
    }

private:
    const std::string& cell(int r, int c) const {
        return page_.at(static_cast<std::size_t>(r - 1)).raw.at(static_cast<std::size_t>(c - 1));
    }
    const std::deque<Browse::Row>& page_;
    std::vector<const rt::TableDecl::Field*> cols_;
};

Browse::Browse(BrowseDecl decl) : decl_(std::move(decl)) {
    table_ = &dict::table(*decl_.table);
    const rt::TableDecl& t = table_->decl();
    auto queue = [&](const char* name) {
        int i = t.field_index(name);
        if (i < 0) rt::stop(std::string("Unknown field ") + name);
        if (std::find(fields_.begin(), fields_.end(), i) == fields_.end()) fields_.push_back(i);
    };
    for (const auto& c : decl_.columns) queue(c.field);
    for (const char* f : decl_.also_queued) queue(f);
    for (const auto& s : decl_.sorts) {
        queue(s.locator);
        for (const char* f : s.blank) queue(f);
        if (s.range.field) queue(s.range.field);
    }
    stops_.resize(decl_.sorts.size());
    range_saved_.resize(decl_.sorts.size());
}

Browse::~Browse() = default;

// ---------------------------------------------------------------- the procedure

void Browse::run() {
    if (!start()) return;
    PREPAREPROCEDURE();
    while (w_->accept()) handle();
    PROCEDURERETURN();
}

bool Browse::start() {
    LOCALREQUEST = ORIGINALREQUEST = GLOBALREQUEST;
    LOCALRESPONSE = 2;
    FORCEREFRESH = 0;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    if (std::int32_t* open = decl_.open_counter) {
        if (decl_.review) {
            if (*open != 0) {
                rt::post(rt::Event::GainFocus, 0, *open);
                return false;
            }
            *open = rt::current_thread();
        } else {
            if (*open >= 1) return false;
            ++*open;
        }
        counted_ = true;
    }
    if (rt::keycode() == rt::key::MouseRight) rt::forget_keycode();
    return true;
}

void Browse::bind(rt::WindowDef& def) {
    const rt::TableDecl& t = table_->decl();
    std::vector<const rt::TableDecl::Field*> cols;
    std::vector<rt::ListColumn> shown;
    for (const auto& c : decl_.columns) {
        cols.push_back(&t.fields()[static_cast<std::size_t>(t.field_index(c.field))]);
        shown.push_back(c.column);
    }
    if (decl_.controls.help)  // the platform's help at the window's keyword
        def.controls.at(static_cast<std::size_t>(decl_.controls.help - 1)).action = rt::StdAction::Help;
    rt::ControlDef& list = def.controls.at(static_cast<std::size_t>(decl_.controls.list - 1));
    list.columns = std::move(shown);
    list.rows = std::make_shared<PageRows>(page_, std::move(cols));
    list.page = true;  // the list holds one page; scrolling is the engine's
    std::vector<int> keys = {rt::key::MouseLeft2, rt::key::Insert, rt::key::Delete, rt::key::CtrlEnter};
    // Typed characters reach the locator.
    for (char c = '0'; c <= '9'; ++c) keys.push_back(rt::key::of_char(c));
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(rt::key::of_char(c));
    for (int k : keys)
        if (std::find(list.alerts.begin(), list.alerts.end(), k) == list.alerts.end()) list.alerts.push_back(k);
}

void Browse::PREPAREPROCEDURE() {
    for (const dict::TableDecl* t : decl_.tables) seam::take_use(*t);
    seam::take_use(*decl_.table);
    FILESOPENED = 1;
    bind(decl_.window);
    own_window_ = std::make_unique<rt::Window>(decl_.window);
    w_ = own_window_.get();
    w_->open();
    WINDOWOPENED = 1;
    w_->props().min_w = w_->rect().w;
    w_->props().min_h = w_->rect().h;
    if (!decl_.second_kind) WINRESIZE.INITIALIZE(*w_, WINDOWRESIZETYPE::SpreadStrategy);
    ADDQUEUE = 1;
    RECORDCOUNT = 0;
    prepare_controls();
}

void Browse::prepare_controls() {
    const BrowseControls& c = decl_.controls;
    tabs_ = 0;
    if (c.sheet) {
        for (int n = 1; n <= w_->count(); ++n)
            if (w_->control(n).def.kind == rt::ControlKind::Tab && w_->control(n).def.parent == c.sheet) ++tabs_;
        if (w_->choice(c.sheet) < 1 && tabs_ > 0) w_->set_choice(c.sheet, 1);
        colour_tab();
    }
    if (c.select && LOCALREQUEST != 4) {
        w_->hide(c.select);
        w_->disable(c.select);
    }
}

void Browse::PROCEDURERETURN() {
    view_.reset();
    if (FILESOPENED) {
        seam::release_use(*decl_.table);
        for (auto t = decl_.tables.rbegin(); t != decl_.tables.rend(); ++t) seam::release_use(**t);
        FILESOPENED = 0;
    }
    if (WINDOWOPENED) {
        w_->close();
        WINDOWOPENED = 0;
    }
    if (counted_) {
        if (decl_.review) *decl_.open_counter = 0;
        else --*decl_.open_counter;
        counted_ = false;
    }
    GLOBALRESPONSE = LOCALRESPONSE ? LOCALRESPONSE : 2;
    page_.clear();
    RECORDCOUNT = 0;
    for (auto& s : stops_) s = Distribution{};
}

// A list placed in a window its caller runs.
void Browse::attach(rt::Window& window) {
    w_ = &window;
    seam::take_use(*decl_.table);
    FILESOPENED = 1;
    LOCALREQUEST = ORIGINALREQUEST = 0;
    LOCALRESPONSE = 2;
    ADDQUEUE = 1;
    prepare_controls();
    FORCEREFRESH = 1;
    REFRESHWINDOW();
    WINDOWINITIALIZED = 1;
}

bool Browse::take() {
    const BrowseControls& c = decl_.controls;
    const int f = w_->field();
    if (f == 0) {
        if (w_->event() == rt::Event::GainFocus) {
            FORCEREFRESH = 1;
            REFRESHWINDOW();
        }
        return false;
    }
    if (f == c.list) {
        // Keys act only while the list has the focus.
        if (w_->event() == rt::Event::AlertKey && w_->focus() != c.list) return true;
        handle_list();
        return true;
    }
    if (f == c.insert || f == c.change || f == c.del || f == c.select) {
        handle_button(f);
        return true;
    }
    return false;
}

void Browse::detach() {
    view_.reset();
    if (FILESOPENED) seam::release_use(*decl_.table);
    FILESOPENED = 0;
    page_.clear();
    RECORDCOUNT = 0;
    w_ = nullptr;
}

void Browse::handle() {
    if (event()) return;
    const BrowseControls& c = decl_.controls;
    const rt::Event e = w_->event();
    const int f = w_->field();
    if (f == 0) {
        switch (e) {
        case rt::Event::OpenWindow:
            if (!WINDOWINITIALIZED) {
                ASSIGNBUTTONS();
                REFRESHWINDOW();  // INITIALIZEWINDOW
                WINDOWINITIALIZED = 1;
            }
            w_->select(c.list);
            break;
        case rt::Event::GainFocus:
            if (decl_.review) {
                rt::activate_thread(rt::current_thread());
                w_->set_minimised(false);
                *decl_.open_counter = rt::current_thread();
            }
            FORCEREFRESH = 1;
            REFRESHWINDOW();
            WINDOWINITIALIZED = 1;
            break;
        case rt::Event::Sized:
            if (!decl_.second_kind) WINRESIZE.RESIZE();
            FORCEREFRESH = 1;
            REFRESHWINDOW();
            FORCEREFRESH = 1;
            REFRESHWINDOW();
            break;
        case rt::Event::CloseDown:
            WINRESIZE.DESTROY();
            break;
        default: break;
        }
        return;
    }
    if (e == rt::Event::Rejected) {
        rt::beep();
        w_->display(f);
        w_->select(f);
        return;
    }
    if (f == c.list) {
        handle_list();
    } else if (f == c.insert || f == c.change || f == c.del || f == c.select) {
        handle_button(f);
    } else if (c.sheet && f == c.sheet) {
        if (e == rt::Event::NewSelection) {
            colour_tab();
            REFRESHWINDOW();
        } else if (e == rt::Event::Accepted || e == rt::Event::TabChanging || e == rt::Event::Selected) {
            REFRESHWINDOW();
        }
    } else if (e == rt::Event::Accepted && f == c.close) {
        GETRECORD();
        LOCALRESPONSE = 2;
        w_->post(rt::Event::CloseWindow);
    } else if (e == rt::Event::Accepted && f == c.help) {
        GETRECORD();  // the runtime opens the help at the window's keyword
    }
}

void Browse::handle_list() {
    switch (w_->event()) {
    case rt::Event::NewSelection: NEWSELECTION(); break;
    case rt::Event::ScrollUp: case rt::Event::ScrollDown: case rt::Event::PageUp:
    case rt::Event::PageDown: case rt::Event::ScrollTop: case rt::Event::ScrollBottom:
        PROCESSSCROLL();
        break;
    case rt::Event::AlertKey: ALERTKEY(); break;
    case rt::Event::ScrollDrag: SCROLLDRAG(); break;
    default: break;
    }
}

void Browse::handle_button(int f) {
    const BrowseControls& c = decl_.controls;
    const rt::Event e = w_->event();
    if (f == c.del && decl_.rights_on_delete) {
        // Checked when the button is pressed, before the form is asked; the
        // focus given back to the button raises no second box.
        if (e != rt::Event::Accepted) return;
        CHECK_USERS();
        if (ACCESSUSERS != 'Y') {
            w_->select(c.del);
            return;
        }
    }
    if (e != rt::Event::Accepted) return;
    GETRECORD();  // SYNCWINDOW
    if (f == c.insert) {
        BUTTONINSERT();
    } else if (f == c.change) {
        BUTTONCHANGE();
    } else if (f == c.del) {
        BUTTONDELETE();
    } else if (f == c.select) {
        LOCALRESPONSE = 1;
        w_->post(rt::Event::CloseWindow);
    }
}

void Browse::press(int control) {
    if (control) w_->post(rt::Event::Accepted, control);
}

void Browse::ASSIGNBUTTONS() {
    BROWSEBUTTONS = {};
    const BrowseControls& c = decl_.controls;
    BROWSEBUTTONS = {c.list, c.insert, c.change, c.del, c.select};
}

void Browse::colour_tab() {
    const int sheet = decl_.controls.sheet;
    if (!sheet) return;
    int chosen = w_->choice(sheet), k = 0, tab = 0;
    for (int n = 1; n <= w_->count() && !tab; ++n)
        if (w_->control(n).def.kind == rt::ControlKind::Tab && w_->control(n).def.parent == sheet && ++k == chosen)
            tab = n;
    if (!tab || tab == tab_coloured_) return;
    if (tab_coloured_) {
        w_->control(tab_coloured_).def.fill_color = tab_fill_;
        w_->control(tab_coloured_).def.text_color = tab_text_;
    }
    tab_coloured_ = tab;
    tab_fill_ = w_->control(tab).def.fill_color;
    tab_text_ = w_->control(tab).def.text_color;
    w_->control(tab).def.fill_color = kTabFill;
    w_->control(tab).def.text_color = kTabText;
}

// ---------------------------------------------------------------- helpers

int Browse::page_size() const {
    const rt::Control& c = w_->control(decl_.controls.list);
    bool headings = std::any_of(c.def.columns.begin(), c.def.columns.end(),
                                [](const rt::ListColumn& col) { return !col.heading.empty(); });
    return std::max(1, rt::layout::list_rows(c.def.font.value_or(w_->def().font), c.pos.h, headings));
}

int Browse::sort_count() const { return static_cast<int>(decl_.sorts.size()); }

// Index of the current sort order's stops and saved range value (the first
// before any sort was selected).
std::size_t Browse::sort_slot() const { return static_cast<std::size_t>(std::clamp<int>(SORTORDER, 1, sort_count()) - 1); }

const SortOrder& Browse::sort() const {
    int n = std::clamp<int>(SORTORDER, 1, sort_count());
    return decl_.sorts[static_cast<std::size_t>(n - 1)];
}

const Browse::Distribution& Browse::KEYDISTRIBUTION(int n) const {
    return stops_.at(static_cast<std::size_t>(n - 1));
}

void Browse::set_buttons(bool any) {
    for (int b : {decl_.controls.change, decl_.controls.del}) {
        if (!b) continue;
        if (any) w_->enable(b);
        else w_->disable(b);
    }
}

void Browse::quickscan(bool on) {
    if (!decl_.quickscan || (QUICKSCAN != 0) == on) return;
    table_->send(on ? "QUICKSCAN=on" : "QUICKSCAN=off");
    QUICKSCAN = on ? 1 : 0;
}

int Browse::locator_index() const {
    return table_->decl().field_index(sort().locator);
}

std::vector<std::string> Browse::view_fields() const {
    std::vector<std::string> names;
    for (int i : fields_) names.push_back(table_->decl().fields()[static_cast<std::size_t>(i)].name);
    return names;
}

// The view of the current sort, opened and placed: at the start of the key,
// at the buffer's key value, or at a position.
bool Browse::open_view(bool at_value, const std::string* position) {
    if (view_) view_->close();
    const SortOrder& s = sort();
    rt::Predicate filter;
    if (s.range.field && s.range.parent) {
        rt::Field f = table_->field(s.range.field);
        const std::string v = s.range.parent();
        if (is_text(f.decl())) {
            f.set(v);
            filter = rt::where::eq(f, v, table_->decl().keys()[static_cast<std::size_t>(s.key.index)].nocase);
        } else {
            double d = std::strtod(v.c_str(), nullptr);
            f.set(d);
            filter = rt::where::eq(f, d);
        }
    }
    view_ = std::make_unique<rt::View>(*table_, view_fields(), dict::layer_key(s.key), std::move(filter));
    view_->open();
    if (rt::table_error()) {
        seam::warning(36);
        return false;
    }
    if (position) view_->reset(*position);
    else if (at_value) view_->set_value();
    if (rt::table_error()) {
        seam::warning(36);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- page filling (3.101)

void Browse::FILLRECORD() {
    const bool forward = FILLDIRECTION == 2;
    std::string edge;
    if (!page_.empty()) {
        edge = forward ? page_.back().POSITION : page_.front().POSITION;
        if (view_) view_->reset(edge);
        SKIPFIRST = 1;
    } else {
        SKIPFIRST = 0;
    }
    if (!view_) open_view(false, nullptr);
    if (ITEMSTOFILL > 1) quickscan(true);
    const int rows = page_size();
    while (ITEMSTOFILL > 0) {
        if (forward) view_->next();
        else view_->previous();
        const int err = rt::table_error();
        if (err == rt::code::end_of_records) {
            RESTORERESETVALUES();
            break;
        }
        if (err) {
            quickscan(false);
            seam::warning(35, table_->label());
            w_->post(rt::Event::CloseWindow);
            return;
        }
        if (SKIPFIRST) {
            SKIPFIRST = 0;
            if (view_->position() == edge) continue;
        }
        RECORDSTATUS = VALIDATERECORD() ? 0 : 2;
        if (RECORDSTATUS) continue;
        if (ADDQUEUE == 1) {
            if (RECORDCOUNT >= rows && !page_.empty()) {
                if (forward) page_.pop_front();
                else page_.pop_back();
                --RECORDCOUNT;
            }
            FILLQUEUE();
            if (forward) page_.push_back(std::move(entry_));
            else page_.push_front(std::move(entry_));
            ++RECORDCOUNT;
        }
        --ITEMSTOFILL;
    }
    quickscan(false);
    ADDQUEUE = 1;
}

void Browse::FILLQUEUE() {
    entry_ = Row{};
    const char* rec = table_->record();
    for (int i : fields_) {
        const auto& f = table_->decl().fields()[static_cast<std::size_t>(i)];
        entry_.raw.emplace_back(rec + f.offset, static_cast<std::size_t>(f.width));
    }
    entry_.POSITION = view_->position();
}

void Browse::FILLBUFFER() {
    if (CURRENTCHOICE < 1 || CURRENTCHOICE > RECORDCOUNT) return;
    const Row& row = page_[static_cast<std::size_t>(CURRENTCHOICE - 1)];
    char* rec = table_->record();
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        const auto& f = table_->decl().fields()[static_cast<std::size_t>(fields_[k])];
        std::memcpy(rec + f.offset, row.raw[k].data(), static_cast<std::size_t>(f.width));
    }
}

void Browse::RESET() { open_view(false, nullptr); }

void Browse::RESTORERESETVALUES() {
    const SortOrder& s = sort();
    if (s.range.field && s.range.restore) s.range.restore(range_saved_[sort_slot()]);
}

void Browse::REFRESHPAGE() {
    rt::busy(true);
    if (REFRESHMODE == 1) {
        HIGHLIGHTEDPOSITION = view_ ? view_->position() : std::string();
        if (view_) view_->reset(HIGHLIGHTEDPOSITION);
        REFRESHMODE = 3;
    } else if (!page_.empty()) {
        std::size_t at = CURRENTCHOICE >= 1 && CURRENTCHOICE <= RECORDCOUNT ? static_cast<std::size_t>(CURRENTCHOICE - 1)
                                                                           : page_.size() - 1;
        HIGHLIGHTEDPOSITION = page_[at].POSITION;
        const std::string first = page_.front().POSITION;
        open_view(false, &first);
        REFRESHMODE = 5;
    } else {
        HIGHLIGHTEDPOSITION.clear();
        RESET();
    }
    page_.clear();
    RECORDCOUNT = 0;
    ITEMSTOFILL = page_size();
    FILLDIRECTION = REFRESHMODE == 4 ? 1 : 2;
    FILLRECORD();
    if (!HIGHLIGHTEDPOSITION.empty() && ITEMSTOFILL > 0) {
        // Near an end of the key: complete the page from the other side.
        if (RECORDCOUNT == 0) RESET();
        FILLDIRECTION = FILLDIRECTION == 2 ? 1 : 2;
        FILLRECORD();
    }
    if (RECORDCOUNT > 0) {
        CURRENTCHOICE = REFRESHMODE == 4 && HIGHLIGHTEDPOSITION.empty() ? RECORDCOUNT : 1;
        if (!HIGHLIGHTEDPOSITION.empty()) {
            CURRENTCHOICE = RECORDCOUNT;
            for (std::int32_t r = 1; r <= RECORDCOUNT; ++r)
                if (page_[static_cast<std::size_t>(r - 1)].POSITION == HIGHLIGHTEDPOSITION) {
                    CURRENTCHOICE = r;
                    break;
                }
        }
        w_->set_choice(decl_.controls.list, CURRENTCHOICE);
        FILLBUFFER();
        set_buttons(true);
    } else {
        table_->clear();
        CURRENTCHOICE = 0;
        w_->set_choice(decl_.controls.list, 0);
        set_buttons(false);
    }
    rt::busy(false);
    REFRESHMODE = 0;
}

void Browse::LOCATERECORD() {
    if (LOCATEMODE == 1) LOCATEMODE = 3;
    const SortOrder& s = sort();
    if (LOCATEMODE == 3) {
        // The record the buffer holds, found by its own unique key, then its
        // place in the sort's key.
        const dict::KeyDecl* primary = decl_.table->primary_key();
        rt::Key by = primary ? dict::layer_key(dict::KeyRef{decl_.table, static_cast<int>(primary - decl_.table->keys.data())})
                             : dict::layer_key(s.key);
        table_->get(by);
        if (rt::table_error() == 0) {
            HIGHLIGHTEDPOSITION = table_->position(dict::layer_key(s.key));
            open_view(false, &HIGHLIGHTEDPOSITION);
        } else {
            LOCATEMODE = 2;
        }
    }
    if (LOCATEMODE == 2) open_view(true, nullptr);
    page_.clear();
    RECORDCOUNT = 0;
    ITEMSTOFILL = 1;
    ADDQUEUE = 0;
    FILLDIRECTION = 2;
    FILLRECORD();
    REFRESHMODE = ITEMSTOFILL == 0 ? 1 : 4;
    REFRESHPAGE();
    POSTNEWSELECTION();
    LOCATEMODE = 0;
}

// ---------------------------------------------------------------- scrolling

void Browse::SCROLLONE() {
    const bool up = CURRENTEVENT == rt::Event::ScrollUp;
    if (up && CURRENTCHOICE > 1) {
        --CURRENTCHOICE;
    } else if (!up && CURRENTCHOICE < RECORDCOUNT) {
        ++CURRENTCHOICE;
    } else {
        ITEMSTOFILL = 1;
        FILLDIRECTION = up ? 1 : 2;
        FILLRECORD();
        scroll_short_ = ITEMSTOFILL > 0;
    }
}

void Browse::SCROLLPAGE() {
    const bool up = CURRENTEVENT == rt::Event::PageUp;
    ITEMSTOFILL = page_size();
    FILLDIRECTION = up ? 1 : 2;
    FILLRECORD();
    scroll_short_ = ITEMSTOFILL > 0;
    if (ITEMSTOFILL > 0) {
        if (up) CURRENTCHOICE = std::max<std::int32_t>(1, CURRENTCHOICE - ITEMSTOFILL);
        else CURRENTCHOICE = std::min(RECORDCOUNT, CURRENTCHOICE + ITEMSTOFILL);
    }
}

void Browse::SCROLLEND() {
    const bool top = CURRENTEVENT == rt::Event::ScrollTop;
    page_.clear();
    RECORDCOUNT = 0;
    RESET();
    ITEMSTOFILL = page_size();
    FILLDIRECTION = top ? 2 : 1;
    FILLRECORD();
    CURRENTCHOICE = top ? std::min<std::int32_t>(1, RECORDCOUNT) : RECORDCOUNT;
}

void Browse::PROCESSSCROLL() {
    if (RECORDCOUNT == 0) return;
    CURRENTEVENT = w_->event();
    const int chosen = w_->choice(decl_.controls.list);
    if (chosen >= 1 && chosen <= RECORDCOUNT) CURRENTCHOICE = chosen;
    scroll_short_ = false;
    switch (CURRENTEVENT) {
    case rt::Event::ScrollUp: case rt::Event::ScrollDown: SCROLLONE(); break;
    case rt::Event::PageUp: case rt::Event::PageDown: SCROLLPAGE(); break;
    default: SCROLLEND(); break;
    }
    w_->set_choice(decl_.controls.list, CURRENTCHOICE);
    POSTNEWSELECTION();
    after_scroll(CURRENTEVENT, scroll_short_);
}

// ---------------------------------------------------------------- the thumb

const std::vector<std::string>* Browse::text_stops() const {
    const SortOrder& s = sort();
    if (s.stops == Stops::Alpha) return &SORT_ALPHA();
    if (s.stops == Stops::Built) {
        const auto& d = stops_[sort_slot()];
        if (!d.text.empty()) return &d.text;
    }
    return nullptr;
}

const std::vector<double>* Browse::number_stops() const {
    const SortOrder& s = sort();
    if (s.stops != Stops::Built) return nullptr;
    const auto& d = stops_[sort_slot()];
    return d.number.empty() ? nullptr : &d.number;
}

void Browse::place_thumb() {
    rt::Control& list = w_->control(decl_.controls.list);
    if (RECORDCOUNT < page_size()) {
        list.scrollbar = false;  // every record is on the page
        return;
    }
    list.scrollbar = true;
    const rt::Field f = table_->field(locator_index());
    int k = 0;
    if (const auto* t = text_stops()) {
        const std::string value = rt::upper(f.str());
        for (std::size_t i = 0; i < t->size() && !k; ++i)
            if (rt::compare_padded((*t)[i], value) >= 0) k = static_cast<int>(i) + 1;
    } else if (const auto* n = number_stops()) {
        const double value = f.real();
        for (std::size_t i = 0; i < n->size() && !k; ++i)
            if ((*n)[i] >= value) k = static_cast<int>(i) + 1;
    } else {
        return;
    }
    CURRENTSCROLL = static_cast<std::uint8_t>(k == 0 ? 100 : k == 1 ? 0 : k);
}

void Browse::SCROLLDRAG() {
    const int list = decl_.controls.list;
    const int p = w_->control(list).scroll;
    if (p <= 1) {
        w_->post(rt::Event::ScrollTop, list);
        return;
    }
    if (p >= 100) {
        w_->post(rt::Event::ScrollBottom, list);
        return;
    }
    const rt::Field f = table_->field(locator_index());
    if (const auto* t = text_stops()) f.set((*t)[static_cast<std::size_t>(p - 1)]);
    else if (const auto* n = number_stops()) f.set((*n)[static_cast<std::size_t>(p - 1)]);
    else return;
    LOCATEMODE = 2;
    LOCATERECORD();
}

bool Browse::read_edge(bool last, std::string& text, double& number) {
    RESET();
    for (;;) {
        if (last) view_->previous();
        else view_->next();
        const int err = rt::table_error();
        if (err == rt::code::end_of_records) {
            RESTORERESETVALUES();
            return false;
        }
        if (err) {
            seam::warning(35, table_->label());
            w_->post(rt::Event::CloseWindow);
            return false;
        }
        if (VALIDATERECORD()) break;
    }
    const rt::Field f = table_->field(locator_index());
    text = std::string(f.str());
    number = f.real();
    return true;
}

void Browse::INITIALIZEBROWSE() {
    const SortOrder& s = sort();
    if (s.stops != Stops::Built) {
        quickscan(true);
        quickscan(false);
        return;
    }
    // The buffer holds the selected row; reading the ends must not change it.
    std::vector<char> saved(table_->record(), table_->record() + table_->record_length());
    quickscan(true);
    Distribution d;
    const bool found = read_edge(true, d.high_text, d.high) && read_edge(false, d.low_text, d.low);
    quickscan(false);
    std::memcpy(table_->record(), saved.data(), saved.size());
    if (!found) return;
    const rt::Field f = table_->field(locator_index());
    const auto& fd = f.decl();
    if (is_text(fd)) {
        SETUPSTRINGSTOPS(d.low_text, d.high_text, fd.width, 1);
        for (int k = 0; k < 100; ++k) {
            std::string stop = NEXTSTRINGSTOP();
            stop.resize(static_cast<std::size_t>(fd.width), ' ');
            d.text.push_back(std::move(stop));
        }
    } else {
        SETUPREALSTOPS(d.low, d.high);
        for (int k = 0; k < 100; ++k) {
            double stop = NEXTREALSTOP();
            if (fd.type != rt::FieldType::REAL && fd.type != rt::FieldType::DECIMAL) stop = std::trunc(stop);
            d.number.push_back(stop);
        }
    }
    stops_[sort_slot()] = std::move(d);
}

// ---------------------------------------------------------------- selection, keys, pop-up (3.102)

void Browse::POSTNEWSELECTION() {
    if (NEWSELECTPOSTED) return;
    NEWSELECTPOSTED = 1;
    w_->post(rt::Event::NewSelection, decl_.controls.list);
}

void Browse::NEWSELECTION() {
    NEWSELECTPOSTED = 0;
    const int chosen = w_->choice(decl_.controls.list);
    if (RECORDCOUNT > 0 && chosen >= 1 && chosen <= RECORDCOUNT) CURRENTCHOICE = chosen;
    if (w_->keycode() == rt::key::MouseRight) {
        popup_menu();
        return;
    }
    if (RECORDCOUNT == 0) return;
    FILLBUFFER();
    place_thumb();
    REFRESHWINDOW();
}

void Browse::popup_menu() {
    const BrowseControls& c = decl_.controls;
    std::vector<int> items;
    POPUPTEXT.clear();
    for (int b : {c.insert, c.change, c.del}) {
        if (!b) continue;
        if (!POPUPTEXT.empty()) POPUPTEXT.push_back('|');
        if (b != c.insert && RECORDCOUNT == 0) POPUPTEXT.push_back('~');
        POPUPTEXT.append(w_->control(b).def.text);
        items.push_back(b);
    }
    if (c.select) {
        POPUPTEXT.append("|-|");
        if (LOCALREQUEST != 4 || RECORDCOUNT == 0) POPUPTEXT.push_back('~');
        POPUPTEXT.append("&Select");
        items.push_back(c.select);
    }
    const int item = rt::popup(POPUPTEXT);
    if (item >= 1 && item <= static_cast<int>(items.size())) press(items[static_cast<std::size_t>(item - 1)]);
}

// The locator field of a row as its first character is compared.
std::string Browse::locator_text() const {
    const rt::Field f = table_->field(locator_index());
    if (is_text(f.decl())) return std::string(f.str());
    return number_text(f.real());
}

double Browse::locator_number(char typed) const {
    return typed >= '0' && typed <= '9' ? typed - '0' : 0;
}

void Browse::ALERTKEY() {
    const BrowseControls& c = decl_.controls;
    const int k = w_->keycode();
    if (RECORDCOUNT == 0) {
        if (k == rt::key::Insert) press(c.insert);
        return;
    }
    const int chosen = w_->choice(c.list);
    if (chosen >= 1 && chosen <= RECORDCOUNT) CURRENTCHOICE = chosen;
    if (k == rt::key::MouseLeft2) {
        press(c.select && LOCALREQUEST == 4 ? c.select : c.change);
        FILLBUFFER();
    } else if (k == rt::key::Insert) {
        press(c.insert);
    } else if (k == rt::key::Delete) {
        press(c.del);
    } else if (k == rt::key::CtrlEnter) {
        press(c.change);
    } else {
        char typed = w_->current().character;
        if (!typed && k > 32 && k < 256) typed = static_cast<char>(k);
        if (!typed) return;
        step_locator(rt::upper(typed));
    }
    POSTNEWSELECTION();
}

void Browse::step_locator(char typed) {
    auto first_matches = [&] {
        FILLBUFFER();
        const std::string t = locator_text();
        return !t.empty() && rt::upper(t[0]) == typed;
    };
    if (first_matches()) {
        CURRENTEVENT = rt::Event::ScrollDown;
        SCROLLONE();
        w_->set_choice(decl_.controls.list, CURRENTCHOICE);
        FILLBUFFER();
    }
    if (first_matches()) return;
    const rt::Field f = table_->field(locator_index());
    if (is_text(f.decl())) f.set(std::string(1, typed));
    else f.set(locator_number(typed));
    for (const char* name : sort().blank) table_->field(name).set(std::string_view());
    LOCATEMODE = 2;
    LOCATERECORD();
}

void Browse::GETRECORD() {
    if (RECORDCOUNT == 0) return;
    const int chosen = w_->choice(decl_.controls.list);
    CURRENTCHOICE = std::clamp<std::int32_t>(chosen, 1, RECORDCOUNT);
    table_->watch();
    table_->get_position(page_[static_cast<std::size_t>(CURRENTCHOICE - 1)].POSITION);
}

void Browse::SELECTSORT() {
    LASTSORTORDER = SORTORDER;
    CHANGED = 0;
    const int sheet = decl_.controls.sheet;
    const int tab = sheet ? w_->choice(sheet) : 1;
    SORTORDER = static_cast<std::uint8_t>(tab >= 1 && tab <= std::max(tabs_, sheet ? 0 : 1) ? tab : sort_count());
    const SortOrder& s = sort();
    if (s.range.field && s.range.parent) {
        std::string& saved = range_saved_[sort_slot()];
        const std::string now = s.range.parent();
        if (now != saved) {
            if (LASTSORTORDER != 0) CHANGED = 1;
            saved = now;
        }
    }
    if (SORTORDER != LASTSORTORDER || CHANGED || FORCEREFRESH) {
        GETRECORD();
        RESET();
        if (LASTSORTORDER == 0 && LOCALREQUEST == 4) {
            LOCATEMODE = 2;
            LOCATERECORD();
        } else if (LASTSORTORDER == 0 || CHANGED) {
            page_.clear();
            RECORDCOUNT = 0;
            REFRESHMODE = 3;
            REFRESHPAGE();
            POSTNEWSELECTION();
        } else {
            LOCATEMODE = 2;
            LOCATERECORD();
        }
        if (RECORDCOUNT) FILLBUFFER();
        INITIALIZEBROWSE();
    } else if (RECORDCOUNT) {
        FILLBUFFER();
    }
}

void Browse::REFRESHWINDOW() {
    if (w_->in_accept_all()) return;
    SELECTSORT();
    w_->control(decl_.controls.list).scroll = CURRENTSCROLL;
    w_->display();
    FORCEREFRESH = 0;
}

// ---------------------------------------------------------------- buttons

void Browse::CHECK_USERS() {
    ACCESSUSERS = 'N';
    rt::Table& users = dict::table(FILEUSER);
    users.clear();
    users.field("USERID").set(USER_GROUP.USERID.raw());
    users.get(dict::layer_key(USR_UN_KEY));
    if (rt::table_error() == 0 && users.field("SPRGRP").text() == "1") {
        ACCESSUSERS = 'Y';
        return;
    }
    rt::beep();
    rt::message("Unauthorized Access", "Access Error", rt::Icon::Exclamation, rt::button::Ok);  // SHOW_ERROR
}

void Browse::BUTTONINSERT() {
    table_->clear();
    LOCALREQUEST = 1;
    CALLUPDATE();
}

void Browse::BUTTONCHANGE() {
    LOCALREQUEST = 2;
    CALLUPDATE();
}

void Browse::BUTTONDELETE() {
    LOCALREQUEST = 3;
    CALLUPDATE();
}

void Browse::CALLUPDATE() {
    if (view_) view_->close();
    GLOBALREQUEST = LOCALREQUEST;
    VCRREQUEST = 0;
    if (decl_.form) decl_.form();
    LOCALRESPONSE = GLOBALRESPONSE;
    RESET();
    if ((LOCALREQUEST == 1 || LOCALREQUEST == 2) && LOCALRESPONSE == 1) {
        LOCATEMODE = 3;  // the page starts at the record as saved
        LOCATERECORD();
    } else {
        if (LOCALREQUEST == 3 && LOCALRESPONSE == 1 && CURRENTCHOICE >= 1 && CURRENTCHOICE <= RECORDCOUNT) {
            page_.erase(page_.begin() + (CURRENTCHOICE - 1));
            --RECORDCOUNT;
        }
        REFRESHMODE = 2;
        REFRESHPAGE();
    }
    INITIALIZEBROWSE();
    POSTNEWSELECTION();
    w_->select(decl_.controls.list);
    LOCALREQUEST = ORIGINALREQUEST;
    LOCALRESPONSE = 2;
    REFRESHWINDOW();
}

void register_window(BrowseDecl& b, const RegisterWindow& w) {
    namespace def = rt::def;
    rt::WindowDef& d = b.window;
    d.title = w.title;
    d.at = rt::Rect{4, 4, 358, 188};
    d.icon = w.icon;
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = w.help_keyword;
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    d.add(list);                                                     // 1
    d.add(def::button("&Insert").place(197, 148, 45, 14));           // 2
    auto change = def::button(w.change_text).place(245, 148, 45, 14);
    change.default_button = true;
    d.add(change);                                                   // 3
    d.add(def::button("&Delete").place(293, 148, 45, 14));           // 4
    d.add(def::sheet().place(4, 4, 350, 162));                       // 5
    for (const auto& tab : w.tabs) d.add(def::tab(tab, 5));
    const int close = static_cast<int>(d.controls.size()) + 1;
    d.add(def::button("Close").place(w.help_button ? 245 : 293, 170, 45, 14));
    if (w.help_button) d.add(def::button("Help").place(293, 170, 45, 14));
    b.controls = {.list = 1, .insert = 2, .change = 3, .del = 4, .select = 0, .sheet = 5, .close = close,
                  .help = w.help_button ? close + 1 : 0};
}

}  // namespace ui
