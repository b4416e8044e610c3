/*
 * Runs a record form from request to response: takes the global request, opens the tables, primes
 * or deletes the record, then turns window events into a save, a cancel or a child call. The
 * record buffer is the working copy; SAV_RECORD is the image it is compared with and restored
 * from. LOCALRESPONSE carries the outcome and leaves through GLOBALRESPONSE. An insert with
 * numbering adds its record before the window opens, so a save overwrites that record and a cancel
 * erases it. Messages raised during a write wait until its transaction has ended.
 */
#include "common/ui/form.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/labels.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/together.h"

namespace {

// Where a form that can be changed opens: its first control, or where that
// is a value shown only ("Customer:" of a customer's profile, the title of a
// workstation's software on a change) or switched off, the next one that
// takes input, so what is typed at once lands in a field.
int opening_focus(const rt::Window& w, int first, bool viewing) {
    // A view keeps its declared first control, since nothing is typed there, and a number the
    // window does not have is handed back unchanged.
    if (viewing || !w.has(first)) return first;
    if (const rt::ControlDef& f = w.control(first).def;
        f.kind != rt::ControlKind::String && !f.readonly && !f.disabled && !f.hidden)
        return first;
    // The search goes forward in control order and does not wrap. With 3 a read-only entry, 4 a
    // button and 5 a normal entry, a `first` of 3 gives 5. When nothing after it takes input,
    // `first` is answered all the same.
    for (int n = first + 1; n <= w.count(); ++n) {
        const rt::ControlDef& d = w.control(n).def;
        if (d.hidden || d.disabled || d.skip || d.readonly || !w.control(n).exists) continue;
        switch (d.kind) {
        case rt::ControlKind::Entry:
        case rt::ControlKind::Text:
        case rt::ControlKind::Spin:
        case rt::ControlKind::Check:
        case rt::ControlKind::Option:
        case rt::ControlKind::DropList:
        case rt::ControlKind::Combo:
        case rt::ControlKind::List: return n;
        default: break;
        }
    }
    return first;
}

}  // namespace

namespace ui {

namespace {

constexpr int kBeepFrequency = 150, kBeepLength = 16;

// Binds a field's bytes by its declared type. STRING, RESERVED and MEMO fields have no number form
// and are bound as text of the full field width.
rt::Use use_of(char* p, const rt::TableDecl::Field& f) {
    switch (f.type) {
    case rt::FieldType::BYTE: return rt::Use::byte(p);
    case rt::FieldType::SHORT: return rt::Use::short_(p);
    case rt::FieldType::LONG: return rt::Use::long_(p);
    case rt::FieldType::REAL: return rt::Use::real(p);
    case rt::FieldType::DECIMAL: return rt::Use::decimal(p, f.width, f.places);
    case rt::FieldType::STRING:
    case rt::FieldType::RESERVED:
    case rt::FieldType::MEMO: break;
    }
    return rt::Use::string(p, f.width);
}

}  // namespace

namespace {
// The reason a child button's `before` hook gives for refusing, left by say_why() and shown by
// handle_control(), which empties it before the hook runs so that an older reason cannot appear.
std::string& pending_why() {
    static std::string why;  // fibers share the one OS thread: no race
    return why;
}
}  // namespace

void say_why(std::string_view why) { pending_why() = std::string(why); }

namespace {
// Good for one form: the next Form::run() takes and clears it, so a form opened from that one does
// not inherit the wish to view.
thread_local bool view_asked = false;
}

void request_view(bool on) { view_asked = on; }

void say_refused(const rt::Window& w, int control, std::string_view why) {
    rt::notice(rt::field_label(w, control) + ": " + std::string(why));
}

// The address is worked out from the table's current record at the time of the call, so the
// binding belongs to that buffer.
rt::Use field_use(const rt::FieldRef& field) {
    const rt::TableDecl::Field& f = field.decl();
    return use_of(static_cast<char*>(dict::current_record(*field.table)) + f.offset, f);
}

// FILLLIST() walks a drop list by `order` and reads `source` from the same table, so a declaration
// that names two tables is stopped here, before a window opens.
Form::Form(FormDecl decl) : decl_(std::move(decl)) {
    table_ = &rt::table(*decl_.table);
    resizable_ = (decl_.window.flags & rt::Resizable) != 0;
    for (const FileList& l : decl_.lists)
        if (l.order.table != l.source.table) services::stop("A drop list's key and field name two tables");
}

Form::~Form() = default;

// Kept as a bare pointer: the caller owns the list, which must outlive run(). Add it before run()
// makes the window, where lists are bound and attached.
void Form::add_list(Browse& list) { lists_.push_back(&list); }

// ---- the procedure ------------------------------------------------------

void Form::run() {
    view_request_ = std::exchange(view_asked, false);
    // The request is moved into the form and the globals are zeroed before other code runs, so a
    // procedure called from here does not take this form's request for its own. Starting from
    // Cancelled makes each early way out count as a cancel.
    LOCALREQUEST = ORIGINALREQUEST = GLOBALREQUEST;
    LOCALRESPONSE = response::Cancelled;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    if (rt::keycode() == rt::key::MouseRight) rt::forget_keycode();
    // Emptied once, at the first use of this history; later runs find the record that save() last
    // put there.
    if (decl_.history && !decl_.history->cleared) {
        decl_.history->RECORD.clear();
        decl_.history->cleared = true;
    }
    // The refusal is worked out before the tables open. With `refuse_unopened` it is told at once;
    // otherwise the form opens first and the warning stands over it. PREPAREPROCEDURE() tests the
    // same permissions, so a refused insert or delete is neither primed nor carried out on the
    // way.
    int refused = 0;
    if (ORIGINALREQUEST == request::Insert && !decl_.insert) refused = warn::InsertNotAllowed;
    if (ORIGINALREQUEST == request::Change && !decl_.change) refused = warn::ChangeNotAllowed;
    if (ORIGINALREQUEST == request::Delete && !decl_.del) refused = warn::DeleteNotAllowed;
    if (refused && decl_.refuse_unopened) {
        STANDARDWARNING(refused);
    } else if (PREPAREPROCEDURE()) {
        if (refused) {
            STANDARDWARNING(refused);
            LOCALRESPONSE = response::Cancelled;
        } else {
            if (ORIGINALREQUEST == request::Insert) ACTIONMESSAGE = "Record will be Added";
            if (ORIGINALREQUEST == request::Change)
                ACTIONMESSAGE = decl_.change_text.empty() ? "Record will be Changed" : decl_.change_text;
            if (decl_.action == ActionShown::Title && !ACTIONMESSAGE.empty()) w_->props().title = ACTIONMESSAGE;
            if (decl_.action == ActionShown::Control && decl_.action_control)
                w_->control(decl_.action_control).def.text = ACTIONMESSAGE;
            if (close_at_open_) w_->post(rt::Event::CloseWindow);
            while (w_->accept()) handle();
        }
    }
    // Reached on each path above, a refusal and a false PREPAREPROCEDURE() included, so the table
    // uses are given back and the caller gets a response.
    PROCEDURERETURN();
}

// True means a window is open for run() to loop on. False means the work is already over: the
// insert could not be primed or numbered, or the delete has been done or declined, and
// LOCALRESPONSE tells which.
bool Form::PREPAREPROCEDURE() {
    {
        // The hook's first reads share the openings' snapshot.
        rt::OpeningTogether together;
        services::take_use(*decl_.table);
        for (const auto* t : decl_.also) services::take_use(*t);
        FILESOPENED = 1;
        before_snapshot();
    }
    // Two images with two uses: snap_ goes to RIUPDATE in write_change(), SAV_RECORD serves
    // changed() and the restores. Both are taken after before_snapshot(), so what that hook puts
    // into the record counts as unchanged.
    snap_ = ri::RISNAP(*decl_.table);
    snapshot_now();
    if (ORIGINALREQUEST == request::Insert && decl_.insert) {
        // LOCALRESPONSE serves as a flag here: PRIMEFIELDS() turns it to Cancelled when the insert
        // cannot go on. It is set back to Cancelled afterwards, so a form closed without saving
        // does not report success.
        LOCALRESPONSE = response::Completed;
        PRIMEFIELDS();
        if (LOCALRESPONSE == response::Cancelled) return false;
        LOCALRESPONSE = response::Cancelled;
    }
    // A delete shows no form window: it is confirmed, carried out and finished here.
    if (ORIGINALREQUEST == request::Delete && decl_.del) {
        delete_record();
        return false;
    }
    rt::WindowDef def = decl_.window;
    for (const FileList& l : decl_.lists) {
        // Each queue sits behind its own pointer, so the reference held by the window's rows stays
        // good while queues_ grows. The order matches `decl_.lists`, and FILLLIST() finds a queue
        // by that index.
        queues_.push_back(std::make_unique<std::vector<std::string>>());
        using Rows = rt::QueueRows<std::vector<std::string>>;
        // Control numbers start at 1 and the definition's vector at 0: control 5 is
        // controls.at(4).
        def.controls.at(static_cast<std::size_t>(l.control - 1)).rows =
            std::make_shared<Rows>(*queues_.back(), std::vector<Rows::Column>{{[](const std::string& s) { return s; }, {}}});
    }
    for (Browse* b : lists_) b->bind(def);
    if (decl_.history)
        for (auto& c : def.controls) {
            // Only a control bound to bytes of this form's own record gets the recall key; one
            // bound elsewhere has no place in the history record.
            int offset = 0, width = 0;
            if (c.use.bound() && in_record(c.use, offset, width)) c.alerts.push_back(rt::key::CtrlQuote);
        }
    w_ = std::make_unique<rt::Window>(std::move(def));
    w_->open();
    WINDOWOPENED = 1;
    if (resizable_) {
        // The size the window opens at becomes the smallest it can be sized to.
        w_->props().min_w = w_->rect().w;
        w_->props().min_h = w_->rect().h;
        WINRESIZE.INITIALIZE(*w_, WINDOWRESIZETYPE::SpreadStrategy);
    }
    for (Browse* b : lists_) b->attach(*w_);
    after_open();
    return true;
}

// Puts the buffer back to the image, lets initial_values() fill it and takes the image again, so
// primed values alone do not count as a change. With `primed_differs` the older image stays for
// them to differ from. A refusal by the hook or by number() cancels the insert.
void Form::PRIMEFIELDS() {
    restore_snapshot();
    const bool primed = initial_values();
    if (!decl_.primed_differs) snapshot_now();
    if (!primed || (decl_.numbering && !number())) LOCALRESPONSE = response::Cancelled;
}

// Adds the record under the next number; false when the person gave up.
bool Form::number() {
    const Numbering& n = *decl_.numbering;
    rt::Key key = n.key;
    // The inner loop makes up to three attempts, with AUTO_ATTEMPTS at 0, 1 and 2, before the
    // warning is shown. Retry starts three more; another answer gives up the insert.
    for (;;) {
        AUTO_ATTEMPTS = 0;
        for (;;) {
            // The image as this attempt found it. The reads and hooks below can change both the
            // buffer and SAV_RECORD, which are put back from this copy.
            std::string image = SAV_RECORD;
            int e = 0;
            bool added = false, full = false;
            // A form with an `add` hook chooses the number and adds the record itself. `added`
            // ends the work, `refused` gives up, and another answer counts as a failed attempt.
            if (n.add) {
                restore_snapshot();
                const Numbered r = n.add();
                if (r == Numbered::added) {
                    // AUTO_SAVE keeps the number given, because erase_numbered() finds the record
                    // by it when the form is cancelled.
                    AUTO_SAVE = rt::field(n.field).real();
                    snapshot_now();
                    return true;
                }
                SAV_RECORD = image;
                restore_snapshot();
                if (r == Numbered::refused) {
                    if (n.refused) n.refused();
                    AUTO_SAVE = 0;
                    return false;
                }
            } else {
                // The last number read and the record added under the next
                // one in one write transaction: no other station takes that
                // number in between. The attempts only guard against the rest.
                rt::Transaction tx({table_});
                // A transaction that does not start leaves `e` at 0 and `added` false, which
                // counts as one failed attempt.
                if (tx) {
                    double highest = 0;
                    if (n.highest) {
                        const std::int64_t h = n.highest();
                        // A negative answer means the read failed; if no table error is on record,
                        // the driver code stands in so that the failure is not taken for success.
                        // Zero means there is no record yet and is treated like the end of an
                        // empty table.
                        e = h < 0 ? (rt::table_error() ? rt::table_error() : rt::code::driver) : 0;
                        highest = static_cast<double>(h);
                        if (e == 0 && h == 0) e = rt::code::end_of_records;
                    } else {
                        // Set to the key alone and read backwards, the table gives the key's last
                        // record, whose field holds the highest number in use.
                        table_->set(key);
                        table_->previous();
                        e = rt::table_error();
                        if (e == 0) highest = rt::field(n.field).real();
                    }
                    if (e == 0 || e == rt::code::end_of_records || n.older) {
                        // A highest number of 41 gives 42, and an empty table gives 1. With
                        // `older`, another read error also gives 1.
                        AUTO_SAVE = e == 0 ? highest + 1 : 1;
                        // previous() has read the last record into the buffer. Without this
                        // restore the new record would be added as a copy of that one instead of
                        // with the primed values.
                        SAV_RECORD = image;
                        restore_snapshot();
                        // With `most` 9999, a highest number of 9999 makes 10000 and nothing is
                        // added. A `most` of 0 sets no limit.
                        full = n.most > 0 && AUTO_SAVE > static_cast<double>(n.most);
                        if (!full) {
                            rt::field(n.field).set(AUTO_SAVE);
                            // Taken with the number already in the record, so the number does not
                            // show up as a change made by the person.
                            snapshot_now();
                            table_->add();
                            added = rt::table_error() == 0 && tx.commit();
                        }
                    }
                }
            }
            // A failed read is not tried again. The answer is still true, so the window opens, and
            // close_at_open_ makes run() post its close at once.
            if (e != 0 && e != rt::code::end_of_records && !n.older) {
                STANDARDWARNING(warn::RecordRetrievalError, decl_.table->label());
                close_at_open_ = true;
                SAV_RECORD = image;
                restore_snapshot();
                return true;
            }
            if (full && n.refused) {
                n.refused();
                AUTO_SAVE = 0;
                return false;
            }
            if (full) {
                // A wrapped number would clash with, or overwrite, a record
                // numbered long ago: the table is full.
                AUTO_SAVE = 0;
                if (n.refused) {
                    n.refused();
                    return false;
                }
                rt::message("No record can be added: the highest number, " + std::to_string(n.most) +
                                ", is in use in " + std::string(decl_.table->label()) + ".",
                            "Processing Error", rt::Icon::Exclamation);
                return false;
            }
            if (added) return true;
            if (AUTO_ATTEMPTS >= 2) break;
            ++AUTO_ATTEMPTS;
        }
        if (STANDARDWARNING(warn::AutoIncrementError) != rt::button::Retry) return false;
    }
}

// Only a cancelled insert with numbering has a record to take back. After a completed one that
// record is the saved one, and a change or delete has added none.
void Form::CANCELAUTOINCREMENT() {
    if (!decl_.numbering || ORIGINALREQUEST != request::Insert || LOCALRESPONSE != response::Cancelled) return;
    erase_numbered();
}

// Only the number is set in a cleared buffer before the read, so the numbering key must find the
// record by that field. What was typed is gone from the buffer afterwards, and a record not found
// is passed over.
void Form::erase_numbered() {
    // The numbered record, whatever the buffer now holds.
    table_->clear();
    rt::field(decl_.numbering->field).set(AUTO_SAVE);
    table_->get(decl_.numbering->key);
    if (rt::table_error() == 0) table_->erase();
}

// Asks once, then tries until the delete commits or the person declines another try. LOCALRESPONSE
// becomes Completed only after the commit.
void Form::delete_record() {
    if (STANDARDWARNING(warn::ConfirmDelete) != rt::button::Ok) {
        LOCALRESPONSE = response::Cancelled;
        return;
    }
    for (;;) {
        LOCALRESPONSE = response::Cancelled;
        rt::busy(true);
        // Starts as a failure, so a transaction that never began also ends at the retry question.
        int r = 1;
        bool erased = false;
        // Taken while the record still exists: after a rollback it reads the same record back into
        // the buffer, ready for another try.
        const std::string position = table_->position();
        {
            // The delete and its purge commit together or not at all.
            rt::Transaction tx({table_});
            if (!tx) {
                // A table whose delete frames no transaction of its own
                // fails as a plain delete does: warning 17, then the retry.
                RISAVEERROR();
                const ri::Rule* rule = ri::rule_for(*decl_.table);
                if (rule && rule->del == ri::Delete::plain)
                    ri::warn(warn::DeleteError, std::string(decl_.table->label()));
                else ri::warn(warn::TransactionFraming, "Delete", std::string(decl_.table->label()));
            } else {
                r = ri::RIDELETE(*decl_.table);
                erased = r == 0;
                // purge() runs when the record itself is already gone; if it refuses, the rollback
                // below brings that record back too.
                if (r == 0 && !purge()) r = 1;
                if (r == 0 && !tx.commit()) {
                    RISAVEERROR();
                    ri::warn(warn::DeleteError, std::string(decl_.table->label()));
                    r = 1;
                }
                if (r != 0) tx.rollback();
            }
        }
        // Rolled back: the record is there again to retry on.
        if (r != 0 && erased) (void)table_->get_position(position);
        rt::busy(false);
        show_later();
        if (r == 0) {
            LOCALRESPONSE = response::Completed;
            after_delete();
            return;
        }
        if (STANDARDWARNING(warn::DeleteRetry) != rt::button::Yes) return;
    }
}

// Undoes what was opened, guided by the two flags: the lists are detached while the window still
// exists, and the table uses are given back only if they were taken. A LOCALRESPONSE of 0 goes out
// as Cancelled.
void Form::PROCEDURERETURN() {
    for (Browse* b : lists_)
        if (WINDOWOPENED) b->detach();
    if (FILESOPENED) {
        services::release_use(*decl_.table);
        for (const auto* t : decl_.also) services::release_use(*t);
        FILESOPENED = 0;
    }
    if (WINDOWOPENED) {
        w_->close();
        WINDOWOPENED = 0;
    }
    GLOBALRESPONSE = LOCALRESPONSE ? LOCALRESPONSE : response::Cancelled;
}

// ---- events -------------------------------------------------------------

void Form::handle() {
    // The embedded lists see an event first, then the form's event() hook, then the handling
    // below. The first to take it ends it.
    for (Browse* b : lists_)
        if (b->take()) return;
    if (event()) return;
    rt::Window& w = *w_;
    const int f = w.field();
    switch (w.event()) {
    case rt::Event::Rejected:
        rt::beep(kBeepFrequency, kBeepLength);
        w.display(f);
        w.select(f);
        return;
    // The recall does not end the event: it goes on to handle_control(), so a form can still act
    // on alerted keys of its own.
    case rt::Event::AlertKey:
        if (w.keycode() == rt::key::CtrlQuote && decl_.history) HISTORYFIELD();
        break;
    case rt::Event::CloseWindow:
    case rt::Event::CloseDown:
        CLOSINGWINDOW();
        // UPDATE_RELOOP means that CLOSINGWINDOW() wants the window kept, and cycle() takes the
        // close back.
        if (UPDATE_RELOOP) {
            w.cycle();
            return;
        }
        if (w.event() == rt::Event::CloseDown && resizable_) WINRESIZE.DESTROY();
        return;
    case rt::Event::OpenWindow:
        if (viewing()) show_only();
        for (const FileList& l : decl_.lists) FILLLIST(l.control);
        // Either OpenWindow or GainFocus may come first. The flag lets whichever it is initialize
        // the window and keeps the other from doing it again.
        if (!WINDOWINITIALIZED) INITIALIZEWINDOW();
        // Chosen last, because the choice depends on what the refresh has hidden, disabled or made
        // read-only.
        w.select(opening_focus(w, decl_.first, viewing()));
        return;
    case rt::Event::GainFocus:
        FORCEREFRESH = 1;
        // While the form was in the background its lists' tables may have gained or lost records;
        // they are read again only where the declaration asks for it.
        if (decl_.refill_lists)
            for (const FileList& l : decl_.lists) FILLLIST(l.control);
        if (WINDOWINITIALIZED) REFRESHWINDOW();
        else INITIALIZEWINDOW();
        return;
    // The end of the OK path. before_save() is the last hook that can stop the save before it
    // starts; a view skips it and writes nothing.
    case rt::Event::Completed:
        if (viewing()) end(response::Completed);
        else if (before_save()) save();
        return;
    case rt::Event::Sized:
        if (resizable_) {
            WINRESIZE.RESIZE();
            FORCEREFRESH = 1;
            REFRESHWINDOW();
            // Set again because REFRESHWINDOW() ends by clearing it; without this line the second
            // pass would not be a forced one.
            FORCEREFRESH = 1;
            REFRESHWINDOW();
        }
        return;
    default: break;
    }
    if (f > 0) handle_control(f);
}

void Form::handle_control(int f) {
    rt::Window& w = *w_;
    const rt::Event e = w.event();
    // Changing tabs only refreshes the window. No event of a sheet reaches control_event().
    if (w.control(f).def.kind == rt::ControlKind::Sheet) {
        if (e == rt::Event::Accepted || e == rt::Event::NewSelection || e == rt::Event::TabChanging ||
            e == rt::Event::Selected)
            REFRESHWINDOW();
        return;
    }
    // OK itself writes nothing. An insert or change first sends the controls through accept_all(),
    // so a field never visited is checked as well; another request goes straight to Completed.
    // before_pass() can refuse before that round begins.
    if (f == decl_.ok && e == rt::Event::Accepted) {
        SYNCWINDOW();
        if (viewing()) {
            end(response::Completed);
            return;
        }
        if (!before_pass()) {
            say_blank_refused();
            return;
        }
        if (ORIGINALREQUEST == request::Insert || ORIGINALREQUEST == request::Change) w.accept_all();
        else w.post(rt::Event::Completed);
        return;
    }
    // Cancel leaves by the same way as closing the window, so CLOSINGWINDOW() may still ask about
    // unsaved changes and takes back a numbered record.
    if (f == decl_.cancel && e == rt::Event::Accepted) {
        SYNCWINDOW();
        LOCALRESPONSE = response::Cancelled;
        w.post(rt::Event::CloseWindow);
        return;
    }
    for (const Child& c : decl_.children) {
        if (c.button != f) continue;
        // During accept_all() a button can be accepted without being pressed; without this test a
        // save would start the child procedures.
        if (e != rt::Event::Accepted || w.in_accept_all()) return;
        if (c.reset) c.reset();
        if (c.refused_on_insert && LOCALREQUEST == request::Insert) {
            rt::beep(kBeepFrequency, kBeepLength);
            w.select(f);
            say_refused(w, f, "save the new record first");
            return;
        }
        pending_why().clear();
        if (c.before && !c.before()) {
            if (!pending_why().empty()) say_refused(w, f, std::exchange(pending_why(), {}));
            return;
        }
        // A child on a thread of its own is not waited for: `after` runs right after the start,
        // not after the child ends, and no refresh follows.
        if (c.new_thread) {
            rt::start(c.procedure);
            if (c.after) c.after();
            return;
        }
        SYNCWINDOW();
        // Set just before the call, for the child to take at its start. A child declared without a
        // request finds GLOBALREQUEST as it stood.
        if (c.request) GLOBALREQUEST = c.request;
        c.procedure();
        if (c.after) c.after();
        // save() and CLOSINGWINDOW() go by LOCALREQUEST, so it is set back in case a hook changed
        // it around the call.
        LOCALREQUEST = ORIGINALREQUEST;
        REFRESHWINDOW();
        return;
    }
    control_event(f);
}

// Sends the person back to a control and takes the current event back. The select comes first
// because say_blank_refused() works from the control with the focus.
void Form::refuse(int control, std::string_view why) {
    w_->select(control);
    if (!why.empty()) say_refused(*w_, control, why);
    else say_blank_refused();
    w_->cycle();
}

// Answers false so that a check can end with `return refuse_value(...)`. Unlike refuse(), it
// leaves the current event alone.
bool Form::refuse_value(int control, std::string_view why) {
    w_->select(control);
    say_refused(*w_, control, why);
    return false;
}

// A save the form's own check refused at a field without saying why: a
// blank field is the likely cause, and is said so.
void Form::say_blank_refused() {
    rt::Window& w = *w_;
    const int f = w.focus();
    const rt::Runtime* r = rt::Runtime::current();
    // Stays silent when a refusal or notice is already showing, so the real reason is not replaced
    // by this likely one.
    if (!w.refusal().empty() || (r && !r->notice().empty()) || f <= 0 || !w.has(f)) return;
    const rt::ControlDef& d = static_cast<const rt::Window&>(w).control(f).def;
    const bool input = d.kind == rt::ControlKind::Entry || d.kind == rt::ControlKind::Text ||
                       d.kind == rt::ControlKind::Spin || d.kind == rt::ControlKind::Combo ||
                       d.kind == rt::ControlKind::DropList;
    if (input && d.use.bound() && d.use.blank()) say_refused(w, f, "a value is required");
}

// ---- refresh, history, lists ---------------------------------------------

void Form::REFRESHWINDOW() {
    // Nothing is refreshed while accept_all() goes through the controls, and FORCEREFRESH then
    // stays set for the next call. It is cleared last, so that refresh() can still read it.
    if (w_->in_accept_all()) return;
    refresh();
    w_->display();
    FORCEREFRESH = 0;
}

void Form::INITIALIZEWINDOW() {
    REFRESHWINDOW();
    WINDOWINITIALIZED = 1;
}

// Tells whether a control's variable lies wholly inside this table's record, and where. In a
// record of 100 bytes a field of 10 at offset 90 passes, since it ends at 100, while one at 95
// does not. Use `offset` and `width` only after a true answer.
bool Form::in_record(const rt::Use& use, int& offset, int& width) const {
    const char* base = static_cast<const char*>(dict::current_record(*decl_.table));
    const char* p = static_cast<const char*>(use.address());
    if (p < base || p >= base + decl_.table->record_length()) return false;
    offset = static_cast<int>(p - base);
    width = use.width();
    return offset + width <= decl_.table->record_length();
}

// Copies one field's bytes from the last saved record to the same offset in the buffer, so the
// other fields keep what was typed.
void Form::HISTORYFIELD() {
    // The control whose key raised the recall, else the one with the focus.
    const int f = w_->event() == rt::Event::AlertKey && w_->field() > 0 ? w_->field() : w_->focus();
    int offset = 0, width = 0;
    if (f > 0 && in_record(w_->control(f).def.use, offset, width)) {
        std::string h = decl_.history->RECORD;
        h.resize(static_cast<std::size_t>(decl_.table->record_length()));  // cleared history: blanks and zeros
        // Nothing has been saved yet: the recall then clears the field, and clear_record()
        // supplies the empty value its type has in this table.
        if (decl_.history->RECORD.empty()) {
            std::string blank(static_cast<std::size_t>(decl_.table->record_length()), '\0');
            dict::clear_record(*decl_.table, blank.data());
            h = blank;
        }
        std::memcpy(static_cast<char*>(dict::current_record(*decl_.table)) + offset, h.data() + offset,
                    static_cast<std::size_t>(width));
    }
    w_->display();
}

// Reads the source table from end to end, keeps the rows that `keep` accepts and sorts them as
// text, so the key's order is not the order shown: "10" comes before "9". The walk leaves the
// source's record buffer changed, so code that needs its record must read it again. A read error
// keeps the rows read so far and closes the window.
void Form::FILLLIST(int control) {
    auto it = std::find_if(decl_.lists.begin(), decl_.lists.end(), [&](const FileList& l) { return l.control == control; });
    if (it == decl_.lists.end()) return;
    std::vector<std::string>& q = *queues_.at(static_cast<std::size_t>(it - decl_.lists.begin()));
    q.clear();
    rt::Table& src = rt::table(*it->source.table);
    src.set(it->order);
    for (;;) {
        src.next();
        int e = rt::table_error();
        if (e == rt::code::end_of_records) break;
        if (e != 0) {
            STANDARDWARNING(warn::RecordRetrievalError, it->source.table->label());
            w_->post(rt::Event::CloseWindow);
            break;
        }
        if (it->keep && !it->keep()) continue;
        q.push_back(rt::field(it->source).text());
    }
    const rt::Use& use = w_->control(control).def.use;
    if (q.empty()) {
        if (it->blank_when_empty) use.clear();
    }
    else std::sort(q.begin(), q.end());
    if (it->empty_hint) {
        const std::size_t i = static_cast<std::size_t>(it - decl_.lists.begin());
        // The declared status texts of all lists are saved together, before the first hint can
        // replace one, so a list that has rows again gets its own text back.
        if (list_status_.size() < decl_.lists.size()) {
            list_status_.resize(decl_.lists.size());
            for (std::size_t k = 0; k < decl_.lists.size(); ++k)
                list_status_[k] = w_->control(decl_.lists[k].control).def.status_text;
        }
        w_->control(control).def.status_text = q.empty() ? it->empty_hint : list_status_[i];
    }
    w_->display(control);
}

// ---- closing ------------------------------------------------------------

void Form::end(std::int32_t response) {
    // ended_ tells CLOSINGWINDOW() that the outcome is settled: it neither asks nor takes back a
    // numbered record.
    LOCALRESPONSE = response;
    ended_ = true;
    w_->post(rt::Event::CloseWindow);
}

// Decides whether a close goes through. UPDATE_RELOOP 1 keeps the window open. A completed save
// passes straight through; other closes may ask, then take back a numbered record and call
// closed_unsaved(). A view is closed without a question.
void Form::CLOSINGWINDOW() {
    UPDATE_RELOOP = 0;
    if (ended_) return;
    switch (viewing() ? Closing::None : decl_.closing) {
    case Closing::None:
        if (LOCALRESPONSE != response::Completed) {
            CANCELAUTOINCREMENT();
            closed_unsaved();
        }
        return;
    case Closing::SavePrompt: {
        if (LOCALRESPONSE == response::Completed) return;
        // changed_besides() lets a form count edits that lie outside its record buffer, which
        // changed() cannot see.
        RECORDCHANGED =
            (LOCALREQUEST == request::Insert || LOCALREQUEST == request::Change) && (changed() || changed_besides());
        if (RECORDCHANGED) {
            int a = STANDARDWARNING(warn::SaveChanges);
            if (a == rt::button::Yes) {
                // Yes presses OK and keeps the window. The save closes it later by itself, so a
                // save that is refused leaves the form open with its values.
                w_->post(rt::Event::Accepted, decl_.ok);
                UPDATE_RELOOP = 1;
                return;
            }
            if (a == rt::button::Cancel) {
                w_->select(decl_.first);
                UPDATE_RELOOP = 1;
                return;
            }
        }
        // Reached when nothing was changed or when No was answered; the record added for its
        // number is taken back either way.
        CANCELAUTOINCREMENT();
        closed_unsaved();
        return;
    }
    case Closing::CancelPrompt:
        if (LOCALRESPONSE == response::Completed) return;
        if ((changed() || changed_besides()) && STANDARDWARNING(warn::ConfirmCancel) != rt::button::Yes) {
            w_->select(decl_.first);
            UPDATE_RELOOP = 1;
            return;
        }
        CANCELAUTOINCREMENT();
        closed_unsaved();
        return;
    }
}

// ---- saving -------------------------------------------------------------

bool Form::changed() const {
    const char* buf = const_cast<rt::Table*>(table_)->record();
    return SAV_RECORD.size() != static_cast<std::size_t>(table_->decl().buffer_length()) ||
           std::memcmp(buf, SAV_RECORD.data(), SAV_RECORD.size()) != 0;
}

void Form::snapshot_now() { SAV_RECORD.assign(table_->record(), static_cast<std::size_t>(table_->decl().buffer_length())); }

// Copies as many bytes as the image holds, so a snapshot must have been taken first.
void Form::restore_snapshot() { std::memcpy(table_->record(), SAV_RECORD.data(), SAV_RECORD.size()); }

// Runs inside the transaction, after save_change() has compared the record, so the stamp is not
// what makes an untouched record count as changed.
void Form::POST_MODIFY() {
    if (decl_.stamp) dict::stamp_audit(*decl_.table, table_->record());
}

void Form::later(std::function<void()> message) { later_.push_back(std::move(message)); }

// The queue is emptied before its messages run: one that queues another puts it in a new list for
// the next call and does not disturb this loop.
void Form::show_later() {
    ri::show_pending_warning();
    auto pending = std::exchange(later_, {});
    for (auto& m : pending) m();
}

// With numbering the record has been in the table since number() added it, so the save overwrites
// it. Otherwise this is its first write.
int Form::write_insert() {
    if (decl_.numbering) table_->put();
    else table_->add();
    return rt::table_error();
}

std::int32_t Form::write_change() { return ri::RIUPDATE(*decl_.table, decl_.history ? 1 : 0, snap_); }

// Only a change can be a view; an insert or delete goes ahead as such even when viewing was asked
// for.
bool Form::viewing() const { return (decl_.view || view_request_) && ORIGINALREQUEST == request::Change; }

// What a view cannot keep is offered neither for typing nor for choosing.
void Form::show_only() {
    rt::Window& w = *w_;
    for (int c = 1; c <= w.count(); ++c) {
        rt::ControlDef& d = w.control(c).def;
        switch (d.kind) {
        case rt::ControlKind::Entry: case rt::ControlKind::Text: case rt::ControlKind::Spin:
        case rt::ControlKind::Check: case rt::ControlKind::Radio: case rt::ControlKind::Option:
        case rt::ControlKind::DropList: case rt::ControlKind::Combo:
            d.readonly = true;
            break;
        default: break;
        }
    }
    // Asked to view, an update form's OK is its Save: off. A form declared a
    // view keeps its OK: there it is how the view closes.
    if (view_request_ && decl_.ok > 0 && w.has(decl_.ok)) {
        const std::string label = rt::field_label(w, decl_.ok);
        // An OK button labelled "Exit" or "Close" stays usable even then, so the view can be left
        // by it.
        if (label != "Exit" && label != "Close") w.control(decl_.ok).def.disabled = true;
    }
    w.display();
}

void Form::save() {
    // Taken before the write and before the audit stamp, so the recall key offers these values
    // even if the write fails and the person starts again.
    if (decl_.history) decl_.history->RECORD.assign(table_->record(), static_cast<std::size_t>(decl_.table->record_length()));
    if (LOCALREQUEST == request::Insert) save_insert();
    else if (LOCALREQUEST == request::Change) save_change();
    else {
        LOCALRESPONSE = response::Completed;
        w_->post(rt::Event::CloseWindow);
    }
}

namespace {

// The unique key a failed write of the form's own table repeats, as the
// write itself reported it (compared against every other record, the one
// last read included); -1 when the write that failed was another table's.
int clashing_key(rt::Table& t) {
    // A hook's write to another table can be what failed, and its key number must not be read as
    // one of this table's. Where the error names no key, the table is asked for it.
    if (rt::table_error_file() != t.label()) return -1;
    const int k = rt::table_error_key();
    return k >= 0 ? k : t.duplicate_key();
}

}  // namespace

// The words of key `key` of the table `file` a write repeated.
const KeyDescription* Form::described_clash(const std::string& file, int key) const {
    // Table and key number must both match, because the form may describe keys of several tables
    // and their numbers overlap. Null means the form has no words for this key.
    for (const auto& k : decl_.keys)
        if (k.key.table && k.key.table->label() == file && k.key.index == key) return &k;
    return nullptr;
}

// For a write that failed inside the transaction. The cause is read first, before another call can
// replace it, and the warning is queued until the transaction is over.
void Form::later_write_error() {
    const KeyDescription* d = rt::table_error() == rt::code::duplicate
                                  ? described_clash(rt::table_error_file(), rt::table_error_key())
                                  : nullptr;
    RISAVEERROR();
    if (d) {
        std::string words = d->description;
        later([words] { STANDARDWARNING(warn::DuplicateKey, words); });
    } else {
        later([] { STANDARDWARNING(warn::InsertError); });
    }
}

// The insert's one transaction: the form's own writes (consistency) and
// the add commit together or not at all; messages wait for its end.
void Form::save_insert() {
    int e = 0, clash = -1;
    const KeyDescription* described = nullptr;
    bool own_clash = false;
    // False once consistency() has refused. No warning from this method follows then, as the
    // reason is left to the messages the hook queued.
    bool hooks = true;
    {
        rt::Transaction tx({table_});
        if (!tx) {
            e = rt::table_error();
            RISAVEERROR();
        } else {
            POST_MODIFY();
            hooks = consistency();
            if (hooks) {
                e = write_insert();
                if (e == rt::code::duplicate) {
                    // The error's table and key are read before clashing_key(), which may call on
                    // the table again.
                    const std::string file = rt::table_error_file();
                    const int reported = rt::table_error_key();
                    own_clash = file == decl_.table->label();
                    clash = clashing_key(*table_);
                    described = described_clash(file, own_clash ? clash : reported);
                }
            }
            if (hooks && e == 0) {
                // after_commit() runs only when the record is really in. A commit that fails
                // becomes the error the warnings below go by.
                if (tx.commit()) after_commit();
                else e = rt::table_error();
            }
            if (e) RISAVEERROR();
        }
    }
    show_later();
    if (hooks && e == 0) {
        LOCALRESPONSE = response::Completed;
        w_->post(rt::Event::CloseWindow);
        return;
    }
    if (hooks && e == rt::code::duplicate && described) {
        STANDARDWARNING(warn::DuplicateKey, described->description);
    } else if (hooks && e == rt::code::duplicate && own_clash) {
        // A key of its own the form does not describe: the form names none.
    } else if (hooks) {
        STANDARDWARNING(warn::InsertError);
    }
    SAVEERRORCODE = 0;
    // The hook chooses the control to return to from the error and the repeated key. 0 and -1
    // stand for no table error and no known key, as after a refusal by consistency().
    w_->select(insert_refused(hooks ? e : 0, hooks && e == rt::code::duplicate ? clash : -1));
}

// One transaction per attempt: the form's own writes (consistency) and
// RIUPDATE, which joins it.
void Form::save_change() {
    // Each turn is a whole attempt with a transaction of its own; only Yes to the retry question
    // starts another.
    for (;;) {
        LOCALRESPONSE = response::Cancelled;
        rt::busy(true);
        // Without `compare` the record is written on each save. With it, an unchanged record is
        // not written and the form simply completes, unless `steps_unchanged` has consistency()
        // run all the same.
        RECORDCHANGED = decl_.compare ? changed() : 1;
        UPDATE_ERROR = 0;
        if (RECORDCHANGED || decl_.steps_unchanged) {
            rt::Transaction tx({table_});
            if (!tx) {
                RISAVEERROR();
                rt::busy(false);
                ri::warn(warn::TransactionFraming, "Update", std::string(decl_.table->label()));
                UPDATE_ERROR = 1;
            } else {
                if (RECORDCHANGED) POST_MODIFY();
                // A refusal by the hook counts as 1, like a failed write, so it too leads to the
                // rollback and the retry question.
                if (!consistency()) UPDATE_ERROR = 1;
                else if (RECORDCHANGED)
                    UPDATE_ERROR = static_cast<std::uint8_t>(write_change());
                if (UPDATE_ERROR) {
                    tx.rollback();
                } else if (!tx.commit()) {
                    const int e = rt::table_error();
                    RISAVEERROR();
                    ri::warn(warn::UpdateError, rt::table_error_message(e));
                    UPDATE_ERROR = 1;
                } else {
                    after_commit();
                }
                rt::busy(false);
                show_later();
            }
        }
        rt::busy(false);
        // A result of 2 is the one a declaration can treat apart. `stale_retries` makes it an
        // ordinary failure, and `retry_after_changed` keeps it but asks the same question. With
        // neither, no question is asked: the form is shown again at its first control.
        if (UPDATE_ERROR == 2 && decl_.stale_retries) UPDATE_ERROR = 1;
        if (UPDATE_ERROR == 0) {
            LOCALRESPONSE = response::Completed;
            w_->post(rt::Event::CloseWindow);
            return;
        }
        if (UPDATE_ERROR == 1 || (UPDATE_ERROR == 2 && decl_.retry_after_changed)) {
            int a = STANDARDWARNING(warn::UpdateRetry);
            if (a == rt::button::Yes) continue;
            // No gives up the form. LOCALRESPONSE is still Cancelled from the top of this turn, so
            // CLOSINGWINDOW() treats it as an unsaved close.
            if (a == rt::button::No) {
                w_->post(rt::Event::CloseWindow);
                return;
            }
            if (decl_.compare) {
                w_->display();
                w_->select(decl_.first);
            }
            return;
        }
        w_->display();
        w_->select(decl_.first);
        return;
    }
}

}  // namespace ui
