// PRTPRQST and PRTAPRQT: a purchase request printed for signature, and an
// archived one with its closing figures; one landscape layout with the
// archived variant's three differences.
#include <string>

#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/ui/record_print.h"
#include "purchases/purchases.h"
#include "runtime/table/table.h"

namespace {

namespace rp = rt::report;

rp::Element& put(rp::Band& b, rt::FieldRef f, const char* picture, int x, int y) {
    // The letter after the @ picks how the value is read, so a picture needs at least two
    // characters. "@s35" and "@S30" give text; "@n_6b", "@d1" and also the postal code's
    // "@P#####-####P" give a number. The lambda holds the field reference, not its value, so the
    // value is read when the report asks for it.
    const char p = picture[1];
    if (p == 's' || p == 'S') return b.field([f] { return rt::field(f).text(); }, picture, x, y);
    return b.field([f] { return rt::field(f).real(); }, picture, x, y);
}

// A caption and its field on one line.
rp::Element& pair(rp::Band& b, const char* caption, rt::FieldRef f, const char* picture, int x, int y, int gap) {
    b.string(caption, x, y);
    // The field's element is returned, not the caption's, so a width or alignment chained onto the
    // call applies to the value alone.
    return put(b, f, picture, x + gap, y);
}

constexpr int kWidth = 10000;  // header, detail area and footer
// Three boxes and two gaps fill the width exactly: 3 * 3250 + 2 * 125 = 10000. Changing one of
// these means adjusting another, or the last box leaves the page area.
constexpr int kBoxWidth = 3250, kBoxGap = 125, kBoxTop = 100, kBoxHeight = 1900, kLine = 180;

rp::Report layout(const ui::RecordPage& page, bool archived) {
    rp::Report r;
    r.title = archived ? "PRTAPRQT" : "PRTPRQST";
    r.orientation = rp::Orientation::Landscape;
    r.font = {"Times New Roman", 10, false, false};
    r.area_x = 500;
    // The header starts at 300 and is 1400 high, so it ends at 1700 and the detail area begins 50
    // below it.
    r.area_y = 1750;
    r.area_width = kWidth;
    r.area_height = 4300;  // down to the footer

    rp::Band& h = r.header;
    h.x = 500;
    h.y = 300;
    h.width = kWidth;
    h.height = 1400;
    h.field(rp::bind_number(page.REPORT_DATE), "@d1", 0, 0);
    // Date, company and time share one line. The company is centred over the full width and the
    // time set to its right end, so the date keeps the left.
    h.field(rp::bind_text(page.company), "@s40", 0, 0).at(kWidth).center().points(14).bold();
    h.field(rp::bind_number(page.REPORT_TIME), "@t3", 0, 0).at(kWidth).right();
    h.field(rp::bind_text(page.REPORT_TITLE1), "@s40", 0, 300).at(kWidth).center().points(14).bold().italic();
    h.line(0, 650, kWidth, 650);
    pair(h, "Prch Req:", PSM.PRNUM, "@n_6b", 0, 750, 700);
    pair(h, "Res Req:", PSM.RRNUM, "@n_6b", 1600, 750, 650);
    pair(h, "Opn Date:", PSM.ODATE, "@d1", 3100, 750, 700);
    pair(h, "Opn Time:", PSM.OTIME, "@t3", 4900, 750, 700).at(900);
    pair(h, "Type:", PSM.PRTYPE, "@s1", 6700, 750, 450).at(300);
    h.string("Total:", 7600, 750);
    put(h, PSM.GTOTAL, "@n$12.2b", 8100, 750).at(1400).right();
    h.line(0, 1000, kWidth, 1000);
    constexpr int kCaptions = 1080;
    // The captions use the same left edges and widths as the detail fields below: Qty, for
    // example, starts at 3000 and is 350 wide in both. Move a column in both places.
    h.string("Item Name", 0, kCaptions);
    h.string("Qty", 3000, kCaptions).at(350).right();
    h.string("Price", 3400, kCaptions).at(1000).right();
    h.string("Total", 4500, kCaptions).at(1100).right();
    h.string("Make", 5800, kCaptions);
    h.string("Item #", 7600, kCaptions).at(900).right();
    h.string(archived ? "Received:" : "Status", 8700, kCaptions);
    h.string("Type", 9600, kCaptions);
    h.line(0, 1330, kWidth, 1330);

    rp::Band d;
    d.height = 200;
    put(d, PDT.ITMNAME, "@s35", 0, 0);
    put(d, PDT.ITMQTY, "@n3", 3000, 0).at(350).right();
    put(d, PDT.ITMPRICE, "@n$11.2b", 3400, 0).at(1000).right();
    put(d, PDT.ITMTOTAL, "@n$12.2b", 4500, 0).at(1100).right();
    put(d, PDT.MAKE, archived ? "@s20" : "@s25", 5800, 0);
    put(d, PDT.VITMNUM, "@n_10b", 7600, 0).at(900).right();
    // An archived line shows the date received where an open one shows its status, matching the
    // caption chosen in the header.
    if (archived) put(d, PDT.RDATE, "@d1b", 8700, 0);
    else put(d, PDT.STATUS, "@s1", 8700, 0).at(300);
    put(d, PDT.ITMTYPE, "@s1", 9600, 0).at(300);
    // The band is moved away here, so the fields have to be in it beforehand.
    r.details.push_back(std::move(d));

    rp::Band& f = r.footer;
    f.x = 500;
    f.width = kWidth;
    f.height = 2100;
    // The height must be set first, since it is subtracted here: the footer starts 2400 above the
    // bottom edge, 300 of that being margin.
    f.y = r.page_height() - 300 - f.height;
    f.line(0, 0, kWidth, 0);
    auto box = [&](int n, const char* caption) {
        // Boxes start at 0, 3375 and 6750, and the last ends at 10000. The returned value is the
        // left edge for text, 100 further in: 100, 3475 and 6850.
        const int x = n * (kBoxWidth + kBoxGap);
        f.box(x, kBoxTop, kBoxWidth, kBoxHeight);
        f.string(caption, x + 100, kBoxTop + 40).bold();
        return x + 100;
    };
    // Row 0 lies at 350, below the caption, and row 7, the last one used, at 1610. The box ends at
    // 2000.
    auto row = [](int n) { return kBoxTop + 250 + n * kLine; };

    int x = box(0, "Vendor Information");
    put(f, PSM.VNAME, "@s30", x, row(0));
    put(f, PSM.VADDR1, "@s30", x, row(1));
    put(f, PSM.VADDR2, "@s30", x, row(2));
    put(f, PSM.VCITY, "@s30", x, row(3));
    // State, postal code and telephone share row 4, at offsets 0, 350 and 1400.
    put(f, PSM.VSTATE, "@s2", x, row(4)).at(300);
    put(f, PSM.VZIP, "@P#####-####P", x + 350, row(4));
    put(f, PSM.VPHONE, "@p(###)###-####p", x + 1400, row(4));
    pair(f, "Contact:", PSM.VCONTACT, "@s25", x, row(5), 800);
    pair(f, "Invoice:", PSM.VORDER, "@n_10b", x, row(6), 800);
    pair(f, "Due Date:", PSM.PDATE, "@d1", x, row(7), 800);

    x = box(1, "Customer Information");
    put(f, PSM.CNAME, "@s35", x, row(0));
    put(f, PSM.DNAME, "@s35", x, row(1));
    put(f, PSM.CPHONE, "@p(###)###-####p", x, row(2));
    pair(f, "Purchase Order:", PSM.IORDER, "@n_10b", x, row(3), 1300);
    pair(f, "Internal Account:", PSM.DACCTNUM, "@n_10b", x, row(4), 1300);

    if (archived) {
        x = box(2, "Closing Information");
        pair(f, "Close Date:", PSM.CDATE, "@d1b", x, row(0), 1000);
        pair(f, "Close Time:", PSM.CTIME, "@T3B", x, row(1), 1000).at(900);
        pair(f, "Open Days:", PSM.OPNDAYS, "@N_3B", x, row(2), 1000);
        pair(f, "Wait Days:", PSM.WAITDAYS, "@N_3B", x, row(3), 1000);
        pair(f, "Closed By:", PSM.USRNAME, "@S30", x, row(4), 1000);
    } else {
        x = box(2, "Signatures");
        for (int i = 0; const char* who : {"Customer", "Information Services", "Executive Management"}) {
            // The signature lines fall at 750, 1250 and 1750, with their captions 20 lower, so the
            // third still fits above the box's lower edge at 2000.
            const int y = kBoxTop + 650 + 500 * i++;
            f.line(x, y, x + kBoxWidth - 200, y);
            f.string(who, x, y + 20);
            f.string("Date", x + kBoxWidth - 600, y + 20);
        }
    }
    return r;
}

ui::RecordPrintDecl declaration(bool archived) {
    ui::RecordPrintDecl d;
    d.icon = "VLMRESRC.ICO";
    d.message = "Print Purchase Request";
    d.title = archived ? "Archived Purchase Request" : "Purchase Request";
    d.key = PSM_PR_KEY;
    d.number = PSM.PRNUM;
    // The items belong to the request through its number: the lines are read by PDT_PR_KEY on
    // PDT.PRNUM, as the request itself is by PSM_PR_KEY.
    d.lines = ui::RecordLines{PDT_PR_KEY, PDT.PRNUM};
    // The flag is captured by value because the layout is called after this function has returned.
    d.layout = [archived](const ui::RecordPage& page) { return layout(page, archived); };
    return d;
}

}  // namespace

void print_purchase_request(std::int32_t number) { ui::print_record(declaration(false), number); }
void print_archived_purchase_request(std::int32_t number) { ui::print_record(declaration(true), number); }

// These two take the number from the shared PRQTHOLD when they run, so the caller must set it
// first. A caller that has the number at hand can use the functions above instead.
void PRTPRQST() { print_purchase_request(PRQTHOLD); }
void PRTAPRQT() { print_archived_purchase_request(PRQTHOLD); }
