// PRTASPRF: the profile of the asset a form shows, one page straight to the
// printer. The form hands over which asset in ASTYHOLD (1 server ... 7
// device, 3 a workstation, 8 a discovered client with its peripherals) and
// the workstation in CLIENTID and CLIENTHLD; the record is the form's buffer.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/confirmation.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/steps/asset_tables.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"

namespace {

namespace rp = rt::report;

// Used like a function below, but found by its procedure name, so this code needs no direct link
// to the report.
const services::ByName PRTCLNTSW{"PRTCLNTSW", "Client Software Assets Report"};

// The values run from 1 without a gap because code - 1 indexes both the titles and the detail
// bands. Client, 8, has a title but no band; it reuses those of the workstation, monitor and
// peripherals.
enum Code : std::uint8_t { Server = 1, Hub, Workstation, Monitor, Printer, Modem, Device, Client };

// A label and its field; `suffix` follows the field ("MHz").
struct Pair {
    const char* label;
    rt::FieldRef field;
    // Besides formatting, the character after the @ decides how the field is read: a lower-case s
    // means text, anything else a number.
    const char* picture;
    const char* suffix = "";
};

// The pictures like fields share in every band.
constexpr const char *kId = "@n_10b", *kDate = "@d1", *kName = "@s20", *kText25 = "@s25", *kSerial = "@s15",
                     *kClient = "@s50", *kText30 = "@s30", *kCost = "@n$11.2", *kIp = "@p<<#.<<#.<<#.<<#p";

// Two pairs to a line, in the order the band reads, and a rule under them.
constexpr int kLine = 200, kLabelWidth = 950, kColumn = 3300;

// Pairs alternate between the left and right half. Pair 0 lands at x 0, y 50, pair 1 at x 3300, y
// 50, and pair 2 starts the next line at y 250. With 13 pairs the last stands alone at y 1250, the
// rule falls at 1480 and the band is 1560 high.
rp::Band band(const std::vector<Pair>& pairs) {
    rp::Band b;
    int y = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const Pair& p = pairs[i];
        const int x = i % 2 == 0 ? 0 : kColumn;
        y = static_cast<int>(i / 2) * kLine + 50;
        b.string(p.label, x, y);
        const rt::FieldRef f = p.field;
        const bool text = p.picture[1] == 's';
        // The lambda copies the field reference, since the vector of pairs is gone by the time the
        // band prints. The value is fetched at print time, from the record then in the buffer.
        rp::Element& e = text ? b.field([f] { return rt::field(f).text(); }, p.picture, x + kLabelWidth, y)
                              : b.field([f] { return rt::field(f).real(); }, p.picture, x + kLabelWidth, y);
        // A suffix needs a fixed width for the value in front of it. For the server's clock, pair
        // 5, the value starts at 4250, takes 700, and "MHz" follows at 5000.
        if (*p.suffix) {
            const int width = 700;
            e.at(width);
            b.string(p.suffix, x + kLabelWidth + width + 50, y);
        }
    }
    // y still holds the last line's position, so the rule and height follow the number of pairs.
    const int rule = y + kLine + 30;
    b.line(0, rule, 6500, rule);
    b.height = rule + 80;
    return b;
}

// A band of the peripheral kind: printer, modem and device read alike, through
// the asset map and their own remarks.
std::vector<Pair> peripheral(const char* kind, const rt::TableDecl& t, rt::FieldRef comments) {
    // The client id, IP address and customer are dereferenced without a test, so the table passed
    // must have all three. Monitors carry no IP address here and get a band of their own.
    const steps::AssetFields& f = steps::asset_fields(t);
    return {{"Asset #:", f.ASSETID, kId},
            {"Client ID:", *f.WKSID, kClient},
            {kind, f.NAME, kName},
            {"Install:", f.ISDATE, kDate},
            {"Cost:", f.COST, kCost},
            {"Model:", f.MODEL, kText25},
            {"Internal #:", f.INASSET, kId},
            {"Serial:", f.SERIALID, kSerial},
            {"IP Address:", *f.IPADDRESS, kIp},
            {"Make:", f.MAKE, kText25},
            {"Customer:", *f.CUSTNAME, kText25},
            {"Vendor:", f.VNAME, kText25},
            {"Department:", f.DEPTNAME, kText30},
            {"Other:", comments, kText30}};
}

// ASSETS_RPT ("PRTSVRAS"): the header and one detail band per code, band
// i - 1 for code i.
struct AssetsReport {
    // Bound to the header in the constructor while still zero or empty, and filled by PRTASPRF
    // before the run opens. The bindings refer to these members, so the report must stay where it
    // was built.
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
    std::string HEADER1, HEADER2;
    rp::Report r;

    AssetsReport() {
        r.title = "PRTSVRAS";
        r.font = {"Times New Roman", 10, false, false};
        // The header ends at 500 + 1300 = 1800, which leaves 100 before the detail area.
        r.area_y = 1900;
        r.area_height = 8600;
        rp::Band& h = r.header;
        h.x = 1000;
        h.y = 500;
        h.width = 6500;
        h.height = 1300;
        h.field(rp::bind_number(REPORT_DATE), "@d1", 0, 0);
        h.field(rp::bind_number(REPORT_TIME), "@t3", 0, 0).at(6500).right();
        // The buffer is bound with an explicit length of 60, of which the picture shows 40.
        h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", 0, 250).at(6500).center().face("Arial").points(14).bold();
        h.field(rp::bind_text(HEADER1), "@s40", 0, 550).at(6500).center().face("Arial").points(12).bold().italic();
        // The second heading is blank except for code 8, which puts the workstation name here.
        h.field(rp::bind_text(HEADER2), "@s40", 0, 800).at(6500).center().face("Arial").points(12);
        h.line(0, 1150, 6500, 1150);

        // From here on the order of the push_back calls is the code order: this must become
        // details[0], for Server = 1. A band inserted in between would shift the ones after it
        // onto the wrong codes.
        r.details.push_back(band({{"Asset #:", SVR.ASSETID, kId},
                                  {"Install:", SVR.ISDATE, kDate},
                                  {"Server:", SVR.SVRNAME, kName},
                                  {"CPU:", SVR.CPU, kSerial},
                                  {"Model:", SVR.MODEL, kText25},
                                  {"Clock:", SVR.CLOCK, "@n_6", "MHz"},
                                  {"Serial:", SVR.SERIALID, kSerial},
                                  {"RAM:", SVR.MEMORY, "@n_6", "MB"},
                                  {"Make:", SVR.MAKE, kText25},
                                  {"Disk:", SVR.STORAGE, "@n_6.2", "GB"},
                                  {"Vendor:", SVR.VNAME, kText25},
                                  {"IP Address:", SVR.IPADDRESS, kIp},
                                  {"Cost:", SVR.COST, kCost},
                                  {"Location:", SVR.LOCATION, kText25},
                                  {"Internal #:", SVR.INASSET, kId},
                                  {"Other:", SVR.COMMENTS, kText30}}));
        r.details.push_back(band({{"Asset #:", HUB.ASSETID, kId},
                                  {"Install:", HUB.ISDATE, kDate},
                                  {"Hub:", HUB.HUBNAME, kName},
                                  {"Cost:", HUB.COST, kCost},
                                  {"Model:", HUB.MODEL, kText25},
                                  {"Internal #:", HUB.INASSET, kId},
                                  {"Serial:", HUB.SERIALID, kSerial},
                                  {"Ports:", HUB.HUBCAP, "@n_3b"},
                                  {"IP Address:", HUB.IPADDRESS, kIp},
                                  {"Make:", HUB.MAKE, kText25},
                                  {"Location:", HUB.LOCATION, kText25},
                                  {"Vendor:", HUB.VNAME, kText25},
                                  {"Other:", HUB.COMMENTS, kText30}}));
        // Printed for code 3, and as the first band for code 8. Its 17 pairs take nine lines,
        // making it the tallest band at 1960.
        r.details.push_back(band({{"Asset #:", WKS.ASSETID, kId},
                                  {"Client ID:", WKS.WKSID, kClient},
                                  {"Workstn:", WKS.WKSNAME, kName},
                                  {"CPU:", WKS.CPU, kSerial},
                                  {"Model:", WKS.MODEL, kText25},
                                  {"Clock:", WKS.CLOCK, "@n_6", "MHz"},
                                  {"Serial:", WKS.SERIALID, kSerial},
                                  {"RAM:", WKS.MEMORY, "@n_6", "MB"},
                                  {"Make:", WKS.MAKE, kText25},
                                  {"Disk:", WKS.STORAGE, "@n_6.2", "GB"},
                                  {"Vendor:", WKS.VNAME, kText25},
                                  {"IP Address:", WKS.IPADDRESS, kIp},
                                  {"Cost:", WKS.COST, kCost},
                                  {"Install:", WKS.ISDATE, kDate},
                                  {"Customer:", WKS.CUSTNAME, kText25},
                                  {"Internal #:", WKS.INASSET, kId},
                                  {"Department:", WKS.DEPTNAME, kText30}}));
        r.details.push_back(band({{"Asset #:", MTR.ASSETID, kId},
                                  {"Client ID:", MTR.WKSID, kClient},
                                  {"Monitor:", MTR.MTRNAME, kName},
                                  {"Install:", MTR.ISDATE, kDate},
                                  {"Cost:", MTR.COST, kCost},
                                  {"Model:", MTR.MODEL, kText25},
                                  {"Internal #:", MTR.INASSET, kId},
                                  {"Serial:", MTR.SERIALID, kSerial},
                                  {"Customer:", MTR.CUSTNAME, kText25},
                                  {"Make:", MTR.MAKE, kText25},
                                  {"Department:", MTR.DEPTNAME, kText30},
                                  {"Vendor:", MTR.VNAME, kText25},
                                  {"Other:", MTR.COMMENTS, kText30}}));
        // The last three fill indexes 4, 5 and 6, matching Printer, Modem and Device less one. The
        // remarks field is passed separately because the asset map is not used for it.
        r.details.push_back(band(peripheral("Printer:", FILEPRTR, PRT.COMMENTS)));
        r.details.push_back(band(peripheral("Modem:", FILEMODM, MOD.COMMENTS)));
        r.details.push_back(band(peripheral("Device:", FILEDEVC, DEV.COMMENTS)));
    }
};

// MESSAGE1_HLD is the line in the progress window, HEADER1 the heading on the page.
struct Titles {
    const char* MESSAGE1_HLD;
    const char* HEADER1;
};
// One entry per code in code order, read as kTitles[code - 1]; the last belongs to Client.
constexpr Titles kTitles[] = {
    {"Print Server Assets Profile", "Server Assets Profile"},
    {"Print Hub Assets Profile", "Hub Assets Profile"},
    {"Print Workstation Assets Profile", "Workstation Assets Profile"},
    {"Print Monitor Assets Profile", "Monitor Assets Profile"},
    {"Print Printer Assets Profile", "Printer Assets Profile"},
    {"Print Modem Assets Profile", "Modem Assets Profile"},
    {"Print Device Assets Profile", "Device Assets Profile"},
    {"Print Client Asset Report", "Client Hardware Asset Report"},
};

// The rows of the table of `by_client` (its client-id key) whose client id is
// CLIENTID exactly, each printed in band `detail`. The key ignores case, so
// it finds the candidates and the comparison decides; the calling thread's
// buffer of the table is kept.
void print_linked(rp::ReportRun& run, const rt::Key& by_client, std::size_t detail) {
    const rt::TableDecl& table = *by_client.table;
    services::TableUses use{&table};
    rt::Table& t = rt::table(table);
    // Reading rows overwrites the thread's record buffer, which may hold the asset a form is
    // showing, so its bytes are copied first and put back after the loop.
    const std::string kept(t.record(), static_cast<std::size_t>(t.record_length()));
    const rt::Field wksid = t.field(*steps::asset_fields(table).WKSID);
    const std::string id(CLIENTID.data(), 60);
    // Clearing first leaves the other fields of the key empty, so the search value is made of the
    // client id alone and not of leftovers from the previous record.
    t.clear();
    wksid.set(std::string_view(id));
    t.set_value(by_client);
    // The loop ends on a table error, which includes running out of rows, or at the break below.
    for (t.next(); rt::table_error() == 0; t.next()) {
        const std::string_view row = wksid.str();
        // Folding both sides keeps the loop going through ids that differ in case alone. For id
        // "AB1", a row "ab1" is passed over, "AB1" is printed and "AB2" ends the loop. Breaking on
        // the exact comparison would stop at "ab1" and lose the rows behind it.
        if (rt::fold(row) != rt::fold(id)) break;  // past the id's range
        if (row == id) run.print(detail);
    }
    // Reached with no matching rows too, so the next call and the caller find the buffer as it
    // was.
    std::copy(kept.begin(), kept.end(), t.record());
}

// CONFIRM_SOFT: the software list of a workstation without client id, if wanted.
void CONFIRM_SOFT() {
    const std::string MESSAGE3_HLD = "Client Software Assets Report", MESSAGE4_HLD = "Do You Want to Print",
                      MESSAGE5_HLD = "Press Yes to Continue or No to Cancel";
    // Declining costs a beep and nothing else; the hardware page has already been dealt with by
    // then.
    if (services::process_confirmation(MESSAGE3_HLD, MESSAGE4_HLD, MESSAGE5_HLD, "VLMWKDSC.ICO")) PRTCLNTSW();
    else rt::beep();
}

}  // namespace

// Prints the page for the code in ASTYHOLD, then decides on the software list. The code is copied
// once at the start, so later steps agree on it even if the hold changes meanwhile.
void PRTASPRF() {
    const int code = ASTYHOLD;
    // Keeps code - 1 within the eight titles; 0 or 9 returns before any window or print job is
    // started.
    if (code < Server || code > Client) return;
    AssetsReport report;
    const Titles& titles = kTitles[code - 1];
    report.HEADER1 = titles.HEADER1;
    if (code == Client) report.HEADER2 = WKS->WKSNAME.str();
    {
        // The enclosing block ends the progress window's life before the software report or its
        // question comes up.
        services::Processing window("VLMASSET.ICO", titles.MESSAGE1_HLD);
        // Date and time are set before the run opens, because the header reads them through its
        // bindings when it prints.
        report.REPORT_DATE = rt::today();
        report.REPORT_TIME = rt::clock();
        rp::ReportRun run(report.r);
        // If the run does not open, the page is skipped, but the software step after the block
        // still takes place.
        if (run.open()) {
            if (code == Client) {  // PRINT_HARD
                // The workstation comes from the form's buffer as it stands; only the linked kinds
                // are read from their tables. They print as monitors, modems, printers and
                // devices, so each is named by its code and not by a running index.
                run.print(Workstation - 1);
                print_linked(run, MTR_WK_KEY, Monitor - 1);
                print_linked(run, MOD_WK_KEY, Modem - 1);
                print_linked(run, PRT_WK_KEY, Printer - 1);
                print_linked(run, DEV_WK_KEY, Device - 1);
            } else {
                run.print(static_cast<std::size_t>(code - 1));
            }
            run.close();
        }
    }
    // Code 8 goes straight on to the software report, code 3 asks first, and the other codes end
    // here.
    if (code == Client) PRTCLNTSW();
    else if (code == Workstation) CONFIRM_SOFT();
}
