// Open and archived resource requests and purchase request headers. State
// texts and names differ in case only, or are blank; within a customer the
// priorities run against the numbers, so the open lists (by number) and the
// archived ones (by priority) differ; the headers carry 'O', 'A', a blank
// and another letter, two share their vendor and open date, one totals 0,
// and days open pass three places.
#include <cstdint>

#include "common/dictionary/requests.h"
#include "runtime/values/datetime.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

constexpr const char* kRequest60 = "Replace the ageing colour laser printer on the third floor no";
constexpr const char* kCustomer40 = "Northgate Consolidated Manufacturing Inc";
constexpr const char* kDepartment40 = "Facilities Maintenance and Grounds Works";
constexpr const char* kVendor40 = "Consolidated Office Supplies Wholesalers";

rt::Date day(int month, int d, int year = 2026) { return rt::date(month, d, year); }

struct Request {
    std::int32_t number;
    int priority;
    const char* status;
    const char* text;
    const char* customer;
    const char* department;
    rt::Date opened;
    rt::Time open_time;
    rt::Date closed = 0;
    int days = 0;
};

const Request kOpen[] = {
    {5012, 2, "Pending", "New laptop for the sales rep", "Acme Corp", "Sales", day(2, 27), rt::time_of(10, 0)},
    {5003, 1, "approved", kRequest60, kCustomer40, kDepartment40, day(3, 2), rt::time_of(9, 0)},
    {5007, 2, "Pending", "Second monitor", "acme corp", "SALES", day(3, 2), rt::time_of(9, 0)},
    {5001, 3, "Approved", "Licence for the CAD suite", "", "", day(1, 20), rt::time_of(15, 30)},
    {5009, 1, "PENDING", "Docking station", "ACME CORP", "sales", day(3, 4), rt::time_of(8, 15)},
};

const Request kArchived[] = {
    {4001, 2, "Completed", "Projector for room 4", "Acme Corp", "Sales", day(2, 1), rt::time_of(9, 0), day(2, 4), 3},
    {4010, 1, "Denied", kRequest60, kCustomer40, kDepartment40, day(1, 10), rt::time_of(14, 0), day(1, 22), 12},
    {4005, 1, "Completed", "Archive server", "acme corp", "SALES", day(10, 16, 2022), rt::time_of(7, 30), day(3, 3),
     1234},
    {4003, 3, "Cancelled", "Scanner", "", "", day(2, 20), rt::time_of(11, 0), day(2, 20), 0},
};

struct Header {
    std::int32_t number, request;
    const char* status;
    const char* vendor;
    const char* customer;
    const char* department;
    rt::Date opened;
    rt::Date closed;
    int days;
    double total;
};

// 9004 is written before 9001, its twin in vendor and open date.
const Header kHeaders[] = {
    {9004, 5012, "X", "Parts Inc", "ACME CORP", "sales", day(2, 27), 0, 0, 25.0},
    {9001, 5003, "O", "Parts Inc", "Acme Corp", "Sales", day(2, 27), 0, 0, 1234.5},
    {9002, 5007, "A", "parts inc", "acme corp", "SALES", day(2, 10), day(2, 20), 10, 99.99},
    {9003, 5009, "", kVendor40, kCustomer40, kDepartment40, day(3, 1), 0, 0, 0.0},
    {9005, 4001, "A", "Bolt Supplies", "", "", day(1, 5, 2023), day(1, 15), 1106, 4567.89},
    {9006, 5001, "O", "Bolt Supplies", "Bolt Ltd", "Legal", day(3, 3), 0, 0, 310.0},
};

template <class Record>
void request_fields(Record& q, const Request& r) {
    q.REQNUM = r.number;
    q.PRIORITY = static_cast<std::uint8_t>(r.priority);
    q.STATUS = r.status;
    q.REQABST = r.text;
    q.CUSTNAME = r.customer;
    q.DEPTNAME = r.department;
    q.OPNDATE = r.opened;
    q.OPNTIME = r.open_time;
}

}  // namespace

void requests() {
    for (const Request& r : kOpen) testsupport::add_row(FILERQST, [&] { request_fields(*RQT, r); });
    for (const Request& r : kArchived)
        testsupport::add_row(FILECLRQ, [&] {
            request_fields(*CLQ, r);
            CLQ->SDATE = r.closed;
            CLQ->CDURAT = static_cast<std::int16_t>(r.days);
        });
}

void purchases() {
    for (const Header& h : kHeaders)
        testsupport::add_row(FILEPRSM, [&] {
            PSM->PRNUM = h.number;
            PSM->RRNUM = h.request;
            PSM->STATUS = h.status;
            PSM->VNAME = h.vendor;
            PSM->CNAME = h.customer;
            PSM->DNAME = h.department;
            PSM->ODATE = h.opened;
            PSM->CDATE = h.closed;
            PSM->OPNDAYS = static_cast<std::int16_t>(h.days);
            PSM->GTOTAL = h.total;
        });
}

}  // namespace decisiontest
