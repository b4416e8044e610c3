#pragma once
// Blank asset worksheets, printed straight to the printer.

namespace asset_forms {

// What a program may change of the worksheets: the report's fonts and
// header boxes, the date picture, the options window.
struct WorksheetStyle {
    struct Place {
        int x, y, width;  // thousandths of an inch in the page header
    };
    const char* report_font = "Times New Roman";
    const char* date_picture = "@d1";
    Place company{938, 208, 4271};
    Place title{938, 521, 4271};
    double title_points = 14;
    const char* window_font = "MS Sans Serif";
    int options_width = 200, options_height = 111;  // dialog units
    const char* icon = "VLMSERV1.ICO";
};

// The options window, then the jobs of the kind chosen.
void print_worksheets(const WorksheetStyle& style);

}  // namespace asset_forms

// "Assets Worksheets" in the plain style, on its own thread.
void PRTASSWK();
