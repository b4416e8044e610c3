/*
 * Exports one table, picked with radio buttons, to a CSV file. BLDEXPORT runs the window and keeps
 * a pointer to the chosen entry of exports(), which pairs an output file with its source, read
 * order, filter and columns. On OK, build() reads the source record by record, has fill() convert
 * the columns and adds each result to a temporary file, renamed at the end. Table calls report
 * through the shared rt::table_error(), so it has to be read before another table call.
 */
#include "admin/bldexport.h"

#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/exports.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/values/picture.h"

namespace {

namespace def = rt::def;
namespace ew = admin::exportwindow;

// How a file's field is filled from its source field; the fields an export
// does not name keep the cleared record's 0 or blank.
enum class Fill {
    Copy,    // the value (text cut to the file field's width)
    Date,    // mm/dd/yy
    Time,    // hh:mmAM
    Number,  // a number as its decimal text
};

// An entry without a third value is copied: {ECS.CNAME, CDB.CNAME} copies, while {ECS.CZIP,
// CDB.CZIP, N} goes out as number text.
struct Column {
    rt::FieldRef to;
    rt::FieldRef from;
    Fill how = Fill::Copy;
};

// One output file and how it is made. keep looks at the source's current record, so it may be
// asked only after a successful next(); the EXPTPRSM entry uses it to leave out records whose
// STATUS is "O".
struct Export {
    const rt::TableDecl* file;
    const char* name;
    const rt::TableDecl* source;
    rt::Key order;
    std::function<bool()> keep;  // null: every record
    std::vector<Column> columns;
};

constexpr Fill D = Fill::Date, T = Fill::Time, N = Fill::Number;

// Built on the first call and not changed afterwards, so BLDEXPORT can hold a pointer to an entry
// while its window is open.
const std::vector<Export>& exports() {
    static const std::vector<Export> all = {
        {&EXPTCUST, "EXPTCUST.CSV", &FILECSDB, CDB_NM_KEY, nullptr,
         {{ECS.CNAME, CDB.CNAME}, {ECS.CADDR1, CDB.CADDR1}, {ECS.CADDR2, CDB.CADDR2}, {ECS.CCITY, CDB.CCITY},
          {ECS.CSTATE, CDB.CSTATE}, {ECS.CZIP, CDB.CZIP, N}, {ECS.CPHONE, CDB.CPHONE, N}, {ECS.CFAX, CDB.CFAX, N},
          {ECS.EMAIL, CDB.EMAIL}, {ECS.PASSWORD, CDB.PASSWORD}, {ECS.CACCTNUM, CDB.CACCTNUM},
          {ECS.DNAME, CDB.DNAME}, {ECS.CMPNAME, CDB.CMPNAME}}},
        {&EXPTDEPT, "EXPTDEPT.CSV", &FILEDEPT, DEP_NM_KEY, nullptr,
         {{EDP.DNUM, DEP.DNUM}, {EDP.DNAME, DEP.DNAME}, {EDP.DADDR1, DEP.DADDR1}, {EDP.DADDR2, DEP.DADDR2},
          {EDP.DCITY, DEP.DCITY}, {EDP.DSTATE, DEP.DSTATE}, {EDP.DZIP, DEP.DZIP, N}, {EDP.DPHONE, DEP.DPHONE},
          {EDP.DFAX, DEP.DFAX}, {EDP.DCONTACT, DEP.DCONTACT}, {EDP.DACCTNUM, DEP.DACCTNUM},
          {EDP.CMPNUM, DEP.CMPNUM}, {EDP.CMPNAME, DEP.CMPNAME}, {EDP.USERDEF1, DEP.USERDEF1},
          {EDP.USERDEF2, DEP.USERDEF2}, {EDP.USERDEF3, DEP.USERDEF3}, {EDP.USERDEF4, DEP.USERDEF4},
          {EDP.USERDEF5, DEP.USERDEF5}}},
        {&EXPTCLRV, "EXPTCLRV.CSV", &FILECLRV, CLV_PR_KEY, nullptr,
         {{ERV.CALLNUM, CLV.CALLNUM}, {ERV.OPNDATE, CLV.OPNDATE, D}, {ERV.OPNTIME, CLV.OPNTIME, T},
          {ERV.CMPNUM, CLV.CMPNUM}, {ERV.CMPNAME, CLV.CMPNAME}, {ERV.DEPTID, CLV.DEPTID},
          {ERV.DEPTNAME, CLV.DEPTNAME}, {ERV.DPHONE, CLV.DPHONE, N}, {ERV.CUSTNAME, CLV.CUSTNAME},
          {ERV.CPHONE, CLV.CPHONE, N}, {ERV.SYSNAME, CLV.SYSNAME}, {ERV.PROBID, CLV.PROBID},
          {ERV.PROBCAT, CLV.PROBCAT}, {ERV.SEVERITY, CLV.SEVERITY}, {ERV.PRIORITY, CLV.PRIORITY},
          {ERV.PROBABST, CLV.PROBABST}, {ERV.ASSID, CLV.ASSID}, {ERV.ASNAME, CLV.ASNAME},
          {ERV.SOLUID, CLV.SOLUID}, {ERV.SOLUTYPE, CLV.SOLUTYPE}, {ERV.SDATE, CLV.SDATE, D},
          {ERV.CDURAT, CLV.CDURAT, N}, {ERV.CLSTIME, CLV.CLSTIME, T}, {ERV.STATUS, CLV.STATUS}}},
        {&EXPTCLPT, "EXPTCLPT.CSV", &FILECLPT, CLP_PR_KEY, nullptr,
         {{ESP.SUPNUM, CLP.SUPNUM}, {ESP.CALLNUM, CLP.CALLNUM}, {ESP.OPNDATE, CLP.OPNDATE, D},
          {ESP.OPNTIME, CLP.OPNTIME, T}, {ESP.CMPNUM, CLP.CMPNUM}, {ESP.CMPNAME, CLP.CMPNAME},
          {ESP.DEPTID, CLP.DEPTID}, {ESP.DEPTNAME, CLP.DEPTNAME}, {ESP.DPHONE, CLP.DPHONE, N},
          {ESP.CUSTNAME, CLP.CUSTNAME}, {ESP.CPHONE, CLP.CPHONE, N}, {ESP.SYSNAME, CLP.SYSNAME},
          {ESP.SUPID, CLP.SUPID}, {ESP.SUPCAT, CLP.SUPCAT}, {ESP.SEVERITY, CLP.SEVERITY},
          {ESP.PRIORITY, CLP.PRIORITY}, {ESP.SUPABST, CLP.SUPABST}, {ESP.ASSID, CLP.ASSID},
          {ESP.ASNAME, CLP.ASNAME}, {ESP.SOLUID, CLP.SOLUID}, {ESP.SOLUTYPE, CLP.SOLUTYPE},
          {ESP.SDATE, CLP.SDATE, D}, {ESP.CLSTIME, CLP.CLSTIME, T}, {ESP.TSKTIME, CLP.TSKTIME, N},
          {ESP.CDURAT, CLP.CDURAT, N}, {ESP.STATUS, CLP.STATUS}}},
        {&EXPTCLRQ, "EXPTCLRQ.CSV", &FILECLRQ, CLQ_PR_KEY, nullptr,
         {{ERQ.REQNUM, CLQ.REQNUM}, {ERQ.OPNDATE, CLQ.OPNDATE, D}, {ERQ.OPNTIME, CLQ.OPNTIME, T},
          {ERQ.CMPNUM, CLQ.CMPNUM}, {ERQ.CMPNAME, CLQ.CMPNAME}, {ERQ.DEPTID, CLQ.DEPTID},
          {ERQ.DEPTNAME, CLQ.DEPTNAME}, {ERQ.DPHONE, CLQ.DPHONE, N}, {ERQ.CUSTNAME, CLQ.CUSTNAME},
          {ERQ.CPHONE, CLQ.CPHONE, N}, {ERQ.PRIORITY, CLQ.PRIORITY}, {ERQ.REQABST, CLQ.REQABST},
          {ERQ.ESTCOST, CLQ.ESTCOST}, {ERQ.ACTCOST, CLQ.ACTCOST}, {ERQ.DIFCOST, CLQ.DIFCOST},
          {ERQ.ORID, CLQ.ORID}, {ERQ.ORNAME, CLQ.ORNAME}, {ERQ.ASSID, CLQ.ASSID}, {ERQ.ASNAME, CLQ.ASNAME},
          {ERQ.SOLUID, CLQ.SOLUID}, {ERQ.SOLUTYPE, CLQ.SOLUTYPE}, {ERQ.SDATE, CLQ.SDATE, D},
          {ERQ.CDURAT, CLQ.CDURAT, N}, {ERQ.STATUS, CLQ.STATUS}}},
        {&EXPTPRSM, "EXPTPRSM.CSV", &FILEPRSM, PSM_VN_KEY, [] { return !(PSM->STATUS == "O"); },
         {{EPR.PRNUM, PSM.PRNUM}, {EPR.RRNUM, PSM.RRNUM}, {EPR.ODATE, PSM.ODATE, D}, {EPR.OTIME, PSM.OTIME, T},
          {EPR.PDATE, PSM.PDATE, D}, {EPR.CDATE, PSM.CDATE, D}, {EPR.CTIME, PSM.CTIME, T},
          {EPR.OPNDAYS, PSM.OPNDAYS, N}, {EPR.WAITDAYS, PSM.WAITDAYS, N}, {EPR.USRNUM, PSM.USRNUM},
          {EPR.USRNAME, PSM.USRNAME}, {EPR.VNAME, PSM.VNAME}, {EPR.VNUM, PSM.VNUM}, {EPR.VADDR1, PSM.VADDR1},
          {EPR.VADDR2, PSM.VADDR2}, {EPR.VCITY, PSM.VCITY}, {EPR.VSTATE, PSM.VSTATE}, {EPR.VZIP, PSM.VZIP, N},
          {EPR.VPHONE, PSM.VPHONE, N}, {EPR.VFAX, PSM.VFAX, N}, {EPR.VCONTACT, PSM.VCONTACT},
          {EPR.CNAME, PSM.CNAME}, {EPR.CPHONE, PSM.CPHONE, N}, {EPR.DNAME, PSM.DNAME}, {EPR.DNUM, PSM.DNUM},
          {EPR.DPHONE, PSM.DPHONE, N}, {EPR.DACCTNUM, PSM.DACCTNUM}, {EPR.CMPNUM, PSM.CMPNUM},
          {EPR.CMPNAME, PSM.CMPNAME}, {EPR.IORDER, PSM.IORDER}, {EPR.GTOTAL, PSM.GTOTAL},
          {EPR.STATUS, PSM.STATUS}, {EPR.PRTYPE, PSM.PRTYPE}, {EPR.CLOSE, PSM.CLOSE}}},
    };
    return all;
}

// A DECIMAL counts as whole only with 0 places, since integer() is used here as its count of
// units: at 2 places, 12.50 would come out as 1250.
bool is_integer(const rt::TableDecl::Field& f) {
    return f.type == rt::FieldType::BYTE || f.type == rt::FieldType::SHORT || f.type == rt::FieldType::LONG ||
           (f.type == rt::FieldType::DECIMAL && f.places == 0);
}

std::string pictured(const rt::Picture& p, double value) { return rt::format(p, value); }

// A column's two fields, found once per export rather than once a record.
struct Bound {
    rt::Field to, from;
    Fill how;
};

// Moves one column from the source's current record to the output's; nothing reaches the file
// until build() calls add(). The date, time and number kinds return early, and Copy goes on to
// pick a setter by the output field's type.
void fill(const Bound& c) {
    static const rt::Picture date = *rt::Picture::compile("@d1");
    static const rt::Picture time = *rt::Picture::compile("@t3");
    const rt::Field &from = c.from, &to = c.to;
    switch (c.how) {
    case Fill::Date: to.set(std::string_view(pictured(date, from.real()))); return;
    case Fill::Time: to.set(std::string_view(pictured(time, from.real()))); return;
    case Fill::Number:
        to.set(std::string_view(is_integer(from.decl()) ? std::to_string(from.integer()) : from.text()));
        return;
    case Fill::Copy: break;
    }
    const rt::FieldType type = to.decl().type;
    // A DECIMAL takes the source's integer as a count of units without rescaling, so both fields
    // need the same number of places: 1250 means 12.50 at 2 places but 1.250 at 3.
    if (type == rt::FieldType::STRING) to.set(std::string_view(from.text()));
    else if (type == rt::FieldType::REAL) to.set(from.real());
    else if (type == rt::FieldType::DECIMAL) to.set_units(from.integer());
    else to.set(from.integer());
}

// Writes the whole file under a temporary name, then gives it the export's
// name. On a failure the temporary file goes, the previous export stays,
// and one box says what happened.
void build(const Export& e, services::Processing& progress) {
    progress.upper(std::string("Building ") + e.name);
    std::error_code ec;
    const std::filesystem::path dir = rt::places::export_dir();
    const std::filesystem::path final_path = dir / e.name;
    // Kept in the same directory so that the final rename need not cross drives. EXPTCUST.CSV is
    // first written as EXPTCUST.CSV.new.
    const std::filesystem::path temp = dir / (std::string(e.name) + ".new");
    std::int64_t written = 0;
    rt::Table& out = rt::table(*e.file);
    // The reason arrives as a finished string, so the close and remove below can change the table
    // error and ec without altering it. The file is closed before the remove because Windows
    // normally refuses to delete an open file.
    auto fail = [&](const std::string& why) {
        out.close();
        std::filesystem::remove(temp, ec);
        std::string text = "Error with " + final_path.string() + ": " + why + ". " + std::to_string(written) +
                           (written == 1 ? " record was" : " records were") +
                           " written; the previous export is kept.";
        rt::message(text);
    };
    auto error = [] { return rt::table_error_text() + " (" + std::to_string(rt::table_error()) + ")"; };

    // Clears a leftover from a run that ended midway. A missing file is no error, and ec takes
    // other failures in place of an exception.
    std::filesystem::remove(temp, ec);
    // The name must be set before create() and open(), so that they work on the temporary file and
    // leave the existing export alone.
    out.set_name(temp.string());
    out.create();
    if (rt::table_error() != rt::code::none) return fail(error());
    out.open(0x12);
    if (rt::table_error() != rt::code::none) return fail(error());

    services::TableUses uses{e.source};
    rt::Table& src = rt::table(*e.source);
    // Turns mapped reading on for the source and off again on every return, early failures
    // included. It is declared after uses and so is destroyed before it.
    struct Mapped {
        rt::Table& t;
        explicit Mapped(rt::Table& table) : t(table) { t.read_mapped(true); }
        ~Mapped() { t.read_mapped(false); }
    } mapped(src);
    src.clear();
    out.clear();
    src.set(e.order);
    std::vector<Bound> columns;
    columns.reserve(e.columns.size());
    // The bound fields stand for the tables' current records, so the same pairs serve each record
    // the loop reads.
    for (const Column& c : e.columns) columns.push_back({rt::field(c.to), rt::field(c.from), c.how});
    // Any table error ends this loop, so the code after it must tell the normal end from a
    // failure. A record refused by keep still moves on through next() but is not counted in
    // written.
    for (src.next(); rt::table_error() == rt::code::none; src.next()) {
        if (e.keep && !e.keep()) continue;
        out.clear();
        for (const Bound& c : columns) fill(c);
        out.add();
        if (rt::table_error() != rt::code::none) return fail(error());
        ++written;
    }
    // Any code but end_of_records means the source was read only in part, and the export is given
    // up. A source that ends at once passes this test, so a file without records still replaces
    // the previous export.
    if (rt::table_error() != rt::code::end_of_records) return fail(error());
    out.close();  // writes the last buffered records
    if (rt::table_error() != rt::code::none) return fail(error());
    std::filesystem::rename(temp, final_path, ec);
    if (ec) return fail(ec.message());
}

rt::WindowDef selection_window(std::string& choice) {
    rt::WindowDef d;
    d.title = "Export System Databases";
    d.at = rt::Rect{0, 0, 220, 126};
    d.flags = rt::Centered | rt::SystemMenu;
    d.font = {"MS Sans Serif", 10};
    rt::add(d, ew::CHOICE, def::option("Select Export Database", rt::Use(choice)).place(10, 6, 200, 84));
    const char* texts[] = {"Customers", "Help Desk", "Departments", "Systems Support", "Resources Requests",
                           "Purchase Requests"};
    int y = 18;
    // Each text is both the label and the value of its radio; BLDEXPORT compares that value with
    // choice. The rows run from y 18 to y 78.
    for (const char* t : texts) {
        d.add(def::radio(t, ew::CHOICE, t).place(20, y, 120, 10));
        y += 12;
    }
    rt::added(d, ew::PURCHASES);
    d.add(def::line().place(6, 96, 208, 1));
    auto ok = def::button("OK").place(110, 104, 45, 14);
    ok.default_button = true;
    rt::add(d, ew::OK, ok);
    rt::add(d, ew::CANCEL, def::button("Cancel").place(162, 104, 45, 14));
    return d;
}

}  // namespace

// Runs until the window closes or either button is accepted, so one opening makes at most one
// export.
void BLDEXPORT() {
    std::string choice;
    rt::Window w(selection_window(choice));
    w.open();
    const Export* chosen = nullptr;
    // Which export each radio button chooses.
    const std::pair<int, const rt::TableDecl*> radios[] = {
        {ew::CUSTOMERS, &EXPTCUST}, {ew::HELPDESK, &EXPTCLRV}, {ew::DEPARTMENTS, &EXPTDEPT},
        {ew::SUPPORT, &EXPTCLPT},   {ew::REQUESTS, &EXPTCLRQ}, {ew::PURCHASES, &EXPTPRSM},
    };
    while (w.accept()) {
        const int f = w.field();
        // Notes the choice on an event from a radio, or from the group when its value matches. The
        // file declaration links the two lists because their orders differ: Help Desk is the
        // second radio, but EXPTCLRV is the third entry of exports().
        for (auto [radio, file] : radios)
            if (f == radio || (f == ew::CHOICE && w.control(radio).def.value == choice))
                for (const Export& e : exports())
                    if (e.file == file) chosen = &e;
        if (w.event() != rt::Event::Accepted) continue;
        if (f == ew::CANCEL) {
            rt::beep(150, 16);
            break;
        }
        if (f == ew::OK) {
            // OK with nothing chosen just closes the window.
            if (chosen) {
                services::Processing progress("GLOBE2.ICO", {}, "Database Export In Progress");
                build(*chosen, progress);
            }
            break;
        }
    }
    w.close();
}
