#pragma once
// The update-form engine. A form is a declaration (window, table, keys and
// their descriptions, variant options) plus the hooks that are its own; the
// engine works on the table's record buffer of the running thread, which its
// caller has read (change, delete) or cleared (insert); a write is checked
// against the version that read.
//
//   void FORMIPAD() { IpAddressForm().run(); }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/decl.h"
#include "common/services/resize.h"
#include "common/services/ri.h"
#include "runtime/core/events.h"
#include "runtime/core/use.h"
#include "runtime/core/window_def.h"

namespace rt {
class Table;
class Window;
}  // namespace rt

namespace ui {

class Browse;

// A control's use variable on a field of the running thread's record
// buffer: field_use(IPA.DEVNAME).
rt::Use field_use(const rt::FieldRef& field);

enum class Closing {
    SavePrompt,    // warn::SaveChanges: Yes saves as OK, No closes, Cancel stays
    CancelPrompt,  // warn::ConfirmCancel: Yes closes unsaved, No stays
    None,          // view forms: no question
};

enum class ActionShown { Hidden, Control, Title };

// A unique key and the words warn::DuplicateKey names it by: of the form's
// table, or of another table its save writes (an archive).
struct KeyDescription {
    rt::Key key;
    const char* description;
};

// Automatic numbering: the record is added when the form opens.
// What a numbering routine of the form's own did with the record.
enum class Numbered : std::uint8_t { added, refused, failed };

struct Numbering {
    rt::Key key;       // ascending on the number; its last record holds the highest
    rt::FieldRef field;   // the number field
    bool older = false;     // number 1 after any read error
    // The highest number the field may take (0: no limit). A next number
    // past it refuses the insert with a message; nothing is added.
    std::int64_t most = 0;
    // The highest number given so far, read inside the numbering's write
    // transaction; -1 when it cannot be read (the layer's error says why).
    // Null: the number field of the key's last record.
    std::function<std::int64_t()> highest = {};
    std::function<void()> refused = {};  // the form's own message for that; null: the engine's
    // A routine that numbers and adds the record in the buffer itself (one
    // other writers share), in place of the engine's read and add; it keeps
    // its own limit (`refused` then says why). The attempts and
    // warn::AutoIncrementError stay the engine's.
    std::function<Numbered()> add = {};
};

// A drop list filled from a table (FLDn::FILLLIST); the control's use
// variable is the form's field.
struct FileList {
    int control;
    rt::FieldRef source;  // the choices: this field of every row of its table
    rt::Key order;     // a key of the same table
    std::function<bool()> keep = {};  // null: every row; else rows it answers true for
    bool blank_when_empty = true;       // false: a free-text combo keeps its value
    // While the list is empty, its status text: where its entries come from.
    const char* empty_hint = nullptr;
};

// A child procedure behind a button.
struct Child {
    int button;
    std::function<void()> procedure;
    int request = 0;                 // GLOBALREQUEST (request::) set before the call; 0 leaves it
    bool new_thread = false;         // started on a new thread instead of called
    bool refused_on_insert = false;  // beep and stay while the insert is not saved
    // On the form's thread before the call or start: fills hold variables,
    // or warns; false leaves the procedure uncalled.
    std::function<bool()> before = {};
    // Before the insert test: clears the holds `before` fills.
    std::function<void()> reset = {};
    // After a called procedure returned, or once a new thread was started:
    // clears what it was handed.
    std::function<void()> after = {};
};

// Why a child's `before` just refused (its beep or box being its own): said
// in the status bar after the button's name once `before` answers false.
void say_why(std::string_view why);
// The next form this thread runs serves its change request as a view:
// nothing takes typing or a choice and Save is off. A list's "&View" asks
// it where the program reviews its records.
void request_view(bool on = true);
// "<field>: <why>" in the status bar until the person's next input, after
// whatever box, beep or focus move refused the control's value.
void say_refused(const rt::Window& w, int control, std::string_view why);

// The history copy of a form (HISTORY::<prefix>:RECORD): one per form and
// process, cleared at the form's first call.
struct History {
    std::string RECORD;
    bool cleared = false;
};

struct FormDecl {
    const rt::TableDecl* table = nullptr;
    std::vector<const rt::TableDecl*> also;  // opened after `table`, in this order
    rt::WindowDef window;
    int ok = 0, cancel = 0;
    int first = 1;                             // selected at opening and after a refused save
    bool insert = true, change = true, del = true;  // requests served (else warn::InsertNotAllowed ...)
    bool refuse_unopened = false;              // a request not served is refused before the window opens
    std::vector<KeyDescription> keys;
    std::optional<Numbering> numbering;
    Closing closing = Closing::SavePrompt;
    bool compare = true;                       // false: RIUPDATE on every change, no redisplay after warn::UpdateRetry
    bool retry_after_changed = false;          // a change by another station is offered warn::UpdateRetry too
    // Opened for viewing: a change request only shows the record. Save
    // closes it completed and nothing is written, however the buffer
    // came to differ (another station's version read meanwhile).
    bool view = false;
    History* history = nullptr;                // Ctrl+' recall; RIUPDATE's form flag 1
    bool stamp = false;                        // POST_MODIFY before a write
    ActionShown action = ActionShown::Hidden;
    int action_control = 0;                    // ActionShown::Control: a string control
    std::string change_text;                   // ACTIONMESSAGE on change; empty: the standard text
    std::vector<FileList> lists;
    bool refill_lists = true;                  // the lists are filled again whenever the window gains focus
    // An insert's primed values count as a change, so closing an untouched
    // insert asks too (not with numbering, which primes the snapshot).
    bool primed_differs = false;
    // consistency() runs on every save of a change, an unchanged record
    // included; only the record's own write waits for a change.
    bool steps_unchanged = false;
    // A save refused because another station changed the record (after its
    // warning and the re-read) asks warn::UpdateRetry as a failed one does.
    bool stale_retries = false;
    std::vector<Child> children;
};

class Form {
public:
    explicit Form(FormDecl decl);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // The procedure: entry, preparation, request check, event loop, return.
    void run();

    // A browse list inside the form's window (a list on a form); added
    // before run().
    void add_list(Browse& list);

    // Skeleton routines.
    bool PREPAREPROCEDURE();  // false: return without the event loop
    void PRIMEFIELDS();
    void CANCELAUTOINCREMENT();
    void CLOSINGWINDOW();
    void SYNCWINDOW() {}
    void REFRESHWINDOW();
    void INITIALIZEWINDOW();
    void PROCEDURERETURN();
    void HISTORYFIELD();
    void FILLLIST(int control);
    void POST_MODIFY();

    // Locals, named as every form names them.
    std::int32_t LOCALREQUEST = 0, ORIGINALREQUEST = 0, LOCALRESPONSE = 0;
    std::int32_t WINDOWOPENED = 0, FILESOPENED = 0, WINDOWINITIALIZED = 0, FORCEREFRESH = 0;
    std::string ACTIONMESSAGE;
    std::uint8_t RECORDCHANGED = 0;
    std::uint8_t UPDATE_ERROR = 0;
    std::uint8_t UPDATE_RELOOP = 0;
    std::string SAV_RECORD;  // the snapshot: record and memos
    std::int32_t AUTO_ATTEMPTS = 0;
    double AUTO_SAVE = 0;    // the number being tried
    WINDOWRESIZETYPE WINRESIZE;

    rt::Window& window() { return *w_; }
    rt::Table& table() { return *table_; }
    bool changed() const;  // the record (or a memo) differs from the snapshot

protected:
    // Hooks.
    virtual void before_snapshot() {}    // hand-written work before RISNAP
    // Insert priming; false refuses the insert (say why first): the form
    // does not open and answers response::Cancelled.
    virtual bool initial_values() { return true; }
    virtual void after_open() {}         // priming after the window opens
    // Each event before the engine's handling; true when the form took it.
    virtual bool event() { return false; }
    // A control's own handling (look-ups, checks of the validation pass):
    // any of its events; refuse() a value to end the pass.
    virtual void control_event(int /*control*/) {}
    // OK's own check before the pass; false: no pass starts.
    virtual bool before_pass() { return true; }
    // After the pass completed, before the save and outside its
    // transaction (a write that must stand whatever the save does);
    // false: no save, the form stays open.
    virtual bool before_save() { return true; }
    // Inside the save's write transaction, before the add, put or update:
    // writes to other tables. False rolls everything back (say why with
    // later()).
    virtual bool consistency() { return true; }
    // After that transaction committed: writes that belong to another
    // database (the workstation's own tables).
    virtual void after_commit() {}
    // An insert's save that wrote nothing, after its messages: `error` the
    // write's table error (0 when consistency() refused), `key` the index of
    // the repeated unique key or -1. Answers the control to select.
    virtual int insert_refused(int /*error*/, int /*key*/) { return decl_.first; }
    // Insert's write (default: add, or put of a numbered record); answers
    // the table error.
    virtual int write_insert();
    // A change's write of the record, inside the save's transaction
    // (default: RIUPDATE); answers 0 done, 1 failed, 2 changed by another
    // station, as RIUPDATE does.
    virtual std::int32_t write_change();
    // Inside the delete's write transaction, after RIDELETE joined it: the
    // rows that point at the deleted record. False rolls the delete back
    // (say why with later()) and warn::DeleteRetry offers the retry.
    virtual bool purge() { return true; }
    // After the delete committed.
    virtual void after_delete() {}
    // The window closes with nothing saved (after warning 33's No, or when
    // nothing was asked), not through end().
    virtual void closed_unsaved() {}
    virtual void refresh() {}            // hand-written refresh work
    // What the form holds outside the record and would save (a typed
    // password): counts as a change when the window closes.
    virtual bool changed_besides() const { return false; }
    // The whole delete path; the default asks warn::ConfirmDelete and calls RIDELETE.
    virtual void delete_record();
    // A cancelled numbered insert: removes the record added at opening,
    // number AUTO_SAVE (default: read by the numbering key and deleted).
    virtual void erase_numbered();

    // Refuses the control's value: selects it and ends the pass; with `why`
    // the status bar says which field and why.
    void refuse(int control, std::string_view why = {});
    // A refusal the form makes outside the pass (its box or beep being its
    // own): selects the control and says in the status bar which field and
    // why, until the person's next input. Answers false, for `return`.
    bool refuse_value(int control, std::string_view why);
    // A message raised inside the save's transaction, shown after it ended.
    void later(std::function<void()> message);
    // The failed write of a save, to be shown after it ended: a repeated
    // unique key the form describes by its words (warn::DuplicateKey), any
    // other error as warn::InsertError with its text.
    void later_write_error();
    // Closes the window with `response`, asking nothing: the form has
    // stored or handed over its record itself.
    void end(std::int32_t response);
    const FormDecl& decl() const { return decl_; }
    bool viewing() const;  // a view form, or any form asked to view, serving a change request

private:
    void handle();
    void handle_control(int control);
    void save();
    void save_insert();
    void save_change();
    bool number();
    bool in_record(const rt::Use& use, int& offset, int& width) const;
    void snapshot_now();
    void restore_snapshot();
    void show_later();
    void say_blank_refused();
    void show_only();
    const KeyDescription* described_clash(const std::string& file, int key) const;

    FormDecl decl_;
    rt::Table* table_ = nullptr;
    std::unique_ptr<rt::Window> w_;
    ri::Snapshot snap_;
    std::vector<Browse*> lists_;
    std::vector<std::unique_ptr<std::vector<std::string>>> queues_;
    std::vector<std::string> list_status_;  // each list's own status text
    std::vector<std::function<void()>> later_;
    bool close_at_open_ = false;
    bool ended_ = false;
    bool resizable_ = false;
    bool view_request_ = false;
};

}  // namespace ui
