#pragma once
// The form family of calls and tickets: a form on an open call or ticket
// with the look-ups of its customer, department, category and assignee, the
// completeness check, and the cache updates of its save. The call form, the
// ticket form and the schedule form declare on it with their own window,
// controls and differences.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui/form.h"
#include "runtime/core/dialogs.h"

namespace cascade {
struct Archive;
}

namespace service {

// The fields of a call or a ticket the shared routines fill and test.
struct DeskRecord {
    const rt::TableDecl* table;
    const rt::TableDecl* archive;
    const cascade::Archive* closing;
    rt::FieldRef number, opndate, opntime, clstime, deptid, deptname, dphone, custid, custname, cphone, system,
        catid, category, incident, comments, priority, severity, orid, orname, assid, asname, solution, statnum,
        status;
};
const DeskRecord& call_record();
const DeskRecord& ticket_record();

// Control numbers of a window of the family; 0: the window has none.
struct DeskControls {
    int customer = 0, department = 0, category = 0, system = 0, incident = 0, solution = 0, assign = 0;
    int date = 0;  // the schedule's date entry
    int information = 0, history = 0, assets = 0, profiles = 0, print = 0, clear = 0, save = 0, exit = 0;
};

// How a member differs from the call form.
struct DeskOptions {
    const char* incomplete = "Help Desk Call is Incomplete";
    rt::Icon icon = rt::Icon::Information;  // of the "Processing Error" boxes
    const char* window_icon = "VLMDESK1.ICO";
    bool assignee_required = false;
    // A stored record's customer is looked up at its every event, numbered or not.
    bool always_find_customer = false;
    // A customer the cache lacks reaches the master at save only with the
    // form's "Auto Update" copy (a new ticket's); a changed customer the
    // master lacks gets no master row.
    bool ticket_customers = false;
    // The assignee must be a user who may take tickets, and a transfer
    // needs one; false: any name ticks the transfer, and none is needed.
    bool assignee_checked = true;
};

class DeskForm : public ui::Form {
public:
    DeskForm(ui::FormDecl decl, const DeskRecord& record, DeskControls controls, DeskOptions options);

protected:
    // The lists every member fills: customers, departments, categories,
    // systems, solutions (where the window has them) and assignable users.
    static std::vector<ui::FileList> lists(DeskForm* self, const DeskControls& c);
    // The children every member has behind its icon buttons.
    static ui::Child information(DeskForm* self, const DeskControls& c);
    static ui::Child profile(DeskForm* self, int button, std::function<void()> procedure);

    rt::Field f(const rt::FieldRef& r) const { return rt::field(r); }
    void refuse_box(const char* text);

    // The assignee's name: the call keeps it in a hold, a ticket in its record.
    virtual std::string assignee() const;
    virtual void set_assignee(std::string_view name);
    // The signed-on user's name and number.
    static std::string user_name();
    static std::int16_t user_number();

    void before_snapshot() override;
    // The switches copied for a new record; false: the number could not be
    // taken (said).
    bool take_number(const rt::FieldRef& counter);

    // Look-ups.
    bool FIND_CPHONE();
    void AUTO_SEARCH();
    void FIND_DPHONE();
    void FIND_PROB();
    bool CHECK_ASSIGN();
    bool CHK_FIELDS();
    void FILL_ALL();
    // The customer's master row inside the save's transaction, its cache
    // row after the commit.
    void UPD_CUSTS();
    int AUTO_UPDATE();
    bool consistency() override;
    void after_commit() override;
    // The solution cache, before the record's own transaction.
    void UPD_SOLUT();
    // Inside the save's transaction: the archive row; answers its table error.
    int CLOSE(const char* status);
    // Field events the members share: answers true when the control was one of them.
    bool shared_event(int control);
    // "Clear Screen": true when the person confirmed on a new record.
    bool confirm_clear();

    const DeskRecord& rec_;
    DeskControls c_;
    DeskOptions o_;
    std::string auto_update_, auto_search_;  // the company switches, taken for a new record
    std::int32_t category_ = 0;               // the category found last
    std::int32_t narrow_ = 0;                 // the department the customer list is narrowed to
    std::string cache_row_;                   // the customer's cache row, written after the commit
    std::string looked_up_;                   // the customer FIND_CPHONE last looked up
};

}  // namespace service
