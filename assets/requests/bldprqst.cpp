// BLDPRQST: one purchase request per vendor of a resource request's lines
// (the request's number in REQNHOLD), purchases or credits. Nothing is
// written until OK; then the headers, their items, the counter and the
// request's archiving with the removal of its lines are one write
// transaction, so the purchase requests and the archived request appear
// together or not at all. GFLAG1 tells the
// caller whether any was made. The request's outcome is stored only in that
// transaction: until it commits, every station sees the request as it was.
#include <cstring>
#include <string>
#include <vector>

#include "assets/requests/request_steps.h"
#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/services/ri.h"
#include "common/services/sysrrcln.h"
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

enum Control : int { kOk = 6, kCancel = 7 };
constexpr std::int32_t kLastPurchaseNumber = 999'999;  // then 1 again

// The purchase type letter chosen, blank when the person cancelled.
std::string choose_type() {
    std::string PRTYPE_HLD;
    rt::WindowDef d;
    d.title = "Create Purchase Requests";
    d.at = rt::Rect{0, 0, 190, 84};
    d.icon = "VLMPURCH.ICO";
    d.flags = rt::Modal | rt::Centered;
    d.add(def::string("Select Purchase Request Type or Cancel to Stop").place(8, 6));
    d.add(def::option("Request Type", PRTYPE_HLD).place(8, 18, 174, 28));
    d.add(def::radio("Purchase", 2, "P").place(18, 30, 60, 10));
    d.add(def::radio("Credit", 2, "C").place(100, 30, 60, 10));
    d.add(def::line().place(4, 52, 182, 1));
    auto ok = def::button("OK").place(46, 60, 45, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kCancel, def::button("Cancel").place(98, 60, 45, 14));
    rt::Window w(std::move(d));
    w.open();
    bool chosen = false;
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == kOk) {
            if (PRTYPE_HLD.empty() || PRTYPE_HLD == " ") PRTYPE_HLD = "P";
            chosen = true;
            w.post(rt::Event::CloseWindow);
        } else if (w.field() == kCancel) {
            rt::beep();
            w.post(rt::Event::CloseWindow);
        }
    }
    w.close();
    return chosen ? PRTYPE_HLD : std::string();
}

// One line table of a request, read whole in its request-number order.
struct LineTable {
    const rt::TableDecl* table;
    rt::Key by_request;
    rt::FieldRef REQNUM;
    char type;  // PDT:ITMTYPE
};
const LineTable kLineTables[] = {{&FILERRHW, RHW_RQ_KEY, RHW.REQNUM, 'H'}, {&FILERRSW, RSW_RQ_KEY, RSW.REQNUM, 'S'}};

// The lines of the request, as record images.
std::vector<std::string> lines_of(const LineTable& l, std::int32_t request) {
    rt::Table& t = rt::table(*l.table);
    std::vector<std::string> rows;
    rt::View v(t, l.by_request, {});
    v.open();
    t.clear();
    rt::field(l.REQNUM).set(std::int64_t{request});
    v.set_value();
    for (v.next(); rt::table_error() == 0 && rt::field(l.REQNUM).integer() == request; v.next())
        rows.emplace_back(t.record(), static_cast<std::size_t>(t.record_length()));
    v.close();
    return rows;
}

const FILERRHW_Record& line(const std::string& image) {
    return *reinterpret_cast<const FILERRHW_Record*>(image.data());
}

// The vendor of that number, into its buffer.
bool get_vendor(std::int64_t number) {
    rt::Table& v = rt::table(FILEVNDR);
    v.clear();
    VNR->VNUM = static_cast<std::int32_t>(number);
    v.get(VNR_ID_KEY);
    return rt::table_error() == 0;
}

class Build {
public:
    Build(std::string type, std::int32_t request) : PRTYPE_HLD(std::move(type)), RRQST_HLD(request) {
        for (const LineTable& l : kLineTables) lines_.push_back(lines_of(l, request));
    }

    // A line whose vendor is unknown, named; empty when every line has its vendor.
    std::string unknown_vendor() const {
        for (const auto& rows : lines_)
            for (const std::string& r : rows)
                if (!get_vendor(line(r).VNUM))
                    return "The requested item \"" + line(r).ITMNAME.str() + "\" names no known vendor (number " +
                           std::to_string(line(r).VNUM.get()) + "); no purchase request was made.";
        return {};
    }

    // BLD_PRQST, inside the caller's transaction: the table error of the
    // first failed write (0 when all held); `made` the headers added.
    int run(int& made) {
        made = 0;
        std::vector<std::string> vendors;
        rt::Table& v = rt::table(FILEVNDR);
        v.clear();
        v.set(VNR_NM_KEY);
        for (v.next(); rt::table_error() == 0; v.next())
            vendors.emplace_back(v.record(), static_cast<std::size_t>(v.record_length()));
        for (const std::string& vendor : vendors) {
            std::memcpy(v.record(), vendor.data(), vendor.size());
            const bool FLAG1_HLD = supplies(0), FLAG2_HLD = supplies(1);
            if (!FLAG1_HLD && !FLAG2_HLD) continue;
            VNAME_HLD = VNR->VNAME.str();
            VNUM_HLD = VNR->VNUM;
            const auto number = steps::next_number(STP.COUNTORD, {kLastPurchaseNumber, {PSM_PR_KEY}});
            if (!number) return error();
            PRQST_HLD = *number;
            rt::Table& header = rt::table(FILEPRSM);
            header.clear();
            rt::Table& rq = rt::table(FILERQST);
            rq.clear();
            RQT->REQNUM = RRQST_HLD;
            rq.get(RQT_RQ_KEY);
            if (rt::table_error() != 0) continue;
            FIND_ACCT();
            std::memcpy(v.record(), vendor.data(), vendor.size());
            fill_header();
            TOTAL_HLD = 0;
            for (std::size_t t = 0; t < 2; ++t) {
                if (!(t == 0 ? FLAG1_HLD : FLAG2_HLD)) continue;
                if (const int e = add_items(t)) return e;
            }
            PSM->GTOTAL = TOTAL_HLD;
            header.add();
            if (rt::table_error() != 0) return error();
            ++made;
        }
        return 0;
    }

private:
    std::string PRTYPE_HLD;
    std::int32_t RRQST_HLD, PRQST_HLD = 0, VNUM_HLD = 0, DACCT_HLD = 0;
    std::string VNAME_HLD;
    double TOTAL_HLD = 0;                          // wider than the stored format's DECIMAL(7,2)
    std::vector<std::vector<std::string>> lines_;  // hardware, software

    static int error() { return rt::table_error() ? rt::table_error() : rt::code::not_found; }

    // VNDR_CHECK for one line table.
    bool supplies(std::size_t t) const {
        for (const std::string& r : lines_[t])
            if (line(r).VNUM == VNR->VNUM) return true;
        return false;
    }

    void FIND_ACCT() {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = RQT->DEPTID;
        dep.get(DEP_DP_KEY);
        if (rt::table_error() == 0) DACCT_HLD = DEP->DACCTNUM;
    }

    void fill_header() {
        PSM->PRNUM = PRQST_HLD;
        PSM->RRNUM = RRQST_HLD;
        PSM->ODATE = rt::today();
        PSM->OTIME = rt::clock();
        PSM->USERID = USER_GROUP.USERID;
        PSM->USRNUM = USER_GROUP.USRNUM;
        PSM->USRNAME = USER_GROUP.UNAME;
        PSM->VNAME = VNR->VNAME;
        PSM->VNUM = static_cast<std::int16_t>(VNR->VNUM);
        PSM->VADDR1 = VNR->VADDR1;
        PSM->VADDR2 = VNR->VADDR2;
        PSM->VCITY = VNR->VCITY;
        PSM->VSTATE = VNR->VSTATE;
        PSM->VZIP = static_cast<std::int32_t>(VNR->VZIP.units());
        PSM->VPHONE = VNR->VPHONE;
        PSM->VFAX = VNR->VFAX;
        PSM->VCONTACT = VNR->VCONTACT;
        PSM->CNAME = RQT->CUSTNAME;
        PSM->CPHONE = RQT->CPHONE;
        PSM->DNAME = RQT->DEPTNAME;
        PSM->DNUM = RQT->DEPTID;
        PSM->DPHONE = RQT->DPHONE;
        PSM->DACCTNUM = DACCT_HLD;
        PSM->STATUS = "O";
        PSM->PRTYPE = PRTYPE_HLD;
    }

    // BUILD_HARD / BUILD_SOFT.
    int add_items(std::size_t t) {
        rt::Table& items = rt::table(FILEPRDT);
        for (const std::string& r : lines_[t]) {
            const FILERRHW_Record& l = line(r);
            if (l.VNUM != VNUM_HLD) continue;
            items.clear();
            PDT->PRNUM = PRQST_HLD;
            PDT->RRNUM = RRQST_HLD;
            PDT->VNUM = VNUM_HLD;
            PDT->VNAME = VNAME_HLD;
            PDT->VITMNUM = static_cast<std::int32_t>(std::strtol(l.VITMNUM.str().c_str(), nullptr, 10));
            PDT->ITMNAME = l.ITMNAME.clipped().substr(0, 30);
            PDT->ITMNUM = l.ITMNUM;
            PDT->ITMTYPE = std::string(1, kLineTables[t].type);
            PDT->ITMQTY = l.ITMQTY;
            PDT->ITMPRICE = l.ITMPRICE;
            PDT->ITMTOTAL = l.ITMTOTAL;
            PDT->MAKENUM = l.MAKENUM;
            PDT->MAKE = l.MAKE;
            PDT->ATNUM = l.ATNUM;
            PDT->ATNAME = l.ATNAME;
            PDT->COMMENTS = l.COMMENTS.clipped().substr(0, 40);
            PDT->STATUS = "O";
            PDT->PRTYPE = PRTYPE_HLD;
            TOTAL_HLD += l.ITMTOTAL;
            items.add();
            if (rt::table_error() != 0) return error();
        }
        return 0;
    }
};

// The form's request written over the stored one, checked against the
// version the form read; the table error (0 done).
int store_request(std::int32_t number, const std::string& request, std::int64_t read_as) {
    rt::Table& rq = rt::table(FILERQST);
    rq.clear();
    RQT->REQNUM = number;
    rq.get(RQT_RQ_KEY);
    if (const int e = rt::table_error()) return e;
    std::memcpy(rq.record(), request.data(), request.size());
    if (read_as) rq.set_version(read_as);
    rq.put();
    return rt::table_error();
}

}  // namespace

void BLDPRQST() {
    GFLAG1 = 0;
    services::TableUses uses{&FILESTUP, &FILEVNDR, &FILEPRSM, &FILEPRDT, &FILERQST,
                             &FILERRHW, &FILERRSW, &FILEDEPT, &FILECLRQ};
    const std::string type = choose_type();
    if (type.empty()) return;
    rt::Table& rq = rt::table(FILERQST);
    const std::string request(rq.record(), static_cast<std::size_t>(FILERQST.buffer_length()));
    auto keep_request = [&] { std::memcpy(rq.record(), request.data(), request.size()); };

    // The version the form read: the request is written only with the build,
    // and refused there when another station changed it meanwhile.
    const std::int64_t read_as = rq.version();
    const std::string at = rq.position();
    Build build(type, REQNHOLD);
    if (const std::string why = build.unknown_vendor(); !why.empty()) {
        keep_request();
        rt::message(why, "Processing Error", rt::Icon::Exclamation);
        return;
    }
    int e = 0, made = 0;
    {
        services::Processing p("VLMRESRC.ICO", "Creating Purchase Requests", "One Moment Please");
        rt::Transaction tx({&rt::table(FILEPRSM)});
        if (!tx) {
            e = rt::table_error();
        } else {
            e = build.run(made);
            // The request, as the form has it, leaves the open table with its
            // purchase requests.
            if (!e && made) e = store_request(REQNHOLD, request, read_as);
            if (!e && made) e = requests::archive_request(true);
            if (!e && made && !SYSRRCLN(REQNHOLD)) e = rt::table_error() ? rt::table_error() : rt::code::driver;
            if (!e && made && !tx.commit()) e = rt::table_error();
        }
        if (e) RISAVEERROR();
    }
    if (e) {
        // The archiving may have deleted the request before the roll-back:
        // the form's own save needs it as its current record again, checked
        // against the version the form read.
        if (rq.get_position(at)) rq.set_version(read_as);
        keep_request();
        STANDARDWARNING(warn::InsertError);
        return;
    }
    if (made) GFLAG1 = 1;
    else keep_request();
}
