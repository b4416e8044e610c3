#pragma once
// The one-page printout of the record a form holds, saved or not: it runs
// on a thread of its own (whose buffers start as the form's), with the small
// "Processing Request" window, takes the report date and time at its start,
// prints the page header and one detail band once and sends the page
// straight to the current printer, without a dialogue or preview. Each
// printout is its layout and the table it reads.
//
//   void PRTHCALL() { ui::print_buffer({.report = &call_page.r, ...}); }
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"

namespace rt::report {
struct Report;
}

namespace ui {

struct BufferPrint {
    const rt::report::Report* report = nullptr;  // bound to the record buffers and the two times below
    std::string icon;                            // of the progress window
    std::string message;                         // its line
    // Tables the printout holds a use of while it runs, so the record stays
    // readable when the window that started it closes at once.
    std::vector<const rt::TableDecl*> tables;
    // Reads the record to print into its buffer; false: three beeps and no
    // page. None: the buffer as the starter left it.
    std::function<bool()> read;
    std::int32_t* report_date = nullptr;
    std::int32_t* report_time = nullptr;
};

void print_buffer(const BufferPrint& p);

}  // namespace ui
