#pragma once
// A one-record printout: the "Processing Request" window, the company
// profile's first record, one record read by its number (and the rows
// under it, one detail line each), straight to the current printer without
// a preview. The run holds every table it reads through its use counter and
// reads into the running thread's buffers, so a print started on a thread of
// its own prints the record as stored even when its starter closed meanwhile.
//
//   void PRTPRQST() { ui::print_record(purchase_request_print(), PRQTHOLD); }
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"
#include "runtime/report/report.h"

namespace ui {

// What the page binds besides the records: REPORT_DATE, REPORT_TIME,
// REPORT_TITLE1 and the company name, set when the run starts.
struct RecordPage {
    std::int32_t REPORT_DATE = 0;
    std::int32_t REPORT_TIME = 0;
    std::string REPORT_TITLE1;
    std::string company;
};

// The rows printed under the record: those of `table` whose `number` equals
// the record's number, read in `key` order (a key led by `number`), each in
// detail band `band`.
struct RecordLines {
    rt::Key key;
    rt::FieldRef number;
    std::size_t band = 0;
};

struct RecordPrintDecl {
    std::string icon;     // the processing window's
    std::string message;  // its line, as "Print Purchase Request"
    std::string title;    // REPORT_TITLE1
    rt::Key key;          // the record's unique key on its number
    rt::FieldRef number;  // that number field
    // Detail band printed once for the record before its lines; none: the
    // record is on the header and footer only.
    std::optional<std::size_t> record_band;
    std::optional<RecordLines> lines;
    std::function<rt::report::Report(const RecordPage&)> layout;
};

// Prints record `number`. A record that cannot be read gives three beeps
// and no page. Answers whether a job was printed.
bool print_record(const RecordPrintDecl& decl, std::int64_t number);

}  // namespace ui
