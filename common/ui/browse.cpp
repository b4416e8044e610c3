#include "common/ui/browse.h"
#include "common/ui/hand_over.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/frame.h"
#include "common/services/keystops.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/labels.h"
#include "runtime/core/layout.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/together.h"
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
    if (v == std::trunc(v) && std::fabs(v) < 1e18 && !(v == 0 && std::signbit(v)))
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr);
    const bool whole = v == std::trunc(v) && std::fabs(v) < 1e18;  // -0
    const auto r = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 0)
                         : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    return std::string(buf, r.ptr);
}

// A handle of another table is a programming error: found when the list is
// built, in a debug build, not when the path that uses it first runs.
template <class Name>
void check_owner([[maybe_unused]] const rt::TableDecl& table, [[maybe_unused]] const rt::TableDecl* owner,
                 [[maybe_unused]] const char* role, [[maybe_unused]] Name name) {
#ifndef NDEBUG
    if (owner == &table) return;
    const std::string label(table.label());
    std::fprintf(stderr, "browse over %s: the %s %s is not of %s\n", label.c_str(), role, name().c_str(),
                 label.c_str());
    std::abort();
#endif
}

ListChoices& choices() {
    static ListChoices c;
    return c;
}

// What a start refused because its list is open hands over: the filter as
// that start built it on its own thread, and the list's own values.
struct HandOver {
    std::unique_ptr<rt::Predicate> filter;
    std::function<void(Browse&)> adopt;
};
// The lists running under review, by their open counter, and what the last
// refused start handed over that the list has not taken yet.
struct OpenList {
    Browse* list = nullptr;
    std::optional<HandOver> pending;
    const bool* in_form = nullptr;  // the list's own: it waits in a call to its form
};
std::map<const std::int32_t*, OpenList>& open_lists() {
    static std::map<const std::int32_t*, OpenList> m;
    return m;
}

// Entries are never erased, so a counter's address stays its key above.
std::map<std::string, std::int32_t, std::less<>>& counters() {
    static std::map<std::string, std::int32_t, std::less<>> m;
    return m;
}
std::int32_t* counter(const char* list) {
    if (list == nullptr) return nullptr;
    auto it = counters().find(std::string_view(list));
    if (it == counters().end()) it = counters().emplace(list, 0).first;
    return &it->second;
}

}  // namespace

void choose_lists(ListChoices c) {
    // Lists under review come forward through their own start, read afresh.
    services::set_bring_forward(!c.review);
    choices() = std::move(c);
}

std::int32_t open_count(std::string_view list) {
    const auto it = counters().find(list);
    return it == counters().end() ? 0 : it->second;
}

void set_open_count(std::string_view list, std::int32_t count) {
    auto it = counters().find(list);
    if (it == counters().end()) it = counters().emplace(std::string(list), 0).first;
    it->second = count;
}

void reset_open_counts() {
    for (auto& [list, count] : counters()) count = 0;
}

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
    PageRows(const Browse::Page& page, const std::vector<Browse::Slot>& slots,
             std::vector<const rt::TableDecl::Field*> cols)
        : page_(page), slots_(slots), cols_(std::move(cols)) {}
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
    std::string_view cell(int r, int c) const {
        const Browse::Slot& s = slots_.at(static_cast<std::size_t>(c - 1));
        return std::string_view(page_.at(static_cast<std::size_t>(r - 1)).raw)
            .substr(static_cast<std::size_t>(s.at), static_cast<std::size_t>(s.width));
    }
    const Browse::Page& page_;
    const std::vector<Browse::Slot>& slots_;
    std::vector<const rt::TableDecl::Field*> cols_;
};

Browse::Browse(BrowseDecl decl) : decl_(std::move(decl)) {
    const rt::TableDecl& t = *decl_.table;
    table_ = &rt::table(t);
    auto queue = [&](const rt::FieldRef& f, const char* role) {
        check_owner(t, f.table, role, [&] {
            return f.table ? rt::table(*f.table).decl().qualified(rt::field(f).decl()) : std::string("(none)");
        });
        if (std::find(queued_.begin(), queued_.end(), f) != queued_.end()) return;
        queued_.push_back(f);
        const auto& d = rt::field(f).decl();
        slots_.push_back({d.offset, d.width, 0});
    };
    for (const auto& c : decl_.columns) queue(c.field, "column");
    for (const auto& f : decl_.also_queued) queue(f, "queued field");
    for (const auto& s : decl_.sorts) {
        check_owner(t, s.key.table, "sort key", [&] { return s.key.table ? s.key.table->qualified(s.key.decl()) : "(none)"; });
        queue(s.locator, "locator");
        for (const auto& f : s.blank) queue(f, "blanked field");
        for (const auto& f : s.highest) queue(f, "highest field");
        if (s.range.field) queue(*s.range.field, "range field");
    }
    lay_out_rows();
    stops_.resize(decl_.sorts.size());
    range_saved_.resize(decl_.sorts.size());
}

// A row's bytes are the record's over runs of queued fields lying close
// together, the few bytes between them included: a row is made with a copy
// or two, not one per field. Only the queued fields go back.
void Browse::lay_out_rows() {
    constexpr int kGap = 64;  // bytes between two fields that a run still takes
    std::vector<std::size_t> by_offset(slots_.size());
    for (std::size_t i = 0; i < by_offset.size(); ++i) by_offset[i] = i;
    std::stable_sort(by_offset.begin(), by_offset.end(),
                     [&](std::size_t a, std::size_t b) { return slots_[a].offset < slots_[b].offset; });
    row_bytes_ = 0;
    for (std::size_t i : by_offset) {
        Slot& s = slots_[i];
        Slot* run = runs_.empty() ? nullptr : &runs_.back();
        if (run && s.offset <= run->offset + run->width + kGap) {
            run->width = std::max(run->width, s.offset + s.width - run->offset);
        } else {
            runs_.push_back({s.offset, s.width, row_bytes_});
            run = &runs_.back();
        }
        row_bytes_ = run->at + run->width;
        s.at = run->at + (s.offset - run->offset);
        Slot* last = copies_.empty() ? nullptr : &copies_.back();
        if (last && s.offset <= last->offset + last->width && s.at - s.offset == last->at - last->offset)
            last->width = std::max(last->width, s.offset + s.width - last->offset);
        else copies_.push_back(s);
    }
}

// A list unwound with its thread (the runtime ending) is no longer open either.
Browse::~Browse() { give_back_counts(); }

void Browse::give_back_counts() {
    if (flagged_) {
        --*decl_.open_flag;
        flagged_ = false;
    }
    if (counted_) {
        if (review_) {
            std::int32_t* open = counter(decl_.open_counter);
            *open = 0;
            if (auto it = open_lists().find(open); it != open_lists().end() && it->second.list == this)
                open_lists().erase(it);
        } else {
            --*counter(decl_.open_counter);
        }
        counted_ = false;
    }
}

// ---------------------------------------------------------------- the procedure

void Browse::run() {
    if (!start()) return;
    if (const OpenRefusal& r = decl_.refuse_open; r.when && r.when()) {
        rt::message(r.text, r.title, r.icon, rt::button::Ok);
        PROCEDURERETURN();
        return;
    }
    before_open();
    PREPAREPROCEDURE();
    while (w_->accept()) handle();
    PROCEDURERETURN();
}

namespace {
// A start refused because its list runs under review, on the thread
// `*open`, hands it over and brings its window forward.
void pass_to_open(std::int32_t* open, HandOver h) {
    OpenList& running = open_lists()[open];
    running.pending = std::move(h);
    rt::post(rt::Event::GainFocus, 0, *open);
    // A list waiting in its form: the form comes forward.
    if (running.list && running.in_form && *running.in_form) rt::activate_thread(*open);
}
}  // namespace

bool hand_over_to_open(const char* open_counter, const std::function<rt::Predicate()>& filter) {
    if (!choices().review) return false;
    std::int32_t* open = counter(open_counter);
    if (!open || *open == 0) return false;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    HandOver h;
    if (filter) h.filter = std::make_unique<rt::Predicate>(filter());
    pass_to_open(open, std::move(h));
    return true;
}

bool Browse::start() {
    state_.LOCALREQUEST = state_.ORIGINALREQUEST = GLOBALREQUEST;
    LOCALRESPONSE = response::Cancelled;
    FORCEREFRESH = false;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    if (std::int32_t* open = counter(decl_.open_counter)) {
        review_ = decl_.review || choices().review;
        if (review_) {
            if (*open != 0) {
                HandOver h;
                if (decl_.filter) h.filter = std::make_unique<rt::Predicate>(decl_.filter());
                h.adopt = hand_over();
                pass_to_open(open, std::move(h));
                return false;
            }
            *open = rt::current_thread();
            open_lists()[open] = {this, std::nullopt, &in_form_};
        } else {
            if (*open >= 1) return false;
            ++*open;
        }
        counted_ = true;
    }
    if (rt::keycode() == rt::key::MouseRight) rt::forget_keycode();
    take_filter();
    return true;
}

void Browse::take_filter() {
    if (decl_.filter) filter_ = std::make_unique<rt::Predicate>(decl_.filter());
}

void Browse::bind(rt::WindowDef& def) {
    std::vector<const rt::TableDecl::Field*> cols;
    std::vector<rt::ListColumn> shown;
    for (const auto& c : decl_.columns) {
        cols.push_back(&rt::field(c.field).decl());
        shown.push_back(c.column);
    }
    if (decl_.controls.help) {  // the platform's help: at the window's keyword unless the window says otherwise
        rt::StdAction& a = def.controls.at(static_cast<std::size_t>(decl_.controls.help - 1)).action;
        if (a == rt::StdAction::None) a = rt::StdAction::Help;
    }
    rt::ControlDef& list = def.controls.at(static_cast<std::size_t>(decl_.controls.list - 1));
    list.columns = std::move(shown);
    list.rows = std::make_shared<PageRows>(page_, slots_, std::move(cols));
    list.page = true;  // the list holds one page; scrolling is the engine's
    std::vector<int> keys = {rt::key::MouseLeft2, rt::key::Insert, rt::key::Delete, rt::key::CtrlEnter};
    // Typed characters reach the locator.
    for (char c = '0'; c <= '9'; ++c) keys.push_back(rt::key::of_char(c));
    for (char c = 'A'; c <= 'Z'; ++c) keys.push_back(rt::key::of_char(c));
    for (int k : keys)
        if (std::find(list.alerts.begin(), list.alerts.end(), k) == list.alerts.end()) list.alerts.push_back(k);
}

// The user table first when Delete checks rights, then the others, the
// list's own table last.
void Browse::take_tables() {
    rt::OpeningTogether together;
    if (decl_.rights_on_delete) uses_.take(FILEUSER);
    for (const rt::TableDecl* t : decl_.tables) uses_.take(*t);
    uses_.take(*decl_.table);
}

void Browse::PREPAREPROCEDURE() {
    take_tables();
    if (decl_.open_flag) {
        ++*decl_.open_flag;
        flagged_ = true;
    }
    if (const std::string& face = choices().face; !face.empty() && !decl_.keeps_font) {
        std::string& f = decl_.window.font.face;
        if (f == "Times New Roman" || f == "MS Sans Serif") f = face;
    }
    bind(decl_.window);
    own_window_ = std::make_unique<rt::Window>(decl_.window);
    w_ = own_window_.get();
    w_->open();
    WINDOWOPENED = true;
    w_->props().min_w = w_->rect().w;
    w_->props().min_h = w_->rect().h;
    if (spreads()) WINRESIZE.INITIALIZE(*w_, WINDOWRESIZETYPE::SpreadStrategy);
    state_.RECORDCOUNT = 0;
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
    if (c.select && state_.LOCALREQUEST != request::Select) {
        w_->hide(c.select);
        w_->disable(c.select);
    }
}

void Browse::PROCEDURERETURN() {
    view_.reset();
    uses_.release();
    if (WINDOWOPENED) {
        w_->close();
        WINDOWOPENED = false;
    }
    give_back_counts();
    GLOBALRESPONSE = LOCALRESPONSE ? LOCALRESPONSE : response::Cancelled;
    page_.clear();
    state_.RECORDCOUNT = 0;
    for (auto& s : stops_) s = Distribution{};
}

// A list placed in a window its caller runs.
void Browse::attach(rt::Window& window) {
    w_ = &window;
    take_filter();
    take_tables();
    state_.LOCALREQUEST = state_.ORIGINALREQUEST = 0;
    LOCALRESPONSE = response::Cancelled;
    prepare_controls();
    REFRESHWINDOW(true);
    WINDOWINITIALIZED = true;
}

bool Browse::take() {
    const BrowseControls& c = decl_.controls;
    const int f = w_->field();
    if (f == 0) {
        if (w_->event() == rt::Event::GainFocus) REFRESHWINDOW(true);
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
    uses_.release();
    page_.clear();
    state_.RECORDCOUNT = 0;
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
                REFRESHWINDOW();  // INITIALIZEWINDOW
                WINDOWINITIALIZED = true;
            }
            w_->select(c.list);
            break;
        case rt::Event::GainFocus:
            if (review_) {
                rt::activate_thread(rt::current_thread());
                w_->set_minimised(false);
                *counter(decl_.open_counter) = rt::current_thread();
                take_hand_over();
            }
            REFRESHWINDOW(true);
            WINDOWINITIALIZED = true;
            break;
        case rt::Event::Sized:
            if (spreads()) WINRESIZE.RESIZE();
            REFRESHWINDOW(true);
            REFRESHWINDOW(true);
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
        static_cast<void>(GETRECORD());  // nothing acts on the record
        LOCALRESPONSE = response::Cancelled;
        w_->post(rt::Event::CloseWindow);
    } else if (e == rt::Event::Accepted && f == c.help) {
        static_cast<void>(GETRECORD());  // the runtime opens the help at the window's keyword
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
    if (e != rt::Event::Accepted) return;
    // Checked when the button is pressed, before the form is asked; the
    // focus given back to the button raises no second box.
    if (f == c.del && decl_.rights_on_delete && !CHECK_USERS()) {
        w_->select(c.del);
        return;
    }
    const bool read = GETRECORD();  // SYNCWINDOW
    if (f == c.insert) {
        table_->clear();
        static_cast<void>(range_filter());  // a new record of a limited list belongs to its parent
        CALLUPDATE(request::Insert);
    } else if (!read) {
        STOPACTION(f);
    } else if (f == c.change) {
        CALLUPDATE(request::Change);
    } else if (f == c.del) {
        CALLUPDATE(request::Delete);
    } else if (f == c.select) {
        LOCALRESPONSE = response::Completed;
        w_->post(rt::Event::CloseWindow);
    }
}

void Browse::press(int control) {
    if (control) w_->post(rt::Event::Accepted, control);
}

void Browse::colour_tab() {
    const int sheet = decl_.controls.sheet;
    if (!sheet) return;
    int chosen = w_->choice(sheet), k = 0, tab = 0;
    // Looked through unchanged: a control taken to change is drawn again.
    const rt::Window& w = *w_;
    for (int n = 1; n <= w.count() && !tab; ++n)
        if (w.control(n).def.kind == rt::ControlKind::Tab && w.control(n).def.parent == sheet && ++k == chosen)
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

// Worked out again only when the list's height or font changed.
int Browse::page_size() const {
    const rt::Control& c = w_->control(decl_.controls.list);
    const rt::fonts::Font& font = c.def.font ? *c.def.font : w_->def().font;
    PageLayout& l = page_layout_;
    const bool across = rt::layout::scrolls_across(c.def, c.pos);
    if (l.rows == 0 || l.height != c.pos.h || l.across != across || l.font.face != font.face ||
        l.font.points != font.points || l.font.bold != font.bold || l.font.italic != font.italic)
        l = {c.pos.h, font, std::max(1, rt::layout::list_rows(c.def, c.pos, w_->def().font)), across};
    return l.rows;
}

int Browse::sort_count() const { return static_cast<int>(decl_.sorts.size()); }

// Index of the current sort order's stops and saved range value (the first
// before any sort was selected).
std::size_t Browse::sort_slot() const {
    return static_cast<std::size_t>(std::clamp<int>(state_.SORTORDER, 1, sort_count()) - 1);
}

const SortOrder& Browse::sort() const { return decl_.sorts[sort_slot()]; }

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
    if (!decl_.quickscan || QUICKSCAN == on) return;
    table_->send(on ? "QUICKSCAN=on" : "QUICKSCAN=off");
    QUICKSCAN = on;
}

// The view of the current sort, opened and placed: at the start of the key,
// at the buffer's key value, or at a position.
// The range field set to its parent's value, and the filter that keeps the
// records carrying it; no filter without a range.
rt::Predicate Browse::range_filter() {
    const SortOrder& s = sort();
    rt::Predicate filter;
    if (s.range.field && s.range.parent) {
        const rt::Field f = rt::field(*s.range.field);
        const std::string v = s.range.parent();
        if (is_text(f.decl())) {
            f.set(v);
            filter = rt::where::eq(f, v, s.key.decl().nocase);
        } else {
            double d = std::strtod(v.c_str(), nullptr);
            f.set(d);
            filter = rt::where::eq(f, d);
        }
    }
    return filter;
}

bool Browse::open_view(bool at_value, const std::string* position) {
    if (view_) view_->close();
    const SortOrder& s = sort();
    rt::Predicate filter = range_filter();
    auto also = [&filter](rt::Predicate p) {
        if (filter.op() == rt::Predicate::Op::always) filter = std::move(p);
        else filter = rt::where::all_of({std::move(filter), std::move(p)});
    };
    if (filter_) also(*filter_);
    if (decl_.view_filter) also(decl_.view_filter());
    // Without a filter there is nothing to build again: the view of the
    // same order opens again.
    const bool unfiltered = filter.op() == rt::Predicate::Op::always;
    if (!view_ || view_filtered_ || !unfiltered || !(view_key_ == s.key)) {
        // A list filtered to one record's rows shows every one of them, a
        // row whose sort key fields are all blank too.
        view_ = std::make_unique<rt::View>(*table_, s.key, queued_, std::move(filter),
                                           filter_ || decl_.owner_rows || decl_.blank_keys ? rt::View::Rows::all : rt::View::Rows::keyed);
        view_key_ = s.key;
        view_filtered_ = !unfiltered;
    }
    view_->open();
    if (rt::table_error()) {
        STANDARDWARNING(warn::ViewOpenError);
        return false;
    }
    if (position) view_->reset(*position);
    else if (at_value) view_->set_value();
    if (rt::table_error()) {
        STANDARDWARNING(warn::ViewOpenError);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the page

// Reads up to `count` accepted records from the edge of the page (or from
// where the view stands when the page is empty) and, with `add`, makes them
// rows, dropping rows at the far edge to keep one page. A read error other
// than the end of the key shows warning 35 and closes the window.
int Browse::fill(Dir dir, int count, bool add) {
    const bool forward = dir == Dir::Forward;
    // From a view just opened, either way: reading to the end reads it all.
    const bool fresh = from_start_ && add && page_.empty();
    from_start_ = false;
    whole_ = false;
    ended_ = false;
    // Resuming strictly past the edge row: it is not read again.
    if (!page_.empty() && view_) view_->resume_after((forward ? page_.back() : page_.front()).mark);
    if (!view_) open_view(false, nullptr);
    if (count > 1) quickscan(true);
    const int rows = page_size();
    // A record found without adding it is where a page then starts: the
    // query reads that page at once.
    view_->expect(add ? count : rows, std::exchange(expect_all_, false));
    const char* rec = table_->record();  // the running thread's: the same for every row
    int read = 0;
    while (read < count) {
        if (forward) view_->next();
        else view_->previous();
        const int err = rt::table_error();
        if (err == rt::code::end_of_records) {
            RESTORERESETVALUES();
            ended_ = true;
            whole_ = fresh;
            if (add && read > 0) take_ends(forward);
            if (fresh) {
                const Distribution& r = read_ends_;
                seen_.low_text = forward ? r.low_text : r.high_text;
                seen_.low = forward ? r.low : r.high;
                seen_.high_text = forward ? r.high_text : r.low_text;
                seen_.high = forward ? r.high : r.low;
            }
            break;
        }
        if (err) {
            quickscan(false);
            read_error();
            return read;
        }
        if (!VALIDATERECORD()) continue;
        if (add && read == 0) note_first();
        if (add) {
            if (state_.RECORDCOUNT >= rows && !page_.empty()) {
                if (forward) page_.pop_front();
                else page_.pop_back();
                --state_.RECORDCOUNT;
            }
            FILLQUEUE(page_.grow(forward), rec);
            ++state_.RECORDCOUNT;
        }
        ++read;
    }
    quickscan(false);
    return read;
}

// Warning 35 and the window closes; the reads the same refresh still makes
// (the thumb's ends after the page) fail alike and say nothing more.
void Browse::read_error() {
    if (read_failed_) return;
    read_failed_ = true;
    STANDARDWARNING(warn::RecordRetrievalError, table_->label());
    w_->post(rt::Event::CloseWindow);
}

void Browse::FILLQUEUE(Row& row, const char* rec) const {
    row.raw.resize(static_cast<std::size_t>(row_bytes_));
    for (const Slot& s : runs_) std::memcpy(row.raw.data() + s.at, rec + s.offset, static_cast<std::size_t>(s.width));
    view_->mark(row.mark);
}

std::string Browse::position_of(const Row& row) const { return view_ ? view_->position_of(row.mark) : std::string(); }

void Browse::FILLBUFFER() {
    if (state_.CURRENTCHOICE < 1 || state_.CURRENTCHOICE > state_.RECORDCOUNT) return;
    const Row& row = page_[static_cast<std::size_t>(state_.CURRENTCHOICE - 1)];
    char* rec = table_->record();
    for (const Slot& s : copies_) std::memcpy(rec + s.offset, row.raw.data() + s.at, static_cast<std::size_t>(s.width));
}

void Browse::RESET() { open_view(false, nullptr); }

void Browse::RESTORERESETVALUES() {
    const SortOrder& s = sort();
    if (s.range.field && s.range.restore) s.range.restore(range_saved_[sort_slot()]);
}

void Browse::REFRESHPAGE(Refresh mode) {
    rt::busy(true);
    std::string highlighted;  // the mark of the record to select after the rebuild
    if (mode == Refresh::AtLocated) {
        if (view_) {
            view_->mark(highlighted);
            view_->again();
        }
    } else if (!page_.empty()) {
        const std::int32_t choice = state_.CURRENTCHOICE;
        std::size_t at = choice >= 1 && choice <= state_.RECORDCOUNT ? static_cast<std::size_t>(choice - 1)
                                                                     : page_.size() - 1;
        highlighted = page_[at].mark;
        const std::string first = position_of(page_.front());
        open_view(false, &first);
    } else {
        RESET();
        from_start_ = true;
    }
    page_.clear();
    state_.RECORDCOUNT = 0;
    const Dir dir = mode == Refresh::LastPage ? Dir::Backward : Dir::Forward;
    const int rows = page_size();
    const int missing = rows - fill(dir, rows);
    if (!highlighted.empty() && missing > 0) {
        // Near an end of the key: complete the page from the other side.
        const bool to_end = dir == Dir::Forward && ended_ && state_.RECORDCOUNT > 0;
        const Distribution after = read_ends_;
        if (state_.RECORDCOUNT == 0) RESET();
        const int before = fill(dir == Dir::Forward ? Dir::Backward : Dir::Forward, missing);
        // Read to both ends: the page holds every record.
        if (to_end && ended_) {
            whole_ = true;
            seen_.low_text = before > 0 ? read_ends_.high_text : after.low_text;
            seen_.low = before > 0 ? read_ends_.high : after.low;
            seen_.high_text = after.high_text;
            seen_.high = after.high;
        }
    }
    if (!highlighted.empty())
        select_on_page(state_.RECORDCOUNT, [&](const std::string& mark) { return view_->same(mark, highlighted); });
    else
        select_on_page(mode == Refresh::LastPage ? state_.RECORDCOUNT : 1, {});
    rt::busy(false);
}

void Browse::select_on_page(std::int32_t otherwise, const std::function<bool(const std::string& mark)>& pick) {
    if (state_.RECORDCOUNT > 0) {
        state_.CURRENTCHOICE = otherwise;
        if (pick)
            for (std::int32_t r = 1; r <= state_.RECORDCOUNT; ++r)
                if (pick(page_[static_cast<std::size_t>(r - 1)].mark)) {
                    state_.CURRENTCHOICE = r;
                    break;
                }
        w_->set_choice(decl_.controls.list, state_.CURRENTCHOICE);
        FILLBUFFER();
        set_buttons(true);
    } else {
        table_->clear();
        state_.CURRENTCHOICE = 0;
        w_->set_choice(decl_.controls.list, 0);
        set_buttons(false);
    }
}

// Rebuilds the page to start at the record the buffer holds (on position:
// found by its own unique key, then placed in the sort's key) or at the
// first record at or after the buffer's key value.
void Browse::LOCATERECORD(Locate mode) {
    const SortOrder& s = sort();
    if (mode == Locate::OnPosition) {
        const rt::TableDecl::Key* primary = decl_.table->primary_key();
        rt::Key by = primary ? rt::Key{decl_.table, decl_.table->index_of(*primary)}
                             : s.key;
        table_->get(by);
        if (rt::table_error() == 0) {
            const std::string position = table_->position(s.key);
            open_view(false, &position);
        } else {
            mode = Locate::OnValue;
        }
    }
    if (mode == Locate::OnValue) open_view(true, nullptr);
    page_.clear();
    state_.RECORDCOUNT = 0;
    const bool found = fill(Dir::Forward, 1, false) == 1;
    REFRESHPAGE(found ? Refresh::AtLocated : Refresh::LastPage);
    POSTNEWSELECTION();
}

// A locate on the buffer's key value in an order whose records all fit one
// page, as the last page showed: the order is read from the top, one read
// where a locate makes two or three, and the row selected is the one the
// locate would find first. False, the buffer as it was, when they no
// longer fit a page (another station added some): the caller locates.
bool Browse::locate_on_short_order() {
    view_->note_value();  // the view was just reset to its start
    const std::vector<char> held(table_->record(), table_->record() + table_->record_length());
    rt::busy(true);
    page_.clear();
    state_.RECORDCOUNT = 0;
    from_start_ = true;
    expect_all_ = true;
    fill(Dir::Forward, page_size());
    if (!whole_ && !read_failed_) {
        std::memcpy(table_->record(), held.data(), held.size());
        page_.clear();
        state_.RECORDCOUNT = 0;
        rt::busy(false);
        return false;
    }
    // None at or after it: the last, as a locate that reads back from the end.
    select_on_page(state_.RECORDCOUNT, [&](const std::string& mark) { return view_->at_or_after_noted(mark); });
    rt::busy(false);
    POSTNEWSELECTION();
    return true;
}

// ---------------------------------------------------------------- scrolling

bool Browse::SCROLLONE(Dir dir) {
    const bool up = dir == Dir::Backward;
    if (up && state_.CURRENTCHOICE > 1) {
        --state_.CURRENTCHOICE;
    } else if (!up && state_.CURRENTCHOICE < state_.RECORDCOUNT) {
        ++state_.CURRENTCHOICE;
    } else {
        return fill(dir, 1) < 1;
    }
    return false;
}

bool Browse::SCROLLPAGE(Dir dir) {
    const int rows = page_size();
    const int missing = rows - fill(dir, rows);
    if (missing > 0) {
        if (dir == Dir::Backward) state_.CURRENTCHOICE = std::max<std::int32_t>(1, state_.CURRENTCHOICE - missing);
        else state_.CURRENTCHOICE = std::min(state_.RECORDCOUNT, state_.CURRENTCHOICE + missing);
    }
    return missing > 0;
}

void Browse::SCROLLEND(Dir from) {
    page_.clear();
    state_.RECORDCOUNT = 0;
    RESET();
    fill(from == Dir::Forward ? Dir::Forward : Dir::Backward, page_size());
    state_.CURRENTCHOICE = from == Dir::Forward ? std::min<std::int32_t>(1, state_.RECORDCOUNT) : state_.RECORDCOUNT;
}

void Browse::PROCESSSCROLL() {
    if (state_.RECORDCOUNT == 0) return;
    const rt::Event e = w_->event();
    const int chosen = w_->choice(decl_.controls.list);
    if (chosen >= 1 && chosen <= state_.RECORDCOUNT) state_.CURRENTCHOICE = chosen;
    const bool up = e == rt::Event::ScrollUp || e == rt::Event::PageUp;
    bool met_end = false;
    switch (e) {
    case rt::Event::ScrollUp: case rt::Event::ScrollDown:
        met_end = SCROLLONE(up ? Dir::Backward : Dir::Forward);
        break;
    case rt::Event::PageUp: case rt::Event::PageDown:
        met_end = SCROLLPAGE(up ? Dir::Backward : Dir::Forward);
        break;
    default: SCROLLEND(e == rt::Event::ScrollTop ? Dir::Forward : Dir::Backward); break;
    }
    w_->set_choice(decl_.controls.list, state_.CURRENTCHOICE);
    POSTNEWSELECTION();
    if (sort().stops == Stops::None) {
        std::uint8_t& thumb = state_.CURRENTSCROLL;
        thumb = 50;
        if (state_.RECORDCOUNT < page_size()) thumb = 0;
        else if (met_end) thumb = up ? 0 : 100;
    }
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
    if (state_.RECORDCOUNT < page_size()) {
        list.scrollbar = false;  // every record is on the page
        return;
    }
    list.scrollbar = true;
    const rt::Field f = rt::field(sort().locator);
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
    state_.CURRENTSCROLL = static_cast<std::uint8_t>(k == 0 ? 100 : k == 1 ? 0 : k);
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
    const rt::Field f = rt::field(sort().locator);
    if (const auto* t = text_stops()) f.set((*t)[static_cast<std::size_t>(p - 1)]);
    else if (const auto* n = number_stops()) f.set((*n)[static_cast<std::size_t>(p - 1)]);
    else return;
    LOCATERECORD(Locate::OnValue);
}

bool Browse::read_edge(bool last, std::string& text, double& number) {
    RESET();
    view_->expect(1);
    for (;;) {
        if (last) view_->previous();
        else view_->next();
        const int err = rt::table_error();
        if (err == rt::code::end_of_records) {
            RESTORERESETVALUES();
            return false;
        }
        if (err) {
            read_error();
            return false;
        }
        if (VALIDATERECORD()) break;
    }
    const rt::Field f = rt::field(sort().locator);
    text = std::string(f.str());
    number = f.real();
    return true;
}

// A fresh page's first and last records: where the thumb's stops begin or
// end when the page holds every record. Their locator values are wanted
// only when a fill meets an end: the first record's bytes are kept, the
// last's are in the row it made.
void Browse::note_first() { edge_low_.assign(rt::field(sort().locator).str()); }

// Their values, worked out in the locator's own place in the buffer, which
// is then given back what it held.
void Browse::take_ends(bool forward) {
    const rt::Field f = rt::field(sort().locator);
    const auto q = std::find(queued_.begin(), queued_.end(), sort().locator);
    const Slot& slot = slots_[static_cast<std::size_t>(q - queued_.begin())];
    const Row& last = forward ? page_.back() : page_.front();
    const std::string high = last.raw.substr(static_cast<std::size_t>(slot.at), static_cast<std::size_t>(slot.width));
    char* p = f.data();
    const std::string held(f.str());
    auto take = [&](const std::string& bytes, std::string& text, double& number) {
        std::memcpy(p, bytes.data(), bytes.size());
        text = bytes;
        number = f.real();
    };
    take(edge_low_, read_ends_.low_text, read_ends_.low);
    take(high, read_ends_.high_text, read_ends_.high);
    std::memcpy(p, held.data(), held.size());
}

void Browse::INITIALIZEBROWSE() {
    all_shown_ = whole_;
    const SortOrder& s = sort();
    if (s.stops != Stops::Built) {
        quickscan(true);
        quickscan(false);
        return;
    }
    Distribution d;
    bool found;
    if (std::exchange(whole_, false)) {
        // The page just read holds every record from the first to the last:
        // its ends need no reading again.
        found = state_.RECORDCOUNT > 0;
        d = seen_;
    } else {
        // The buffer holds the selected row; reading the ends must not change it.
        std::vector<char> saved(table_->record(), table_->record() + table_->record_length());
        quickscan(true);
        found = read_edge(true, d.high_text, d.high) && read_edge(false, d.low_text, d.low);
        quickscan(false);
        std::memcpy(table_->record(), saved.data(), saved.size());
    }
    if (!found) return;
    // The same ends give the same stops.
    const Distribution& kept = stops_[sort_slot()];
    if ((!kept.text.empty() || !kept.number.empty()) && kept.low_text == d.low_text &&
        kept.high_text == d.high_text && kept.low == d.low && kept.high == d.high)
        return;
    const auto& fd = rt::field(s.locator).decl();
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

// ---------------------------------------------------------------- selection, keys, pop-up menu

void Browse::POSTNEWSELECTION() {
    if (NEWSELECTPOSTED) return;
    NEWSELECTPOSTED = true;
    w_->post(rt::Event::NewSelection, decl_.controls.list);
}

void Browse::NEWSELECTION() {
    NEWSELECTPOSTED = false;
    const int chosen = w_->choice(decl_.controls.list);
    if (state_.RECORDCOUNT > 0 && chosen >= 1 && chosen <= state_.RECORDCOUNT) state_.CURRENTCHOICE = chosen;
    if (w_->keycode() == rt::key::MouseRight) {
        popup_menu();
        return;
    }
    if (state_.RECORDCOUNT == 0) return;
    FILLBUFFER();
    place_thumb();
    REFRESHWINDOW();
}

void Browse::popup_menu() {
    const BrowseControls& c = decl_.controls;
    const bool empty = state_.RECORDCOUNT == 0;
    std::vector<int> items;
    std::string text;  // POPUPTEXT
    for (int b : {c.insert, c.change, c.del}) {
        if (!b) continue;
        if (!text.empty()) text.push_back('|');
        if (b != c.insert && empty) text.push_back('~');
        text.append(w_->control(b).def.text);
        items.push_back(b);
    }
    if (c.select) {
        text.append("|-|");
        if (state_.LOCALREQUEST != request::Select || empty) text.push_back('~');
        text.append("&Select");
        items.push_back(c.select);
    }
    const int item = rt::popup(text);
    if (item >= 1 && item <= static_cast<int>(items.size())) press(items[static_cast<std::size_t>(item - 1)]);
}

// The locator field of a row as its first character is compared.
std::string Browse::locator_text() const {
    const rt::Field f = rt::field(sort().locator);
    if (is_text(f.decl())) return std::string(f.str());
    return number_text(f.real());
}

void Browse::ALERTKEY() {
    const BrowseControls& c = decl_.controls;
    const int k = w_->keycode();
    if (state_.RECORDCOUNT == 0) {
        if (k == rt::key::Insert) press(c.insert);
        return;
    }
    const int chosen = w_->choice(c.list);
    if (chosen >= 1 && chosen <= state_.RECORDCOUNT) state_.CURRENTCHOICE = chosen;
    if (k == rt::key::MouseLeft2) {
        press(c.select && state_.LOCALREQUEST == request::Select ? c.select : c.change);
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

// The same character again steps to the next row while it begins with it;
// another character locates the first record at or after it.
void Browse::step_locator(char typed) {
    auto first_matches = [&] {
        FILLBUFFER();
        const std::string t = locator_text();
        return !t.empty() && rt::upper(t[0]) == typed;
    };
    if (first_matches()) {
        SCROLLONE(Dir::Forward);
        w_->set_choice(decl_.controls.list, state_.CURRENTCHOICE);
        FILLBUFFER();
    }
    if (first_matches()) return;
    const SortOrder& s = sort();
    const rt::Field f = rt::field(s.locator);
    if (is_text(f.decl())) {
        f.set(std::string(1, typed));
    } else {
        const double digit = typed >= '0' && typed <= '9' ? typed - '0' : 0;
        f.set(s.digit == Digit::AddressPart ? digit * 1e9 : digit);
    }
    for (const auto& b : s.blank) rt::field(b).set("");  // "", never a null view, to copy from
    for (const auto& h : s.highest) {
        const rt::Field later = rt::field(h);
        switch (later.decl().type) {
        case rt::FieldType::BYTE: later.set(std::int64_t{255}); break;
        case rt::FieldType::SHORT: later.set(std::int64_t{32767}); break;
        case rt::FieldType::LONG: later.set(std::int64_t{2147483647}); break;
        default: later.set(1e300); break;
        }
    }
    LOCATERECORD(Locate::OnValue);
}

bool Browse::GETRECORD() {
    if (state_.RECORDCOUNT == 0) return true;
    const int chosen = w_->choice(decl_.controls.list);
    state_.CURRENTCHOICE = std::clamp<std::int32_t>(chosen, 1, state_.RECORDCOUNT);
    table_->watch();
    return table_->get_position(position_of(page_[static_cast<std::size_t>(state_.CURRENTCHOICE - 1)]));
}

void Browse::SELECTSORT() {
    const std::uint8_t last = state_.SORTORDER;
    bool changed = false;  // the range's parent value changed
    const int sheet = decl_.controls.sheet;
    const int tab = sheet ? w_->choice(sheet) : 1;
    state_.SORTORDER = static_cast<std::uint8_t>(tab >= 1 && tab <= std::max(tabs_, sheet ? 0 : 1) ? tab : sort_count());
    const SortOrder& s = sort();
    if (s.range.field && s.range.parent) {
        std::string& saved = range_saved_[sort_slot()];
        const std::string now = s.range.parent();
        if (now != saved) {
            if (last != 0) changed = true;
            saved = now;
        }
    }
    if (restart_) {
        changed = true;
        restart_ = false;
    }
    if (state_.SORTORDER != last || changed || FORCEREFRESH) {
        const bool on_value = last == 0 && state_.LOCALREQUEST == request::Select;
        // An empty page has no record to keep in view: the new order is
        // read from the top, one read where a locate makes two.
        const bool from_top = !on_value && (last == 0 || changed || state_.RECORDCOUNT == 0);
        // The refresh's reads (the record, the page, the thumb's ends) run
        // back to back: they share one snapshot. An empty page read again
        // from the top is mostly one read, which sharing only slows.
        std::optional<rt::ReadingTogether> together;
        if (!from_top || state_.RECORDCOUNT > 0) together.emplace();
        // A record gone meanwhile still has its row's key values in the
        // buffer to locate on; a page read from the top locates on none.
        if (!from_top) static_cast<void>(GETRECORD());
        RESET();
        if (on_value) {
            LOCATERECORD(Locate::OnValue);
        } else if (from_top) {
            page_.clear();
            state_.RECORDCOUNT = 0;
            REFRESHPAGE(Refresh::FromTop);
            POSTNEWSELECTION();
        } else if (!all_shown_ || !locate_on_short_order()) {
            LOCATERECORD(Locate::OnValue);
        }
        if (state_.RECORDCOUNT) FILLBUFFER();
        INITIALIZEBROWSE();
    } else if (state_.RECORDCOUNT) {
        FILLBUFFER();
    }
}

void Browse::REFRESHWINDOW(bool force) {
    if (force) FORCEREFRESH = true;
    if (w_->in_accept_all()) return;
    SELECTSORT();
    w_->control(decl_.controls.list).scroll = state_.CURRENTSCROLL;
    w_->display();
    FORCEREFRESH = false;
}

// ---------------------------------------------------------------- buttons

// The signed-on user's supervisor flag, read afresh from the user table.
bool Browse::CHECK_USERS() {
    if (services::is_supervisor()) return true;
    rt::beep();
    rt::message("Unauthorized Access", "Access Error", decl_.refusal_icon, rt::button::Ok);  // SHOW_ERROR
    rt::notice(services::right_refused("SPRGRP"));
    return false;
}

// BUTTONINSERT, BUTTONCHANGE and BUTTONDELETE: the form is called with the
// request, then the page rebuilt around what it did.
void Browse::CALLUPDATE(std::int32_t request) {
    state_.LOCALREQUEST = request;
    if (view_) view_->close();
    GLOBALREQUEST = request;
    VCRREQUEST = 0;
    // Under review a "&View" button shows the record: its form keeps nothing.
    request_view(review_ && request == request::Change && decl_.controls.change > 0 &&
                 rt::field_label(*w_, decl_.controls.change) == "View");
    in_form_ = true;
    if (decl_.form) decl_.form();
    request_view(false);  // a form of its own making never took it
    in_form_ = false;
    LOCALRESPONSE = GLOBALRESPONSE;
    if (take_hand_over()) {
        // Another start's values came while the form was open: its page is
        // read now, from the top.
        state_.LOCALREQUEST = state_.ORIGINALREQUEST;
        LOCALRESPONSE = response::Cancelled;
        REFRESHWINDOW(true);
        w_->select(decl_.controls.list);
        return;
    }
    const bool completed = LOCALRESPONSE == response::Completed;
    REBUILDAFTER(request, completed, request == request::Delete && completed);
}

bool Browse::take_hand_over() {
    if (!review_) return false;
    auto it = open_lists().find(counter(decl_.open_counter));
    if (it == open_lists().end() || it->second.list != this || !it->second.pending) return false;
    HandOver h = std::move(*it->second.pending);
    it->second.pending.reset();
    if (h.filter) filter_ = std::move(h.filter);
    if (h.adopt) h.adopt(*this);
    restart_ = true;
    return true;
}

// The selected record could not be read again: the action stops with the
// error its own procedure gives for it, the form is not called and nothing
// is written (the buffer holds no record to act on).
void Browse::STOPACTION(int control) {
    const BrowseControls& c = decl_.controls;
    const bool gone = rt::table_error() == rt::code::not_found;
    std::int32_t request = request::Change;
    if (control == c.del) {
        request = request::Delete;
        for (;;) {
            RISAVEERROR();
            STANDARDWARNING(warn::DeleteError, table_->label());
            if (STANDARDWARNING(warn::DeleteRetry) != rt::button::Yes) break;
            if (GETRECORD()) {
                CALLUPDATE(request::Delete);
                return;
            }
        }
    } else if (control == c.select) {
        // A list that cannot give the chosen record returns none.
        RISAVEERROR();
        STANDARDWARNING(warn::RecordRetrievalError, table_->label());
        LOCALRESPONSE = response::Cancelled;
        w_->post(rt::Event::CloseWindow);
        return;
    } else if (gone) {
        // Change or view: a record deleted elsewhere is one changed by
        // another station, as the table layer answers a write to it.
        SAVEERRORCODE = rt::code::changed;
        SAVEERROR = rt::table_error_message(rt::code::changed);
        STANDARDWARNING(warn::UpdateError, "Record Changed by Another Station");
    } else {
        RISAVEERROR();
        STANDARDWARNING(warn::UpdateError, table_->label());
    }
    state_.LOCALREQUEST = request;
    REBUILDAFTER(request, false, gone);
}

// The page rebuilt around what the form did (or around the record that
// went: `row_gone` takes its row off the page first).
void Browse::REBUILDAFTER(std::int32_t request, bool completed, bool row_gone) {
    RESET();
    if ((request == request::Insert || request == request::Change) && completed) {
        LOCATERECORD(Locate::OnPosition);  // the page starts at the record as saved
    } else {
        if (row_gone && state_.CURRENTCHOICE >= 1 && state_.CURRENTCHOICE <= state_.RECORDCOUNT) {
            page_.erase(static_cast<std::size_t>(state_.CURRENTCHOICE - 1));
            --state_.RECORDCOUNT;
        }
        REFRESHPAGE(Refresh::SamePage);
    }
    INITIALIZEBROWSE();
    POSTNEWSELECTION();
    w_->select(decl_.controls.list);
    state_.LOCALREQUEST = state_.ORIGINALREQUEST;
    LOCALRESPONSE = response::Cancelled;
    REFRESHWINDOW();
}

void register_window(BrowseDecl& b, const RegisterWindow& w) {
    namespace def = rt::def;
    rt::WindowDef& d = b.window;
    d.title = w.title;
    d.at = rt::Rect{4, 4, 358, 188};
    d.font = w.font ? *w.font : rt::fonts::Font{"Times New Roman", 8};  // its dialog units, and so the list's rows, follow the font
    d.icon = w.icon;
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = w.help_keyword;
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = w.list_status;
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    d.add(list);                                                     // 1
    if (w.insert_button) {
        auto insert = def::button("&Insert").place(w.view_only ? 245 : 197, 148, 45, 14);
        insert.disabled = w.view_only;
        d.add(insert);                                               // 2
    }
    const int change_button = static_cast<int>(d.controls.size()) + 1;
    auto change = def::button(w.change_text).place(w.view_only ? 197 : 245, 148, 45, 14);
    change.default_button = true;
    d.add(change);                                                   // 3
    const int delete_button = static_cast<int>(d.controls.size()) + 1;
    if (w.delete_button) {
        auto del = def::button("&Delete").place(293, 148, 45, 14);
        del.disabled = w.view_only;
        d.add(del);                                                  // 4
    }
    const int sheet = static_cast<int>(d.controls.size()) + 1;
    d.add(def::sheet().place(4, 4, 350, 162));                       // 5
    for (const auto& tab : w.tabs) d.add(def::tab(tab, sheet));
    const int close = static_cast<int>(d.controls.size()) + 1;
    d.add(def::button("Close").place(w.help_button ? 245 : 293, 170, 45, 14));
    if (w.help_button) {
        auto help = def::button("Help").place(293, 170, 45, 14);
        help.action = w.help;
        d.add(help);
    }
    if (w.one_row) {
        std::vector<int> shown = {change_button};
        if (w.insert_button) d.controls[1].hidden = d.controls[1].disabled = true;
        if (w.delete_button && w.view_only) d.controls[static_cast<std::size_t>(delete_button - 1)].hidden = true;
        else if (w.delete_button) shown.push_back(delete_button);
        for (int n = close; n <= static_cast<int>(d.controls.size()); ++n) shown.push_back(n);
        int x = 293 - 48 * static_cast<int>(shown.size() - 1);
        for (int n : shown) {
            d.controls[static_cast<std::size_t>(n - 1)].at = rt::Rect{x, 170, 45, 14};
            x += 48;
        }
    }
    b.controls = {.list = 1,
                  .insert = w.insert_button ? 2 : 0,
                  .change = change_button,
                  .del = w.delete_button ? delete_button : 0,
                  .select = 0,
                  .sheet = sheet,
                  .close = close,
                  .help = w.help_button ? close + 1 : 0};
}

void toolbar_window(BrowseDecl& b, const ToolbarWindow& w) {
    namespace def = rt::def;
    rt::WindowDef& d = b.window;
    d.title = w.title;
    d.at = rt::Rect{4, 4, w.width, w.height};
    d.icon = w.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(6, 6, w.width - 12, w.height - 32);
    list.status_text = w.message;
    d.add(list);
    const int y = w.height - 20;
    int x = w.width - 6 - (w.insert_and_delete ? 5 : 3) * 46;
    auto button = [&](const char* text, int key) {
        auto c = def::button(text).place(x, y, 44, 14);
        c.key = key;
        x += 46;
        return d.add(c);
    };
    BrowseControls c;
    c.list = 1;
    // The list alerts Insert, Ctrl+Enter and Delete itself.
    if (w.insert_and_delete) c.insert = button("&Insert", 0);
    c.change = button(w.change_text.c_str(), 0);
    d.controls.back().default_button = true;
    if (w.insert_and_delete) c.del = button("&Delete", 0);
    c.select = button("&Select", rt::key::Enter);
    c.close = button("Close", 0);
    b.controls = c;
    b.second_kind = true;
    if (w.resizable) d.flags = d.flags | rt::Resizable;
}

}  // namespace ui
