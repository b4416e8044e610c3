// FORMREQT: one resource request, entered or evaluated. The number is drawn
// when a new request opens; Save decides the request's fate (stored, kept
// open, handed to support as a ticket, purchased, declined), each outcome's
// writes in one short transaction, after the customer's rows are brought up
// to date in transactions of their own.
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/requests/request_steps.h"
#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/calculator.h"
#include "common/services/confirmation.h"
#include "common/services/customer_numbers.h"
#include "common/services/frame.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/sysrrcln.h"
#include "common/services/warnings.h"
#include "common/steps/asset_steps.h"
#include "common/steps/counters.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

// A control gets a number where the code must name it: to receive focus, to be tested in an event,
// to have its list refilled or to tie the radios to their option. Controls that nothing else
// refers to are added to the window without one.
enum Control : int {
    kCustomer = 9,
    kCustPhone = 11,
    kDept = 13,
    kRequest = 17,
    kEstCost = 23,
    kCalculator = 24,
    kComments = 31,
    kAssigned = 33,
    kApproval = 34,
    kHardware = 42,
    kSoftware = 43,
    kHistory = 44,
    kPurchases = 45,
    kPrint = 46,
    kClear = 47,
    kSave = 48,
    kExit = 49
};

// RQT:APPNUM, the radio chosen.
constexpr std::uint8_t kOpen = 1, kSupport = 2, kPurchase = 3, kDecline = 4;

constexpr const char* ERROR_INCOMPLETE = "Resources Request is Incomplete";
constexpr const char* ERROR_APPROVAL = "Unauthorized Approval";
constexpr const char* ERROR_PURCHASE = "Must Save Request Before Purchasing";
constexpr const char* ERROR_PRINT = "Must Save Request Before Printing";
constexpr const char* ERROR_ASSIGN = "Cannot Assign Ticket to This Person";
constexpr const char* ERROR_OPTION = "Please Select Approval Option";

// Called like ordinary procedures. The two history procedures are run as children of their
// buttons, while PRTREQST is called from PRINT(), which first refuses a request that is not stored
// yet.
const services::ByName ARCHRSRQ2{"ARCHRSRQ2", "History"}, ARCHPRRQ3{"ARCHPRRQ3", "Purchase Request History"},
    PRTREQST{"PRTREQST", "Print"};

void SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Information); }

// The customers the customer combo offers: every cached one, or only those
// of one department (-1: every one).
using CustomerFilter = std::shared_ptr<std::int64_t>;

// Builds the form's description before the form exists. The filter is passed as a shared pointer
// so that the customer list's test and the form hold the same number: the form changes it and
// refills the list, with no need to declare the list again.
ui::FormDecl declaration(const CustomerFilter& department) {
    ui::FormDecl f;
    f.table = &FILERQST;
    // The item tables for the actual cost, the archived tickets for the ticket numbers still held.
    f.also = {&FILECLRQ, &FILECSDB, &FILECSPT, &FILECUST, &FILEDEPT,
              &FILESTUP, &FILEUSER, &FILERRHW, &FILERRSW, &FILECLPT};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kCustomer;
    f.del = false;
    f.keys = {{RQT_RQ_KEY, "Request Number Key"}, {RQT_DATE_KEY, "Open Date Key"}, {RQT_DP_KEY, "Department Key"},
              {RQT_CS_KEY, "Customer Key"},       {RQT_SYS_KEY, "System Key"},     {RQT_PR_KEY, "Priority Key"},
              {RQT_STAT_KEY, "Status Key"},       {RQT_CM_KEY, "Company Key"}};
    // The customer test reads the shared number anew for each row, so a refill follows its latest
    // value. The Assigned test accepts a user with either group flag filled, the same condition
    // CHECK_ASSIGN() applies to the chosen name.
    f.lists = {
        {kCustomer, CUS.CNAME, CUS_NM_KEY, [department] { return *department < 0 || CUS->DNUM == *department; }, false},
        {kDept, DEP.DNAME, DEP_NM_KEY},
        {kAssigned, USR.UNAME, USR_UR_KEY, [] { return !USR->SUPGRP.blank() || !USR->SVCGRP.blank(); }},
    };

    rt::WindowDef& d = f.window;
    d.title = "Update Resources Requests";
    d.at = rt::Rect{10, 10, 356, 262};
    d.icon = "VLMREQST.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto status = [](rt::ControlDef c, const char* text) {
        c.status_text = text;
        return c;
    };
    auto icon = [](int x, const char* tip, const char* name) {
        return def::icon_button(name, tip).place(x, 240, 22, 16);
    };
    d.add(def::string("Request #:").place(8, 6));
    d.add(def::string("@n_10", use(RQT.REQNUM)).place(50, 6, 44, 10));
    d.add(def::string("Open Date:").place(120, 6));
    d.add(def::string("@d1", use(RQT.OPNDATE)).place(162, 6, 40, 10));
    d.add(def::string("Open Time:").place(240, 6));
    d.add(def::string("@t3", use(RQT.OPNTIME)).place(282, 6, 40, 10));
    d.add(def::line().place(4, 18, 348, 1));
    d.add(def::string("Customer:").place(8, 24));
    auto customer = status(def::combo("@s40", use(RQT.CUSTNAME)).place(60, 24, 150, 10), "Customer Name");
    customer.drop = 5;
    rt::add(d, kCustomer, customer);
    d.add(def::prompt("Cust Phone:").place(220, 24));
    rt::add(d, kCustPhone,
            status(def::entry("@P(###)###-####P", use(RQT.CPHONE)).place(270, 24, 60, 10), "Customer Phone"));
    d.add(def::string("Department:").place(8, 38));
    auto dept = status(def::drop_list("", use(RQT.DEPTNAME)).place(60, 38, 150, 10), "Department Name");
    dept.drop = 5;
    rt::add(d, kDept, dept);
    d.add(def::string("Dept Phone:").place(220, 38));
    d.add(def::string("@P(###)###-####P", use(RQT.DPHONE)).place(270, 38, 60, 10));
    d.add(def::prompt("Request:").place(8, 52));
    rt::add(d, kRequest, status(def::entry("@s60", use(RQT.REQABST)).place(60, 52, 270, 10), "Request Abstract"));
    d.add(def::string("Priority:").place(8, 66));
    d.add(status(def::spin("@n1", use(RQT.PRIORITY), 1, 5).place(60, 66, 24, 10), "Problem Priority"));
    d.add(def::prompt("Justification:").place(8, 80));
    d.add(status(def::text(use(RQT.REQDESC)).place(60, 80, 270, 36), "Request Justification"));
    d.add(def::prompt("Est Cost:").place(8, 122));
    rt::add(d, kEstCost, status(def::entry("@n$11.2", use(RQT.ESTCOST)).place(60, 122, 50, 10), "Estimated Cost"));
    rt::add(d, kCalculator, icon(112, "Calculator", "VLMCALCU.ICO").place(112, 120, 16, 14));
    d.add(def::string("Act Cost:").place(136, 122));
    d.add(def::string("@n$11.2", use(RQT.ACTCOST)).place(172, 122, 50, 10));
    d.add(def::string("Variance:").place(236, 122));
    d.add(def::string("@n$12.2-", use(RQT.DIFCOST)).place(272, 122, 56, 10));
    d.add(def::group("Evaluation").place(4, 136, 348, 98));
    d.add(def::prompt("Comments:").place(10, 148));
    rt::add(d, kComments, status(def::entry("@s40", use(RQT.SOLUTYPE)).place(60, 148, 160, 10), "Evaluation Comments"));
    d.add(def::string("Assigned:").place(10, 162));
    // Bound to UNAME_HLD rather than to a field of RQT, so the chosen name is no part of the
    // request's row. It reaches the ticket through fill_ticket() when the request goes to support.
    auto assigned = def::drop_list("", rt::Use::string(UNAME_HLD.data(), 25)).place(60, 162, 110, 10);
    assigned.drop = 5;
    rt::add(d, kAssigned, assigned);
    rt::add(d, kApproval, status(def::option("Approval", use(RQT.APPNUM)).place(230, 144, 110, 62), "Approval Number"));
    const char* radios[] = {"Open", "Support", "Purchase", "Decline"};
    // The value of each radio is its position plus one, and must stay in step with kOpen to
    // kDecline: "Purchase" is at index 2, gives "3" and is handled as kPurchase.
    for (int i = 0; i < 4; ++i)
        d.add(def::radio(radios[i], kApproval, std::to_string(i + 1)).place(240, 156 + 12 * i, 60, 10));
    d.add(def::string("Evaluated By:").place(10, 218));
    d.add(def::string("@s25", use(RQT.ORNAME)).place(60, 218, 110, 10));
    d.add(def::line().place(4, 236, 348, 1));
    rt::add(d, kHardware, icon(8, "Requested Hardware", "VLMHARDW.ICO"));
    rt::add(d, kSoftware, icon(32, "Requested Software", "VLMWKSSW.ICO"));
    rt::add(d, kHistory, icon(56, "History", "VLMHSTRY.ICO"));
    rt::add(d, kPurchases, icon(80, "Purchase Request History", "VLMPURCH.ICO"));
    rt::add(d, kPrint, icon(104, "Print", "VLMPRINT.ICO"));
    rt::add(d, kClear, icon(128, "Clear Screen", "VLMCLEAR.ICO"));
    auto save = icon(302, "Save", "VLMSAVE.ICO");
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kExit, icon(326, "Exit", "VLMCLOSE.ICO"));

    // The item procedures take no argument, so the request number is handed to them in REQNHOLD
    // just before they run. Answering true lets the button go on.
    auto hand_number = [] {
        REQNHOLD = RQT->REQNUM;
        return true;
    };
    f.children = {
        {.button = kCalculator, .procedure = [] { RQT->ESTCOST = TINCALCULATORSTYLE2("", 0); }},
        {.button = kHardware, .procedure = UPDREQHW, .before = hand_number},
        {.button = kSoftware, .procedure = UPDREQSW, .before = hand_number},
        {.button = kHistory,
         .procedure = ARCHRSRQ2,
         .before =
             [] {
                 // The history is for a customer, so a request without a customer number only
                 // beeps, and the false answer holds the procedure back.
                 if (RQT->CUSTID != 0) return true;
                 rt::beep();
                 return false;
             }},
        {.button = kPurchases, .procedure = ARCHPRRQ3},
    };
    return f;
}

// The window's events fill RQT and record the evaluator's choice in SUPPORT, SOLUID and STATNUM.
// Save then enters through before_pass(), which reads that choice back in UPD_FILES() and takes
// one outcome. LOCALREQUEST tells a new request from a stored one in nearly every handler.
class RequestForm final : public ui::Form {
public:
    // Starts with -1, so every cached customer is offered, and delegates so that one pointer
    // serves both the declaration and department_.
    RequestForm() : RequestForm(std::make_shared<std::int64_t>(-1)) {}

    // AUTO1 and AUTO2 are copies of two profile switches, taken when a new request opens, and stay
    // empty for a stored one. A filled AUTO2 lets a customer missing from the cache be sought in
    // the master; a filled AUTO1 lets UPD_CUSTS() number a new customer.
    std::string AUTO1, AUTO2, ACCESSAPPRV, ERRORMSG;
    // The number of a customer created during this save, or 0 when none was. UPD_FILES() copies it
    // into a new request.
    std::int16_t CNUMHOLD = 0;
    bool FLAG1 = false, FLAG3 = false, FLAG4 = false;

protected:
    // UNAME_HLD lives outside the form, so a name left from an earlier request would otherwise
    // show in the Assigned list and be written to this request's ticket.
    void before_snapshot() override {
        AUTO1.clear();
        AUTO2.clear();
        UNAME_HLD = "";
    }

    // Answers false when no request number could be drawn, since nothing could then be stored or
    // given item lines.
    bool initial_values() override {
        RQT->OPNDATE = rt::today();
        RQT->OPNTIME = rt::clock();
        RQT->PRIORITY = 3;
        return UPD_REQUESTS();
    }

    // The number drawn in initial_values() is put into the record here. SHOW_USER() runs for
    // stored requests too, so opening one already sets its evaluator to the present user.
    void after_open() override {
        if (LOCALREQUEST == request::Insert) SHOW_REQUEST();
        SHOW_USER();
    }

    void refresh() override { CALC_ACTUAL(); }

    bool event() override {
        // Clear Screen acts on its press only, as a form's OK does.
        rt::Window& w = window();
        if (w.field() == kClear && w.event() == rt::Event::Accepted && !w.in_accept_all()) {
            CLEAR_SCREEN();
            return true;
        }
        if (w.field() == kPrint && w.event() == rt::Event::Accepted && !w.in_accept_all()) {
            PRINT();
            return true;
        }
        return false;
    }

    // A handler that answers true has already moved the focus and refreshed what it needed, so the
    // common recalculation is skipped. Otherwise the costs are recomputed and the window redrawn
    // here.
    void control_event(int control) override {
        rt::Window& w = window();
        if (w.event() != rt::Event::Accepted || w.in_accept_all()) return;
        switch (control) {
        case kCustomer:
            if (CUSTOMER_EVENT()) return;
            break;
        case kDept:
            if (DEPT_EVENT()) return;
            break;
        case kApproval:
            if (APPROVAL_EVENT()) return;
            break;
        case kAssigned:
            if (ASSIGNED_EVENT()) return;
            break;
        default: break;
        }
        CALC_ACTUAL();
        w.display();
    }

    // True hands the record to the form's own save. False stops it, either because an outcome has
    // already written the request and ended the form, or because something failed and the form
    // stays open.
    bool before_pass() override {
        FLAG1 = false;
        if (!CHK_FIELDS()) return false;
        return UPD_FILES();
    }

    void closed_unsaved() override {
        // Items entered under a number that was never saved. A removal
        // another station's lock stops is said and may be tried again, so
        // no line outlives its request unseen.
        if (ORIGINALREQUEST != request::Insert) return;
        while (!SYSRRCLN(RQT->REQNUM)) {
            RISAVEERROR();
            ri::warn(warn::DeleteError, std::string(FILERRHW.label()));
            if (STANDARDWARNING(warn::DeleteRetry) != rt::button::Yes) return;
        }
    }

private:
    // The declaration receives a copy of the pointer first, because the base is built before the
    // members; only then is the pointer moved into department_. Moving it earlier would leave the
    // list's test with a null pointer.
    explicit RequestForm(CustomerFilter department)
        : Form(declaration(department)), department_(std::move(department)) {}

    CustomerFilter department_;
    std::int32_t drawn_ = 0;       // the number drawn at opening
    std::int64_t cache_dnum_ = 0;  // the department of the customer last found in the cache
    // Compared with cache_dnum_ to tell whether the customer and its department were both found.
    // The empty values differ on purpose, 0 there and -1 here, so two failed look-ups do not count
    // as a match; the tests also ask for a number above 0.
    std::int64_t dept_dnum_ = -1;  // the department last read for the customer

    // ---- opening

    // The number is taken at opening and never given back.
    bool UPD_REQUESTS() {
        // Goes on until a number is drawn or the user answers something other than Retry, which
        // makes initial_values() fail.
        for (;;) {
            if (const auto n = requests::next_request_number()) {
                drawn_ = *n;
                return true;
            }
            if (STANDARDWARNING(warn::AutoIncrementError) != rt::button::Retry) return false;
        }
    }

    void SHOW_REQUEST() {
        RQT->REQNUM = drawn_;
        read_profile();
        AUTO1 = STP->SWITCH1.str();
        AUTO2 = STP->SWITCH2.str();
    }

    // The user who enters the request is kept in ASSID and ASNAME, set only while it is new;
    // fill_ticket() later copies them to the ticket's ORID and ORNAME. The request's own ORID and
    // ORNAME are overwritten at each opening.
    void SHOW_USER() {
        if (LOCALREQUEST == request::Insert) {
            RQT->ASSID = USER_GROUP.USRNUM;
            RQT->ASNAME = USER_GROUP.UNAME;
        }
        RQT->ORID = USER_GROUP.USRNUM;
        RQT->ORNAME = USER_GROUP.UNAME;
    }

    // The first company-profile record into its buffer; false when none.
    static bool read_profile() {
        rt::Table& t = rt::table(FILESTUP);
        // Clearing the buffer and setting the key without a value starts the reading at the
        // beginning of that key's order, so the next call delivers the first record.
        t.clear();
        t.set(STP_NM_KEY);
        t.next();
        return rt::table_error() == 0;
    }

    // ---- look-ups

    void FILL_COMBO1() {
        *department_ = -1;
        // The shared number has to be set before the refill, which tests each customer against it.
        FILLLIST(kCustomer);
    }
    void FILL_COMBO3() {
        *department_ = RQT->DEPTID;
        FILLLIST(kCustomer);
    }

    // Answers true when the handler moved the focus.
    bool CUSTOMER_EVENT() {
        rt::Window& w = window();
        // With the customer left blank, the list is refilled to help the choice: with all
        // customers while no department is chosen, otherwise with that department's customers.
        if (LOCALREQUEST == request::Insert) {
            if (RQT->CUSTNAME.blank()) {
                if (RQT->DEPTNAME.blank()) FILL_COMBO1();
                else FILL_COMBO3();
            }
            FIND_CPHONE();
            // Customer and department were both found, so the department need not be asked for and
            // the focus jumps to the request text. In the other cases the user goes on to the
            // department.
            if (cache_dnum_ > 0 && dept_dnum_ == cache_dnum_) {
                CALC_ACTUAL();
                w.display();
                w.select(kRequest);
                return true;
            }
            return false;
        }
        // A stored request is looked up only if it has no customer number yet; otherwise its saved
        // phone and department stay as they were.
        if (RQT->CUSTID == 0) FIND_CPHONE();
        CALC_ACTUAL();
        w.display();
        w.select(kRequest);
        return true;
    }

    bool DEPT_EVENT() {
        rt::Window& w = window();
        if (LOCALREQUEST != request::Insert) {
            w.select(kRequest);
            return true;
        }
        if (cache_dnum_ > 0 && dept_dnum_ == cache_dnum_) {
            w.select(kRequest);
            return true;
        }
        FIND_DPHONE();
        // True when no cached customer was found (0) or the customer belongs elsewhere. With
        // cache_dnum_ 0 and department 7 chosen, the customer list is narrowed to department 7 and
        // the focus stays here. Equal numbers need no narrowing.
        if (RQT->DEPTID != cache_dnum_) {
            FILL_COMBO3();
            CALC_ACTUAL();
            w.display();
            w.select(kDept);
            return true;
        }
        return false;
    }

    void FIND_CPHONE() {
        // Reset first, so that a failed look-up cannot leave the previous customer's department
        // behind and make CUSTOMER_EVENT() skip the department.
        cache_dnum_ = 0;
        rt::Table& cus = rt::table(FILECUST);
        cus.clear();
        CUS->CNAME = RQT->CUSTNAME;
        cus.get(CUS_NM_KEY);
        if (rt::table_error() == 0) {
            cache_dnum_ = CUS->DNUM;
            RQT->CPHONE = CUS->CPHONE;
            RQT->CUSTID = static_cast<std::int16_t>(CUS->CNUM);
            RQT->DEPTID = static_cast<std::int16_t>(CUS->DNUM);
            find_department(CUS->DNUM);
            window().display();
            return;
        }
        // On a miss the typed name is kept, along with whatever phone and department are already
        // in the record; a new customer is not an error here.
        if (!AUTO2.empty()) AUTO_SEARCH();
    }

    // The customer master, when "Auto Search" is on; the customer number stays.
    void AUTO_SEARCH() {
        read_profile();
        if (AUTO2.empty()) return;
        rt::Table& cdb = rt::table(FILECSDB);
        cdb.clear();
        CDB->CNAME = RQT->CUSTNAME;
        cdb.get(CDB_NM_KEY);
        if (rt::table_error() != 0) return;
        // A hit in the master fills phone and department but leaves cache_dnum_ at 0, so
        // CUSTOMER_EVENT() does not jump over the department as it does for a cached customer.
        RQT->CPHONE = CDB->CPHONE;
        RQT->DEPTID = static_cast<std::int16_t>(CDB->DNUM);
        find_department(CDB->DNUM);
        window().display();
    }

    void find_department(std::int64_t dnum) {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = static_cast<std::int32_t>(dnum);
        dep.get(DEP_DP_KEY);
        // Set before the error test, so a department that cannot be read never matches the
        // customer's. Name and phone in the request then keep their former values.
        dept_dnum_ = -1;
        if (rt::table_error() != 0) return;
        dept_dnum_ = DEP->DNUM;
        RQT->DEPTNAME = DEP->DNAME;
        RQT->DPHONE = DEP->DPHONE;
    }

    void FIND_DPHONE() {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNAME = RQT->DEPTNAME;
        dep.get(DEP_NM_KEY);
        // An unknown name returns without a message and leaves the previous department number and
        // phone in place.
        if (rt::table_error() != 0) return;
        dept_dnum_ = DEP->DNUM;
        RQT->DPHONE = DEP->DPHONE;
        RQT->DEPTID = static_cast<std::int16_t>(DEP->DNUM);
        window().display();
    }

    // ---- approval and assignment

    void reset_choice() {
        // The radio and the three fields that record its outcome are cleared together; 0, blank,
        // 0, 0 is what no_choice() recognises. Clearing only the radio would leave Save acting on
        // the old choice.
        RQT->APPNUM = 0;
        RQT->SUPPORT = "";
        RQT->SOLUID = 0;
        RQT->STATNUM = 0;
    }

    // The approval right, read afresh at each check: USR:APRGRP read as the number 1.
    bool CHECK_APPRV() {
        ACCESSAPPRV = "N";
        rt::Table& u = rt::table(FILEUSER);
        u.clear();
        USR->USERID = USER_GROUP.USERID;
        u.get(USR_UN_KEY);
        // A one-character flag reads as the number 1 only as "1".
        if (rt::table_error() == 0 && USR->APRGRP == "1") {
            ACCESSAPPRV = "Y";
            return true;
        }
        rt::beep();
        SHOW_ERROR(ERROR_APPROVAL);
        rt::notice(services::right_refused("APRGRP"));
        return false;
    }

    // A refused choice: reset, focus to the comments.
    bool refuse_choice() {
        reset_choice();
        window().display();
        window().select(kComments);
        return true;
    }

    // Turns the radio into the three fields that Save reads, as SUPPORT/SOLUID/STATNUM: Support is
    // S/0/1, Purchase blank/1/0, Decline blank/0/1. The predicates ahead of UPD_FILES() test for
    // exactly these sets, so both places must change together. Open stands for no choice and is
    // simply reset.
    bool APPROVAL_EVENT() {
        switch (RQT->APPNUM) {
        case kOpen: return refuse_choice();
        case kSupport:
            if (!CHECK_APPRV()) return refuse_choice();
            RQT->SUPPORT = "S";
            RQT->SOLUID = 0;
            RQT->STATNUM = 1;
            // A person picked earlier is tested again now that the request will become a ticket.
            // On failure CHECK_ASSIGN() has already reset the choice and moved the focus, hence
            // true.
            if (!UNAME_HLD.blank() && !CHECK_ASSIGN()) return true;
            return false;
        case kPurchase:
            // The purchase step works from a stored request, so it is refused before the first
            // save. This is also why the branch for new requests in UPD_FILES() has no purchase
            // case.
            if (LOCALREQUEST == request::Insert) {
                SHOW_ERROR(ERROR_PURCHASE);
                return refuse_choice();
            }
            if (!CHECK_APPRV()) return refuse_choice();
            RQT->SUPPORT = "";
            RQT->SOLUID = 1;
            RQT->STATNUM = 0;
            return false;
        case kDecline:
            if (!CHECK_APPRV()) return refuse_choice();
            RQT->SUPPORT = "";
            RQT->SOLUID = 0;
            RQT->STATNUM = 1;
            return false;
        default: return false;
        }
    }

    bool ASSIGNED_EVENT() {
        rt::Window& w = window();
        if (!UNAME_HLD.blank() && RQT->SUPPORT == "S") {
            if (!CHECK_ASSIGN()) return true;
            w.display();
        }
        // A person can be assigned only under Support. SUPPORT is blank for Purchase and Decline
        // as well, so picking a name after Decline (blank/0/1) clears both the name and the
        // choice, and the user must choose again.
        if (!UNAME_HLD.blank() && RQT->SUPPORT.blank()) {
            rt::beep();
            SHOW_ERROR(ERROR_OPTION);
            UNAME_HLD = "";
            reset_choice();
            w.display();
            w.select(kAssigned);
            return true;
        }
        return false;
    }

    // The first user of that name may take tickets: either assignable flag set.
    bool CHECK_ASSIGN() {
        FLAG4 = false;
        if (UNAME_HLD.blank()) return true;
        rt::Table& u = rt::table(FILEUSER);
        // Cut to 25 characters, the length the Assigned control is bound with, so the comparison
        // uses what the list can deliver.
        const std::string name = UNAME_HLD.str().substr(0, 25);
        bool passes = false;
        u.clear();
        u.set(USR_UR_KEY);
        for (u.next(); rt::table_error() == 0; u.next()) {
            if (USR->UNAME.str() != name) continue;
            // The first user with the name decides and the loop stops, even if a later user of the
            // same name would pass. FIND_SUPTID() scans in the same order, so the ticket gets the
            // user tested here.
            passes = !USR->SUPGRP.blank() || !USR->SVCGRP.blank();
            break;
        }
        if (passes) return true;
        rt::beep();
        SHOW_ERROR(ERROR_ASSIGN);
        FLAG4 = true;
        UNAME_HLD = "";
        reset_choice();
        window().display();
        window().select(kAssigned);
        return false;
    }

    // ---- costs

    void CALC_ACTUAL() {
        // The actual cost is not typed in but summed anew from the items under this request
        // number, so it follows what the hardware and software procedures changed.
        RQT->ACTCOST = requests::requested_total(RQT->REQNUM);
        CALC_COST();
    }

    void CALC_COST() {
        // Positive means over the estimate: actual 1,250 against estimate 1,000 gives 250, actual
        // 800 gives -200. Without an actual cost the variance is 0 rather than the whole estimate
        // as a saving.
        RQT->DIFCOST = RQT->ACTCOST > 0 ? RQT->ACTCOST - RQT->ESTCOST : 0.0;
        window().display();
    }

    // ---- buttons

    bool CHK_FIELDS() {
        // Tested only before the first store; a change to a stored request passes without this
        // test.
        if (LOCALREQUEST != request::Insert) return true;
        // The order is that of the window. The loop stops at the first blank field, so one Save
        // gives one message and puts the focus where the entry is missing.
        const std::pair<bool, int> required[] = {
            {RQT->CUSTNAME.blank(), kCustomer}, {RQT->DEPTNAME.blank(), kDept}, {RQT->REQABST.blank(), kRequest}};
        for (const auto& [blank, control] : required) {
            if (!blank) continue;
            rt::beep();
            FLAG1 = true;
            SHOW_ERROR(ERROR_INCOMPLETE);
            window().select(control);
            return false;
        }
        return true;
    }

    void CLEAR_SCREEN() {
        rt::Window& w = window();
        // A stored request cannot be cleared; the press beeps and returns to the request text.
        if (LOCALREQUEST != request::Insert) {
            rt::beep();
            w.select(kRequest);
            return;
        }
        FLAG3 = services::confirmation_request("Clearing Record-Are You Sure?", "");
        if (FLAG3) {
            CLEAR_WIN();
            WIN_RESET();
        }
        w.select(kCustomer);
    }

    void CLEAR_WIN() {
        DEP->DNAME = "";
        RQT->DEPTNAME = "";
        RQT->REQABST = "";
        USR->UNAME = "";
        reset_choice();
        // The entries from the customer to the approval.
        RQT->CUSTNAME = "";
        RQT->CUSTID = 0;
        RQT->CPHONE.set_units(0);
        RQT->DEPTID = 0;
        RQT->DPHONE.set_units(0);
        RQT->PRIORITY = 3;
        rt::field(RQT.REQDESC).set("");
        RQT->ESTCOST = 0;
        RQT->SOLUTYPE = "";
        UNAME_HLD = "";
        // Both look-up results are forgotten too, or the next customer event could take the old
        // customer's match for its own and skip the department.
        cache_dnum_ = 0;
        dept_dnum_ = -1;
    }

    void WIN_RESET() {
        rt::table(FILEDEPT).clear();
        rt::table(FILEUSER).clear();
        FILL_COMBO1();
        FILLLIST(kDept);
        FILLLIST(kAssigned);
        // CLEAR_WIN() leaves the request number alone, so the cleared form goes on under the same
        // number and the items entered under it have to go. This comes before CALC_ACTUAL(), which
        // would otherwise sum the old items again.
        SYSRRCLN(RQT->REQNUM);
        CALC_ACTUAL();
        window().display();
    }

    void PRINT() {
        rt::Window& w = window();
        REQNHOLD = RQT->REQNUM;
        if (LOCALREQUEST == request::Insert) {
            SHOW_ERROR(ERROR_PRINT);
            w.select(kPrint);
            return;
        }
        // With an actual cost present, the variance is recomputed and the row written before
        // printing. If the write fails, nothing is printed and the focus stays on the button.
        if (RQT->ACTCOST > 0) {
            CALC_COST();
            if (ri::RIUPDATE(FILERQST) != 0) {
                REFRESHWINDOW();
                w.select(kPrint);
                return;
            }
        }
        PRTREQST();
        // Put back after the called procedure, because the handlers and Save branch on this value.
        LOCALREQUEST = ORIGINALREQUEST;
        REFRESHWINDOW();
    }

    // ---- the outcomes of Save

    bool no_choice() const { return RQT->SUPPORT.blank() && RQT->SOLUID == 0 && RQT->STATNUM == 0; }
    // The four predicates exclude one another, since each asks for a different set of the three
    // fields. A record matching none of them falls through UPD_FILES() to the form's ordinary
    // save.
    bool support() const { return RQT->SUPPORT == "S" && RQT->SOLUID == 0 && RQT->STATNUM == 1; }
    bool purchase() const { return RQT->SUPPORT.blank() && RQT->SOLUID == 1 && RQT->STATNUM == 0; }
    bool decline() const { return RQT->SUPPORT.blank() && RQT->SOLUID == 0 && RQT->STATNUM == 1; }

    // The state dispatch; false when the form ended or the save stopped.
    bool UPD_FILES() {
        // Must come before the outcomes, because a customer created here supplies the number that
        // the new request carries.
        UPD_CUSTS();
        if (LOCALREQUEST == request::Insert) {
            if (CNUMHOLD != 0) RQT->CUSTID = CNUMHOLD;
            if (no_choice()) {
                RQT->STATUS = "New Req";
                store_new();
                return false;
            }
            if (support()) {
                RQT->STATUS = "Support";
                SYS_SUPPORT();
                return false;
            }
            if (decline()) {
                RQT->STATUS = "Declined";
                CLOSE_REQUEST();
                return false;
            }
            return true;
        }
        // A stored request saved without a choice is only marked Open; answering true leaves the
        // writing to the form itself.
        if (no_choice()) {
            RQT->STATUS = "Open";
            return true;
        }
        if (support()) {
            RQT->STATUS = "Support";
            SYS_SUPPORT();
            return false;
        }
        if (purchase()) {
            // Stored by the build itself, with its purchase requests or not at all.
            RQT->STATUS = "Purchase";
            // Brings the variance up to date with the estimate as it now stands before the
            // purchase step takes over.
            CALC_COST();
            return BLD_PRQST();
        }
        if (decline()) {
            RQT->STATUS = "Declined";
            CLOSE_REQUEST();
            return false;
        }
        return true;
    }

    // The customer's cache row and, with "Auto Update", its master row; each
    // written in a transaction of its own before the outcome's.
    void UPD_CUSTS() {
        // Cleared at each save, so a number created in an earlier attempt is not mistaken for one
        // created now.
        CNUMHOLD = 0;
        // A customer without a phone of their own is given the department's, and this value goes
        // into both the request and the customer's rows.
        if (rt::field(RQT.CPHONE).blank()) RQT->CPHONE = RQT->DPHONE;
        steps::Asset a;
        a.custname = RQT->CUSTNAME.str();
        a.custid = RQT->CUSTID;
        a.deptid = RQT->DEPTID;
        a.deptname = RQT->DEPTNAME.str();
        steps::CustomerOptions o;
        o.phone = RQT->CPHONE.units();
        // The master is updated only if the profile can be read at this moment and its switch is
        // filled. The line for number_new instead uses the copy taken at opening, which is empty
        // for a stored request.
        o.master = read_profile() && !STP->SWITCH1.blank();
        // A customer new to the master is numbered there only by a new request.
        o.number_new = !AUTO1.empty();
        steps::CustomerStep s;
        {
            // The progress notice exists only while the master is being updated, and the block
            // ends it before the messages below appear.
            std::optional<services::Processing> p;
            if (o.master) p.emplace("VLMREQST.ICO", "Auto Update in Progress", "Server Customer Master Database");
            s = steps::update_customer(a, o);
        }
        // The troubles reported from here on do not stop the save; the user is told and the
        // request's own outcome still follows.
        if (s.no_department) {
            rt::message("Record Not Found in FILEDEPT" + std::to_string(s.no_department));
            rt::beep();
            rt::message("Department ID Not Found");
            rt::beep();
        }
        if (s.refused) services::refuse_customer_number();
        if (s.master_error) rt::message("Unable to Update Record  FILECSDB" + std::to_string(s.master_error));
        if (const int e = steps::write_customer_cache(s))
            rt::message("Unable to Add Record  FILECUST" + std::to_string(e));
        CNUMHOLD = static_cast<std::int16_t>(s.created);
    }

    // Ends the form after a store or hand-over: the list refreshes its page.
    void END_SESSION() { end(response::Cancelled); }

    // The first save with no choice.
    bool store_new() {
        rt::Table& t = table();
        int e = 0, key = -1;
        {
            rt::Transaction tx({&t});
            if (tx) {
                t.add();
                e = rt::table_error();
                // Error and key are copied at once, because later table calls, the commit among
                // them, can replace them.
                key = rt::table_error_key();
                if (e == 0 && !tx.commit()) e = rt::table_error();
            } else {
                e = rt::table_error();
            }
            if (e) RISAVEERROR();
        }
        // The failure is reported after the transaction's block has closed, so no transaction
        // waits for the user to answer a message. The form stays open with its entries.
        if (e) {
            requests::report_write_failure(FILERQST, e, key);
            window().select(kCustomer);
            return false;
        }
        END_SESSION();
        return true;
    }

    // The request's number, whether it was stored before this save.
    bool stored() const { return ORIGINALREQUEST == request::Change; }

    // Archive and delete (decline, purchase): true when the form ended.
    bool CLOSE_REQUEST() { return hand_over(false); }
    // Support takes the same path as a decline, with the ticket added to it.
    bool SYS_SUPPORT() { return hand_over(true); }

    // The outcome's one write transaction: with `ticket`, the ticket number
    // taken and the ticket added; the archive row added; the open row
    // deleted. A failure leaves everything as it was and the form open.
    bool hand_over(bool ticket) {
        rt::Table& t = table();
        // Kept apart from the record, since delete_stored() reads the stored row into the same
        // buffer.
        const std::int32_t number = RQT->REQNUM;
        int e = 0, key = -1;
        const rt::TableDecl* failed = &FILECLRQ;
        {
            rt::Transaction tx({&t});
            if (!tx) e = rt::table_error();
            if (!e && ticket) {
                // The ticket is only numbered and filled here; it is added after the archive row.
                // Each later step runs only while e is 0, and failed names the table to report if
                // that step goes wrong.
                if (!fill_ticket()) {
                    // A refusal without a table error still needs a code other than 0, or the
                    // remaining steps would run as if the ticket had been numbered.
                    e = rt::table_error() ? rt::table_error() : rt::code::not_found;
                    failed = &FILESTUP;
                }
            }
            if (!e) {
                e = requests::archive_request(false);
                key = rt::table_error_key();
            }
            if (!e && ticket) {
                rt::table(FILECSPT).add();
                e = rt::table_error();
                key = rt::table_error_key();
                failed = &FILECSPT;
            }
            // A new request has no open row yet, so there is nothing to delete. It goes straight
            // to the archive.
            if (!e && stored()) {
                e = delete_stored(number);
                failed = &FILERQST;
            }
            // The lines go with the request they belong to, or neither goes.
            if (!e && !SYSRRCLN(number)) {
                e = rt::table_error() ? rt::table_error() : rt::code::driver;
                failed = &FILERRHW;
            }
            // Nothing counts until the commit succeeds; leaving the block without it undoes the
            // steps above.
            if (!e && !tx.commit()) e = rt::table_error();
            if (e) RISAVEERROR();
        }
        if (e) {
            requests::report_write_failure(*failed, e, key);
            window().display();
            window().select(kCustomer);
            return false;
        }
        t.clear();
        END_SESSION();
        return true;
    }

    static int delete_stored(std::int32_t number) {
        rt::Table& t = rt::table(FILERQST);
        // Reading the stored row for deletion overwrites the buffer that holds the user's entries.
        // The whole record is copied first and put back below, whether or not the deletion worked,
        // so that a form left open after a failure still shows what was typed.
        const std::string request(t.record(), static_cast<std::size_t>(FILERQST.buffer_length()));
        t.clear();
        RQT->REQNUM = number;
        t.get(RQT_RQ_KEY);
        int e = rt::table_error();
        if (e == 0) {
            t.erase();
            e = rt::table_error();
        }
        std::memcpy(t.record(), request.data(), request.size());
        return e;
    }

    // The new ticket in its buffer, numbered from the ticket counter.
    bool fill_ticket() {
        // Both the open and the archived tickets' keys are given, so numbers held in either table
        // are taken into account. Without a number the ticket is not filled and hand_over() stops.
        const auto number = steps::next_number(STP.COUNTGNR, {0, {CSP_CL_KEY, CLP_CL_KEY}});
        if (!number) return false;
        rt::table(FILECSPT).clear();
        CSP->SUPNUM = *number;
        CSP->REQNUM = RQT->REQNUM;
        CSP->OPNDATE = rt::today();
        CSP->OPNTIME = rt::clock();
        CSP->DEPTID = RQT->DEPTID;
        CSP->DEPTNAME = RQT->DEPTNAME;
        CSP->DPHONE = RQT->DPHONE;
        CSP->CUSTID = RQT->CUSTID;
        CSP->CUSTNAME = RQT->CUSTNAME;
        CSP->CPHONE = RQT->CPHONE;
        CSP->SUPCAT = "RESOURCES REQUEST";
        rt::field(CSP.SUPDESC).set(rt::field(RQT.REQDESC).text());
        CSP->PRIORITY = RQT->PRIORITY;
        CSP->SEVERITY = 3;
        CSP->SUPABST = RQT->REQABST;
        CSP->SOLUTYPE = "";
        // The ticket's originator is the user who entered the request, not the one evaluating it
        // now.
        CSP->ORID = RQT->ASSID;
        CSP->ORNAME = RQT->ASNAME;
        // Without a chosen person the ticket carries a fixed text as its assignee and no user
        // number is looked up. With one, the name must be set before FIND_SUPTID(), which reads it
        // from the ticket.
        if (UNAME_HLD.blank()) {
            CSP->ASNAME = "Resource Request";
        } else {
            CSP->ASNAME = UNAME_HLD;
            FIND_SUPTID();
        }
        CSP->STATNUM = 0;
        CSP->STATUS = "New Ticket";
        return true;
    }

    // Finds the user number for the assignee's name, taking the first match. If there is none, the
    // number stays as the cleared ticket record left it.
    void FIND_SUPTID() {
        if (CSP->ASNAME.blank()) return;
        rt::Table& u = rt::table(FILEUSER);
        const std::string name = CSP->ASNAME.str().substr(0, 25);
        u.clear();
        u.set(USR_UR_KEY);
        for (u.next(); rt::table_error() == 0; u.next()) {
            if (USR->UNAME.str() != name) continue;
            CSP->ASSID = USR->USRNUM;
            return;
        }
    }

    // The purchase step: purchase requests made archive the request; none
    // made leaves it open with the choice cleared.
    bool BLD_PRQST() {
        REQNHOLD = RQT->REQNUM;
        // BLDPRQST() reports back through this shared flag; zeroing it first keeps an earlier
        // run's result from being read as purchase requests made now.
        GFLAG1 = 0;
        BLDPRQST();
        LOCALREQUEST = ORIGINALREQUEST;
        if (GFLAG1) {
            // The purchase step archived the request and its lines with its purchase requests.
            table().clear();
            END_SESSION();
            return false;
        }
        // Nothing made: the stored request is as it was; the form goes on
        // with the choice cleared, as a change without one.
        reset_choice();
        // Runs the dispatch once more, and only once: with the choice cleared it takes the branch
        // that marks the request Open and answers true, so the form saves it.
        return UPD_FILES();
    }
};

}  // namespace

// Each call builds a new form, so the number drawn, the look-up results and the customer filter
// never carry over from one request to the next.
void FORMREQT() { RequestForm().run(); }
