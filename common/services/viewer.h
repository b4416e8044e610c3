#pragma once
// The report viewer: a report procedure hands it the report and its page list
// and the user pages, zooms, marks, deletes, saves and prints pages in it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Window;
namespace report {
class ReportRun;
}
}  // namespace rt

class TINREPORTVIEWER {
public:
    struct ZoomEntry {
        std::string ZOOMAMOUNT;
        std::uint8_t ZOOMHSCROLL = 0;
        double ZOOMMODIFIER = 0;
    };

    // The set-up values every caller gives; a caller changes them before DISPLAY.
    std::uint8_t PREVIEWOPTION = 1;
    std::uint8_t PRINTINGOPTION = 1;
    std::int32_t PRINTCOPIES = 1;
    std::int32_t PAGEMARKED = 0;
    std::int32_t PAGEFROM = 1;
    std::int32_t PAGETO = 1;

    std::vector<std::string>* IMAGEQUEUE = nullptr;  // the caller's page list
    std::vector<std::string> TEMPIMAGEQUEUE;
    std::vector<std::string> WORKIMAGEQUEUE;
    std::vector<std::uint8_t> MARKQUEUE;
    std::vector<ZoomEntry> ZOOMQUEUE;
    std::string ZOOMSTATUS;
    rt::Window* PREVIEWWINDOW = nullptr;
    rt::report::ReportRun* PREVIEWREPORT = nullptr;
    std::string REPORTTITLE;
    std::string JOBTITLE;  // what printing names the report by: its title, whatever the caption
    std::uint8_t RETURNVALUE = 0;
    std::string CURRENTPRINTER, SELECTEDPRINTER;
    std::uint8_t PRINTCOLLATE = 0;
    bool SAVELANDSCAPE = false;
    std::string TEMPFILENAME;
    std::int32_t IMAGECOUNT = 0;
    std::int32_t IMAGEWIDTH = 0, IMAGEHEIGHT = 0;
    double IMAGEASPECTRATIO = 1;
    std::int32_t CURRENTPAGE = 1;
    std::int32_t THUMBNAILSPRESENT = 0;
    bool ZOOMCONTROLPRESENT = false;
    std::int32_t PAGESACROSS = 1, PAGESDOWN = 1;
    std::int32_t DISPLAYEDPAGESACROSS = 0, DISPLAYEDPAGESDOWN = 0;
    std::int32_t THUMBNAILWIDTH = 0, THUMBNAILHEIGHT = 0;
    double THUMBNAILASPECTRATIO = 0;
    std::int32_t TOTALXSEPARATION = 0, TOTALYSEPARATION = 0;

    // Shows the viewer until the user leaves it; whatever the user printed is
    // printed when it returns, and the report is left not to print its list
    // on close. `maximise` opens the window maximised. `job` names the
    // report in the print job and in what is said of it (empty: `title`).
    void DISPLAY(rt::report::ReportRun& report, std::vector<std::string>& pages, std::string_view title,
                 std::string_view zoom, bool maximise, std::string_view job = {});

    void SETUPCOPIESCOLLATE(std::vector<std::string>& pages);
    void SETUPCOPIESCOLLATE();
    void SELECTDISPLAY(std::int32_t& across, std::int32_t& down);
    std::int32_t JUMPTOPAGE(std::int32_t current, std::int32_t total);
    // made_by: the run that made the pages; when it made none with a
    // counter, none is read again.
    void CHECKFORPAGENUM(std::vector<std::string>& pages, const rt::report::ReportRun* made_by = nullptr);
    void CHECKFORPAGENUM();
    void SAVEALLPAGES();
    void LOADTEMPIMAGEQUEUE();
    bool SAVEASTEXT();  // false, after telling the user, when the file cannot be written
    void SAVESINGLEPAGE();
    void PRINTOTHER();
    std::uint8_t PRINTREPORT();
    void CHANGEDISPLAY();
    void FILLTHUMBNAILS();
    void POSITIONTHUMBNAILS();
    void DESTROYTHUMBNAILS();
    void CREATETHUMBNAILS();
    void GETPREVPAGE();
    void GETNEXTPAGE();
    void FILLZOOMCONTROL();
    void DESTROYZOOMCONTROL();
    void CREATEZOOMCONTROL();
    void ZOOMQUEUEFINDENTRY();
    void ZOOMQUEUEKILL();
    void ZOOMQUEUEINIT();
    void DELETEPAGE();
    void MARKQUEUEMARKPAGE();
    void MARKQUEUECHECK();
    void MARKQUEUEKILL();
    void MARKQUEUEINIT();

private:
    bool thumbnail_mode() const;
    void enable_page_buttons();
    bool own_page(const std::string& file) const;
    void tell_not_saved(const std::string& file, const std::string& why);
    std::uint8_t range_dialog(bool printing);

    std::size_t zoom_entry_ = 0;
    std::vector<int> boxes_, images_;
    int zoom_box_ = 0, zoom_image_ = 0;
};

// Control numbers of the viewer's windows, for the code that drives them.
namespace tinreportviewer {
// PREVIEW:WINDOW
constexpr int PRINTBUTTON = 1;
constexpr int EXITBUTTON = 2;
constexpr int PRINTSINGLE = 3;
constexpr int PREVIEWTOP = 4;
constexpr int PREVIOUS = 5;
constexpr int NEXT = 6;
constexpr int PREVIEWBOTTOM = 7;
constexpr int JUMP = 8;
constexpr int PREVIEWMARK = 9;
constexpr int PREVIEWDELETE = 10;
constexpr int CHANGEDISPLAY = 11;
constexpr int SAVECURRENT = 12;
constexpr int SAVEALL = 13;
constexpr int ZOOMSTATUS = 14;
constexpr int FIRST_CREATED = 15;

// PRINTWINDOW and SAVEWINDOW
constexpr int PRINTINGOPTION = 1;  // the option; its radios 2 .. 5 are the choices 1 .. 4
constexpr int OPTION_ALL = 2;
constexpr int OPTIONPRINT_MARKED = 3;
constexpr int OPTIONPRINT_UNMARKED = 4;
constexpr int OPTION_RANGE = 5;
constexpr int PAGEFROM = 7;
constexpr int PAGETO = 9;
// PRINTWINDOW only
constexpr int PRINTCOPIES = 12;
constexpr int PRINTCOLLATE = 13;
constexpr int SELECTEDPRINTER = 15;
constexpr int SELECTNEWPRINTER = 16;
constexpr int PRINTOK = 17;
constexpr int PRINTCANCEL = 18;
// SAVEWINDOW only
constexpr int TEMPFILENAME = 11;
constexpr int SELECTNEWFILE = 12;
constexpr int SAVEOK = 13;
constexpr int SAVECANCEL = 14;
}  // namespace tinreportviewer
