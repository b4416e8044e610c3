#pragma once
// The print preview a report procedure shows before printing: its pages as a
// grid of thumbnails or one zoomed page. It prints nothing itself.
#include <cstdint>
#include <string>
#include <vector>

// Shows the pages of `pages` (page-image files in page order; not changed)
// modally on the caller's thread. GLOBALRESPONSE is 1 when the user chose
// Print and 2 otherwise. `caption_suffix` follows the window's title (a
// report cut short by a read error says so there).
void REPORTPREVIEW(std::vector<std::string>& pages, const std::string& caption_suffix = {});

// Tells the user that the report `title` was not printed, and why.
void tell_not_printed(const std::string& title, const std::string& why);
// Says in the frame's status bar which printer or file the report `title`
// went to, after a job that printed.
void tell_printed(const std::string& title);

// The jump dialog: answers the chosen page, or `current` on Cancel.
std::int32_t PREVIEW_JUMPTOPAGE(std::int32_t current, std::int32_t total);
// The grid dialog: its spins write straight into `across` and `down`.
void PREVIEW_SELECTDISPLAY(std::int32_t& across, std::int32_t& down);

// Control and menu numbers of the preview's windows, for the code that drives them.
namespace reportpreview {
// PREVIEW:WINDOW
constexpr int PRINTBUTTON = 1;
constexpr int EXITBUTTON = 2;
constexpr int ZOOMBUTTON = 3;
constexpr int CURRENTPAGE = 5;  // each spin follows its prompt
constexpr int PAGESACROSS = 7;
constexpr int PAGESDOWN = 9;
constexpr int FIRST_CREATED = 10;  // thumbnails and the zoomed page are made from here on

constexpr int FILEMENU = -1;
constexpr int PRINT = -2;
constexpr int EXIT = -3;
constexpr int VIEWMENU = -4;
constexpr int NEXT = -5;
constexpr int PREVIOUS = -6;
constexpr int JUMP = -7;
constexpr int CHANGEDISPLAY = -8;
constexpr int ZOOMMENU = -9;
constexpr int ZOOMNOZOOM = -10;  // then ZOOMPAGEWIDTH, ZOOM50, ZOOM75, ZOOM100, ZOOM200
constexpr int ZOOMPAGEWIDTH = -11;
constexpr int ZOOM50 = -12;
constexpr int ZOOM75 = -13;
constexpr int ZOOM100 = -14;
constexpr int ZOOM200 = -15;
constexpr int ZOOM300 = -16;

// JUMPWINDOW
constexpr int JUMPPAGE = 2;
constexpr int JUMP_OK = 3;
constexpr int JUMP_CANCEL = 4;

// SELECTWINDOW
constexpr int INPUT_PAGESACROSS = 3;
constexpr int INPUT_PAGESDOWN = 5;
constexpr int SELECT_OK = 6;
}  // namespace reportpreview
