// FORMPRQT: an open purchase request, changed and finally closed; its items
// listed inside the form and worked in FORMPRDT. Closing archives the
// request and its items in one write transaction, and only when no item is
// still open. BLDPNOTE edits the notes in the form's buffer.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "assets/requests/requests.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/services/calendar.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "purchases/purchase_window.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;
using rt::Align;

const services::ByName DISPREQT2{"DISPREQT2", "Review Resource Request"};

enum Control : int {
    kOrder = 27,
    kDueDate = 29,
    kCalendar = 30,
    kTotal = 34,
    kItems = 35,
    kChange = 36,
    kClose = 37,
    kDelete = 38,
    kNotes = 39,
    kPrint = 40,
    kRequest = 41,
    kSave = 42,
    kExit = 43
};

// The request's items, the buffer of FILEPRDT kept as it was: the list
// inside the form re-seeks by position, but the item form reads the buffer.
class KeepItem {
public:
    KeepItem() : kept_(rt::table(FILEPRDT).record(), static_cast<std::size_t>(FILEPRDT.record_length())) {}
    ~KeepItem() { std::memcpy(rt::table(FILEPRDT).record(), kept_.data(), kept_.size()); }
    KeepItem(const KeepItem&) = delete;
    KeepItem& operator=(const KeepItem&) = delete;

private:
    std::string kept_;
};

// Calls `row` on each item of purchase request `number`, in PDT:PR_KEY
// order, until it answers false; answers the read error that ended the
// walk (0 at the end of the request's items).
template <class Row>
int each_item(std::int32_t number, Row row) {
    rt::Table& t = rt::table(FILEPRDT);
    t.clear();
    PDT->PRNUM = number;
    t.set_value(PDT_PR_KEY);
    for (t.next(); rt::table_error() == 0; t.next()) {
        if (PDT->PRNUM != number) return 0;
        if (!row()) return 0;
    }
    const int e = rt::table_error();
    return e == rt::code::end_of_records ? 0 : e;
}

// A day count at full width, held at the ends of a SHORT.
std::int16_t held(std::int64_t days) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(days, INT16_MIN, INT16_MAX));
}

ui::BrowseDecl items_declaration() {
    ui::BrowseDecl b = purchases::purchase_items(false);
    b.controls = {.list = kItems, .change = kChange, .del = kDelete};
    return b;
}

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.table = &FILEPRSM;
    f.also = {&FILEPRDT};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kOrder;  // control 2 is a label
    f.insert = false;
    f.del = false;
    f.refuse_unopened = true;

    rt::WindowDef& d = f.window;
    d.title = "Update Purchase Requests";
    d.at = rt::Rect{10, 10, 380, 232};
    d.icon = "VLMPURCH.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    const auto shown = [&](const char* label, rt::FieldRef field, const char* picture, int x, int y, int gap, int w) {
        purchases::add_shown(d, label, field, picture, x, y, gap, w);
    };
    auto entry = [&](const char* label, rt::FieldRef field, const char* picture, int x, int y, int gap, int w,
                     const char* status) {
        d.add(def::prompt(label).place(x, y + 1));
        auto e = def::entry(picture, use(field)).place(x + gap, y, w, 11);
        e.status_text = status;
        d.add(e);
    };
    const auto icon = &purchases::icon_button;
    purchases::add_purchase_header(d);
    entry("P.O. #:", PSM.IORDER, "@n_10", 8, 77, 30, 48, "Purchase Order Number");
    rt::added(d, kOrder);
    entry("Due Date:", PSM.PDATE, "@d1", 90, 77, 36, 46, "Due Date");
    rt::added(d, kDueDate);
    rt::add(d, kCalendar, icon(174, 75, "Calendar", "VLMSCHD.ICO"));
    entry("Inv #:", PSM.VORDER, "@n_10", 202, 77, 24, 48, "Vendor Invoice Number");
    shown("Total:", PSM.GTOTAL, "@n$12.2", 282, 78, 26, 62);
    rt::added(d, kTotal);
    auto list = def::list(nullptr, {}).place(4, 94, 372, 110);
    list.status_text = "Browsing Purchase Request Items";
    rt::add(d, kItems, list);
    auto change = def::button("&Change").place(4, 210, 44, 14);
    change.tip = "Change";
    rt::add(d, kChange, change);
    auto close = def::check("Close Request", use(PSM.CLOSE)).place(104, 212, 64, 10);
    close.false_value = "";
    close.status_text = "Close Invoice";
    rt::add(d, kClose, close);
    auto del = def::button("&Delete").place(52, 210, 44, 14);
    del.tip = "Delete";
    rt::add(d, kDelete, del);
    rt::add(d, kNotes, icon(234, 209, "Purchase Request Notes", "NOTEPAD.ICO"));
    auto print = icon(258, 209, "Print", "VLMPRINT.ICO");
    print.status_text = "Print Purchase Request";
    rt::add(d, kPrint, print);
    rt::add(d, kRequest, icon(282, 209, "Resource Request", "VLMREQST.ICO"));
    auto save = icon(326, 209, "Save", "VLMSAVE.ICO");
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kExit, icon(350, 209, "Exit", "VLMCLOSE.ICO"));

    f.children = {
        {.button = kCalendar, .procedure = [] { PSM->PDATE = TINCALENDARSTYLE1(PSM->PDATE); }},
        {.button = kNotes, .procedure = BLDPNOTE},
        {.button = kRequest,
         .procedure = DISPREQT2,
         .before =
             [] {
                 REQNHOLD = PSM->RRNUM;
                 return true;
             }},
    };
    return f;
}

class PurchaseRequestForm final : public ui::Form {
public:
    PurchaseRequestForm() : Form(declaration()), items_(item_list()) { add_list(items_); }

protected:
    void before_snapshot() override { snap_ = ri::RISNAP(FILEPRSM); }

    void after_open() override {
        // After the snapshot: a request without a due date counts as changed.
        if (PSM->PDATE == 0) PSM->PDATE = rt::today();
        CALC_GTOTAL();
    }

    bool event() override {
        // Print acts on its press only, as Save does.
        rt::Window& w = window();
        if (w.field() == kPrint && w.event() == rt::Event::Accepted && !w.in_accept_all()) {
            PRQTHOLD = PSM->PRNUM;
            // The number travels with the thread: a second press, or the
            // form closing, changes nothing of a print under way.
            rt::start([number = PRQTHOLD] { print_purchase_request(number); });
            REFRESHWINDOW();
            return true;
        }
        return false;
    }

    // Save's press: with "Close Request" ticked, the close test and the
    // archiving in place of the ordinary save.
    bool before_pass() override {
        if (PSM->CLOSE.blank()) return true;
        ARCHIVE_REQ();
        return false;
    }

private:
    ui::BrowseDecl item_list() {
        ui::BrowseDecl b = items_declaration();
        // After each call of the item form (Change or Delete) the total
        // follows the items as stored.
        b.form = [this] {
            FORMPRDT();
            CALC_GTOTAL();
        };
        return b;
    }

    void CALC_GTOTAL() {
        double TOTAL2_HLD = 0;
        {
            KeepItem keep;
            each_item(PSM->PRNUM, [&] {
                TOTAL2_HLD += PDT->ITMTOTAL;
                return true;
            });
        }
        if (TOTAL2_HLD != PSM->GTOTAL) {
            PSM->GTOTAL = TOTAL2_HLD;
            window().display(kTotal);
        }
    }

    // Why an archiving stopped, told after its roll-back.
    enum class Stop { none, framing, open_item, changed, failed };

    // CHECK_ITEMS, ARCHIVE_REQ and CHANGE_ITEMS as one write transaction;
    // CLOSE_REQ when it committed.
    void ARCHIVE_REQ() {
        rt::Table& header = table();
        const std::string before(header.record(), static_cast<std::size_t>(FILEPRSM.buffer_length()));
        Stop stop = Stop::none;
        {
            KeepItem keep;
            rt::Transaction tx({&header, &rt::table(FILEPRDT)});
            if (!tx) {
                RISAVEERROR();
                stop = Stop::framing;
            } else {
                stop = CHECK_ITEMS();
                if (stop == Stop::none) {
                    PSM->STATUS = "A";
                    PSM->CDATE = rt::today();
                    PSM->CTIME = rt::clock();
                    const std::int64_t open = static_cast<std::int64_t>(PSM->CDATE) - PSM->ODATE;
                    std::int64_t wait = static_cast<std::int64_t>(PSM->CDATE) - PSM->PDATE;
                    if (wait < open) wait = open;
                    PSM->OPNDAYS = held(open);
                    PSM->WAITDAYS = held(wait);
                    const std::int32_t r = ri::RIUPDATE(FILEPRSM, 0, snap_);
                    if (r == 2) stop = Stop::changed;
                    else if (r != 0) stop = Stop::failed;
                    else stop = CHANGE_ITEMS();
                }
                if (stop == Stop::none && !tx.commit()) {
                    RISAVEERROR();
                    stop = Stop::failed;
                }
                if (stop != Stop::none) tx.rollback();
            }
        }
        rt::Window& w = window();
        switch (stop) {
        case Stop::none:
            ri::discard_pending_warning();
            CLOSE_REQ();
            return;
        case Stop::changed:
            ri::show_pending_warning();  // the stored header is in the buffer now
            break;
        case Stop::open_item:
            std::memcpy(header.record(), before.data(), before.size());
            SHOW_ERROR("Cannot Close - Items not Posted");
            PSM->CLOSE = "";
            w.display();
            rt::beep();
            return;
        case Stop::framing:
            std::memcpy(header.record(), before.data(), before.size());
            ri::discard_pending_warning();
            STANDARDWARNING(warn::TransactionFraming, "Update", "FILEPRSM");
            break;
        case Stop::failed:
            std::memcpy(header.record(), before.data(), before.size());
            if (ri::warning_pending()) ri::show_pending_warning();
            else STANDARDWARNING(warn::UpdateError, rt::table_error_message(SAVEERRORCODE));
            break;
        }
        w.display();
        w.select(kSave);
    }

    // An item not yet received keeps the request open.
    Stop CHECK_ITEMS() {
        FLAG1_HLD = 0;
        const int e = each_item(PSM->PRNUM, [&] {
            if (PDT->STATUS == "O") FLAG1_HLD = 1;
            return FLAG1_HLD == 0;
        });
        if (e != 0) {
            RISAVEERROR();
            return Stop::failed;
        }
        return FLAG1_HLD ? Stop::open_item : Stop::none;
    }

    // Every item of the request archived with it.
    Stop CHANGE_ITEMS() {
        rt::Table& t = rt::table(FILEPRDT);
        std::vector<std::string> rows;
        if (each_item(PSM->PRNUM, [&] {
                rows.push_back(t.position());
                return true;
            }) != 0) {
            RISAVEERROR();
            return Stop::failed;
        }
        for (const std::string& p : rows) {
            if (!t.get_position(p)) {
                RISAVEERROR();
                return Stop::failed;
            }
            PDT->STATUS = "A";
            t.put();
            if (rt::table_error() != 0) {
                RISAVEERROR();
                return Stop::failed;
            }
        }
        return Stop::none;
    }

    // The request is archived: the form ends, answering cancelled.
    void CLOSE_REQ() { end(response::Cancelled); }

    static void SHOW_ERROR(const std::string& ERRORMSG) {
        rt::message(ERRORMSG, "Processing Error", rt::Icon::Exclamation);
    }

    ui::Browse items_;
    ri::Snapshot snap_;
    std::uint8_t FLAG1_HLD = 0;
};

}  // namespace

void FORMPRQT() { PurchaseRequestForm().run(); }
