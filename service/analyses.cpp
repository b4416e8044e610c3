// The analysis processes of the call and ticket archives and of the calls and
// tickets still open. Each counts its source in memory and then replaces its workstation work table whole in
// one transaction before it starts its report: a run that cannot write
// leaves the last complete build and starts no report, and the grand totals
// belong to the run, so two analyses on two threads never share them.
#include "service/analyses.h"
#include "service/range_dates.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"

namespace service {
namespace {

// The grand totals of one run, every count at full width: DISP[1] to
// DISP[5] the priorities 1 to 5, DISP[6] to DISP[9] and DISP[0] the
// severities 1 to 5.
struct TOTAL_GRP {
    std::int64_t CLO_ISSUE = 0, TOTAL_DAYS = 0;
    std::array<std::int64_t, 10> DISP{};
};

// count / (total × 0.01) in hundredths, the third place rounded half up.
std::int64_t percent_units(std::int64_t count, std::int64_t total) {
    return total == 0 ? 0 : (count * 20000 + total) / (2 * total);
}

// The box of a table that could not be read or written: its name and the code.
void error_with(const rt::TableDecl& table, int code) {
    rt::message("Error with " + std::string(table.label()) + std::to_string(code));
}

// Whether the reads of `table` ended at its end; the box when not.
bool read_through(const rt::TableDecl& table) {
    const int error = rt::table_error();
    if (error == rt::code::end_of_records) return true;
    error_with(table, error);
    return false;
}

// Reads `fields` of every row of the archive, calling `each`; false after
// the box when a read fails.
template <class F>
bool read_all(const rt::TableDecl& source, std::vector<rt::FieldRef> fields, F each) {
    rt::Table& t = rt::table(source);
    t.clear();
    rt::View v(t, rt::Key{&source, -1}, fields);
    v.open();
    v.set();
    for (v.next(); rt::table_error() == 0; v.next()) each();
    return read_through(source);
}

// The work table emptied and refilled by `fill` in one transaction; false,
// after the box, when any step failed (the table then keeps its last build).
template <class F>
bool replace(const rt::TableDecl& table, F fill) {
    rt::Table& t = rt::table(table);
    int error = 0;
    {
        rt::Transaction tx({&t});
        bool ok = static_cast<bool>(tx);
        if (ok) {
            t.empty();
            ok = rt::table_error() == 0;
        }
        if (ok) ok = fill(t);
        if (ok) ok = tx.commit();
        if (!ok) error = rt::table_error() != 0 ? rt::table_error() : rt::code::driver;
    }
    if (error == 0) return true;
    error_with(table, error);
    return false;
}

// ------------------------------------------------------------ per key

// What a work table is built from: one row per master row, read in `order`,
// its number and name copied.
struct Shape {
    const rt::TableDecl* work;
    const rt::TableDecl* master;
    rt::Key order;
    rt::FieldRef number, name;                        // of the master
    rt::FieldRef to_number, to_name, count, percent;  // of the work table
    bool customers = false;                           // the customer's department number and name besides
};

// clang-format off
constexpr Shape kDepartments{&FILETMDP, &FILEDEPT, DEP_DP_KEY, DEP.DNUM, DEP.DNAME,
                             TDP.DNUM,  TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT};
constexpr Shape kCustomers{&FILETMCS, &FILECSDB, CDB_NM_KEY, CDB.CNUM, CDB.CNAME,
                           TCS.CNUM,  TCS.CNAME, TCS.CLO_ISSUE, TCS.CLO_PRCNT, true};
constexpr Shape kUsers{&FILETMUS, &FILEUSER, USR_NR_KEY, USR.USRNUM, USR.UNAME,
                       TUS.USRNUM, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT};
constexpr Shape kCategories{&FILETMCT, &FILECTSS, CSS_CAT_KEY, CSS.CATNUM, CSS.CATNAME,
                            TCT.CATNUM, TCT.CATNAME, TCT.CLO_ISSUE, TCT.CLO_PRCNT};
// clang-format on

// One analysis: the archive, the field of each row that finds its work-table
// row (a number, or a name compared without regard to case), the titles.
struct PerKey {
    const char* icon;
    const char* title;
    const rt::TableDecl* source;
    rt::FieldRef match;
    bool by_name;
    const Shape* shape;
    void (*report)();
};

struct Row {
    std::int64_t number = 0, dnum = 0;
    std::string name, dname;
    std::int64_t count = 0;
};

// The rows of the master. A row whose number, or name letter case aside,
// another row already has gets none, as the work table's unique keys allow.
bool BLD_TEMP1(const Shape& s, std::vector<Row>& rows, std::map<std::int64_t, std::size_t>& by_number,
               std::map<std::string, std::size_t>& by_name) {
    std::map<std::int64_t, std::string> departments;
    if (s.customers) {
        rt::Table& d = rt::table(FILEDEPT);
        d.clear();
        d.set(DEP_DP_KEY);
        for (d.next(); rt::table_error() == 0; d.next()) departments[DEP->DNUM] = DEP->DNAME.str();
        if (!read_through(FILEDEPT)) return false;
    }
    rt::Table& m = rt::table(*s.master);
    m.clear();
    m.set(s.order);
    for (m.next(); rt::table_error() == 0; m.next()) {
        Row r;
        r.number = rt::field(s.number).integer();
        r.name = rt::field(s.name).text();
        if (by_number.contains(r.number) || by_name.contains(rt::fold(r.name))) continue;
        if (s.customers) {
            r.dnum = CDB->DNUM;
            const auto d = departments.find(r.dnum);
            if (d != departments.end()) r.dname = d->second;  // none: blank, not the previous row's
        }
        by_number.emplace(r.number, rows.size());
        by_name.emplace(rt::fold(r.name), rows.size());
        rows.push_back(std::move(r));
    }
    return read_through(*s.master);
}

void analyse(const PerKey& a) {
    const Shape& s = *a.shape;
    services::Processing window(a.icon, a.title);
    services::TableUses uses{&FILESTUP, a.source, s.master};
    if (s.customers) uses.take(FILEDEPT);
    uses.take(*s.work);

    window.lower("Clear Sort File");
    window.lower("Building Sort File");
    std::map<std::int64_t, std::size_t> by_number;
    std::map<std::string, std::size_t> by_name;
    std::vector<Row> rows;
    if (!BLD_TEMP1(s, rows, by_number, by_name)) return;

    window.lower("Calculate Totals");  // BLD_TOTAL1
    TOTAL_GRP grp;
    const bool read = read_all(*a.source, {a.match}, [&] {
        const rt::Field f = rt::field(a.match);
        std::size_t at = 0;
        if (a.by_name) {
            const auto found = by_name.find(rt::fold(f.text()));
            if (found == by_name.end()) return;  // no such master: in no row and not in the total
            at = found->second;
        } else {
            const auto found = by_number.find(f.integer());
            if (found == by_number.end()) return;
            at = found->second;
        }
        ++rows[at].count;
        ++grp.CLO_ISSUE;
    });
    if (!read) return;

    window.lower("Calculate Percentages");  // BLD_PRCNT1
    const bool written = replace(*s.work, [&](rt::Table& t) {
        for (const Row& r : rows) {
            if (r.count == 0) continue;  // nothing counted: not in the analysis
            t.clear();
            rt::field(s.to_number).set(r.number);
            rt::field(s.to_name).set(r.name);
            if (s.customers) {
                TCS->DNUM = static_cast<std::int32_t>(r.dnum);
                TCS->DNAME = r.dname;
            }
            rt::field(s.count).set(r.count);
            rt::field(s.percent).set_units(percent_units(r.count, grp.CLO_ISSUE));
            t.add();
            if (rt::table_error() != 0) return false;
        }
        return true;
    });
    uses.release();  // FILE_CLOSE
    if (written) rt::start(a.report);
}

// ------------------------------------------------------------ summaries

// The whole source in the one row of FILETMSM. Open work carries no days
// and its reports print their own titles, so it sets no title lines.
struct Summary {
    const char* title;
    const rt::TableDecl* source;
    std::optional<rt::FieldRef> days;
    rt::FieldRef priority, severity;
    void (*report)();
    const char* icon = "VLMCSERV.ICO";
};

// The rows closed within a range the person chose.
struct Closed {
    rt::FieldRef date;
    DateRange range;
};

void summarise(const Summary& s, const std::optional<Closed>& closed = std::nullopt) {
    services::Processing window(s.icon, s.title);
    services::TableUses uses{&FILESTUP, s.source, &FILETMSM};

    window.lower("Calculate Totals");  // BLD_TOTAL
    TOTAL_GRP grp;
    std::vector<rt::FieldRef> fields{s.priority, s.severity};
    if (s.days) fields.push_back(*s.days);
    if (closed) fields.push_back(closed->date);
    const bool read = read_all(*s.source, fields, [&] {
        if (closed && !closed->range.holds(rt::field(closed->date).integer())) return;
        if (s.days) grp.TOTAL_DAYS += rt::field(*s.days).integer();
        ++grp.CLO_ISSUE;
        const std::int64_t priority = rt::field(s.priority).integer();
        const std::int64_t severity = rt::field(s.severity).integer();
        if (priority >= 1 && priority <= 5) ++grp.DISP[static_cast<std::size_t>(priority)];
        if (severity >= 1 && severity <= 5) ++grp.DISP[static_cast<std::size_t>((severity + 5) % 10)];
    });
    if (!read) return;

    window.lower("Calculate Summary");  // BLD_SUMM
    const bool written = replace(FILETMSM, [&](rt::Table& t) {
        t.clear();
        TSM->CLO_ISSUE = static_cast<std::int32_t>(grp.CLO_ISSUE);
        TSM->TOTAL_DAYS = static_cast<std::int32_t>(grp.TOTAL_DAYS);
        // From the full sums, never a mean of rounded values; 0.00 for an empty archive.
        TSM->AVGDAYS.set_units(grp.CLO_ISSUE == 0 ? 0
                               : grp.TOTAL_DAYS >= 0
                                   ? (grp.TOTAL_DAYS * 200 + grp.CLO_ISSUE) / (2 * grp.CLO_ISSUE)
                                   : -((-grp.TOTAL_DAYS * 200 + grp.CLO_ISSUE) / (2 * grp.CLO_ISSUE)));
        const rt::FieldRef counts[] = {TSM.DISP0, TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4,
                                       TSM.DISP5, TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9};
        for (std::size_t i = 0; i < grp.DISP.size(); ++i) rt::field(counts[i]).set(grp.DISP[i]);
        t.add();
        return rt::table_error() == 0;
    });
    uses.release();  // FILE_CLOSE
    if (!written) return;
    // The report takes them at its start.
    if (closed) {
        RPT_TITLE1 = s.title;
        RPT_TITLE2 = range_title(closed->range);
    } else if (s.days) {
        RPT_TITLE1 = s.title;
    }
    rt::start(s.report);
}

// The summary of the rows closed within the range the person enters. The
// last summary goes first, so a cancelled range leaves none to print.
void summarise_range(const Summary& s, rt::FieldRef date, const RangeWindow& options) {
    services::TableUses uses{&FILESTUP, s.source, &FILETMSM};
    replace(FILETMSM, [](rt::Table&) { return true; });
    const std::optional<DateRange> range = ask_range(options);
    if (range) summarise(s, Closed{date, *range});
}

}  // namespace

void BLDTMDPT() {
    analyse({"VLMCSERV.ICO", "Archive Support Analysis by Department", &FILECLPT, CLP.DEPTID, false, &kDepartments,
             PRTDPANL});
}
void BLDTMCUS() {
    analyse(
        {"VLMCSERV.ICO", "Archive Support Analysis by Customer", &FILECLPT, CLP.CUSTNAME, true, &kCustomers, PRTCSANL});
}
void BLDARASN() {
    analyse({"VLMCSERV.ICO", "Archive Support Analysis by Assignment", &FILECLPT, CLP.ASSID, false, &kUsers, PRTARASN});
}
void BLDARCAT() {
    analyse(
        {"VLMCSERV.ICO", "Archive Support Analysis by Category", &FILECLPT, CLP.SUPCAT, true, &kCategories, PRTARCAT});
}
void BLDHPDPT() {
    analyse({"VLMDEPT.ICO", "Help Desk Analysis by Department", &FILECLRV, CLV.DEPTID, false, &kDepartments, PRTHDPAN});
}
void BLDHPCUS() {
    analyse({"VLMDEPT.ICO", "Archive Help Desk Analysis by Customer", &FILECLRV, CLV.CUSTNAME, true, &kCustomers,
             PRTHCSAN});
}
void BLDHPUSR() {
    analyse({"VLMCSERV.ICO", "Help Desk Analysis by Representative", &FILECLRV, CLV.ASSID, false, &kUsers, PRTHURAN});
}
void BLDHPCAT() {
    analyse({"VLMCSERV.ICO", "Help Desk Analysis by Category", &FILECLRV, CLV.PROBID, false, &kCategories, PRTHCTAN});
}

void BLDOPASN() {
    analyse({"VLMCSERV.ICO", "Open Support Analysis by Assignment", &FILECSPT, CSP.ASSID, false, &kUsers, PRTOPASN});
}
void BLDOPCAT() {
    analyse({"VLMCSERV.ICO", "Open Support Analysis by Category", &FILECSPT, CSP.SUPID, false, &kCategories, PRTOPCAT});
}
void BLDOHASN() {
    analyse({"VLMCSERV.ICO", "Open Help Desk Analysis by CS Rep", &FILECSRV, CSR.ASSID, false, &kUsers, PRTOHASN});
}
void BLDOHCAT() {
    analyse(
        {"VLMCSERV.ICO", "Open Help Desk Analysis by Category", &FILECSRV, CSR.PROBID, false, &kCategories, PRTOHCAT});
}

void BLDASSUM() {
    summarise({"Archive Support Summary Analysis", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY, PRTASANL});
}
void BLDHPSUM() {
    summarise({"Help Desk Summary Analysis", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY, PRTHSMAL});
}
void BLDOSSUM() {
    summarise({"Open Summary Support Analysis", &FILECSPT, std::nullopt, CSP.PRIORITY, CSP.SEVERITY, PRTOSANL});
}
void BLDOHSUM() {
    summarise({"Open Help Desk Summary Analysis", &FILECSRV, std::nullopt, CSR.PRIORITY, CSR.SEVERITY, PRTOHSUM});
}
void BLDRGTK3() {
    summarise_range({"Support Analysis by Range of Dates", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY, PRTASANL,
                     "VLMSUPRT.ICO"},
                    CLP.SDATE, {"Archive Tickets Summary by Range of Dates", "VLMSUPRT.ICO"});
}
void BLDRGCL3() {
    summarise_range({"Help Desk Analysis by Range of Dates", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY,
                     PRTHSMAL, "VLMDESK1.ICO"},
                    CLV.SDATE, {"Archive Help Desk Summary by Range of Dates", "VLMDESK1.ICO"});
}

}  // namespace service
