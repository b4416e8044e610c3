#pragma once
// Blank asset worksheets, printed straight to the printer.
#include <string>

namespace asset_forms {

// What differs between the programs that print the worksheets: the report's
// fonts and header boxes, the date picture, the options window.
struct WorksheetStyle {
    struct Place {
        int x, y, width;  // thousandths of an inch in the page header
    };
    std::string report_font = "Times New Roman";
    std::string date_picture = "@d1";
    Place company{938, 208, 4271};
    Place title{938, 521, 4271};
    double title_points = 14;
    std::string window_font = "MS Sans Serif";
    int options_width = 200, options_height = 111;  // dialog units
    std::string icon = "VLMSERV1.ICO";
};

const WorksheetStyle& assets_style();
const WorksheetStyle& decision_support_style();  // the decision-support program's copy

// The options window, then the jobs of the kind chosen.
void print_worksheets(const WorksheetStyle& style);

}  // namespace asset_forms

// vlmasset's "Assets Worksheets", on its own thread.
void PRTASSWK();
