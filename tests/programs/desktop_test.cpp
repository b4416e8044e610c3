// vlmasset on the Qt front end (offscreen), used as a person uses it:
// printing to PDF from the preview and the viewer through their menus and
// buttons, the help window, the frame's menu bar and status bar, message
// boxes and the focus after them, scrolling a zoomed page.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/signon.h"
#include "common/services/viewer.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/help_window.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
namespace logon = services::logon;

// Qt allows one application object in a process, so the tests share this one, made at the first
// call and never deleted. QApplication keeps references to argc and argv, which must live as long
// as it does; hence they are static.
QApplication& app() {
    static int argc = 1;
    static char name[] = "vlmasset_desktop_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Gathers standard output until a read returns nothing. A command that cannot be started or prints
// nothing gives an empty string, and the exit status is not passed on.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        std::array<char, 4096> buf{};
        while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

// The condition is tested before the clock, so one that already holds returns at once even with a
// limit of 0. qWait runs Qt's event loop between tests; a plain sleep would leave the program's
// windows and timers standing still.
bool wait_for(const std::function<bool()>& done, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QTest::qWait(10);
    }
    return true;
}

// A top-level menu path of a menu bar ("Reports", "Hardware Reports", ...).
QAction* menu_action(QMenuBar* bar, std::initializer_list<const char*> path) {
    // Goes down one menu for each step. For {"File", "Print"} it finds "&File" in the bar, with
    // the access-key mark removed, then looks for "Print" among the actions of that menu. A step
    // that is not found gives null.
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const char* step : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().remove('&') == step) found = a;
        if (!found) return nullptr;
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

// A test calls start(), then mostly signed_on(), and from there works on two levels: window()
// finds the program's own window by title, and widget() gives the Qt widget that draws one of its
// controls. Keys and clicks go to the Qt side; what the program made of them is read on either
// side.
class Desktop : public ::testing::Test {
protected:
    // The application object has to exist before any widget. Both variables are removed so that
    // values from the shell or an earlier test do not steer this run; start() sets the print file
    // again where a test wants one.
    void SetUp() override {
        app();
        unsetenv(services::handover::kEnvironment);
        unsetenv("VLMAN_PRINT_FILE");
        seed::first_run("Acme Support", "Secret1");
    }
    // The front end goes first, while the workspace folder still exists, and the events it leaves
    // queued are then handled before the next test.
    void TearDown() override {
        fe.reset();
        unsetenv("VLMAN_PRINT_FILE");
        QApplication::processEvents();
    }

    // Starts the program as a person does; `print_file` is $VLMAN_PRINT_FILE.
    void start(const std::string& print_file = {}) {
        // Set before the front end exists, so the value is in place whenever printing reads it.
        if (!print_file.empty()) setenv("VLMAN_PRINT_FILE", print_file.c_str(), 1);
        fe = std::make_unique<rt::gui::QtFrontEnd>();
        vlmasset_init();
        fe->start(_main);
        ASSERT_TRUE(wait_for([&] { return window(logon::kTitle) != nullptr; }));
    }
    // Types and presses OK but does not wait for the outcome, so the same helper serves for a
    // wrong password.
    void sign_on(const char* password = "Secret1") {
        rt::Window* w = window(logon::kTitle);
        ASSERT_TRUE(w);
        type(w, logon::UserId, "VLMAN");
        type(w, logon::Password, password);
        click(w, logon::Ok);
    }
    // Takes an enabled File > Exit as the sign of a finished sign-on. The action is looked up
    // afresh at each try, as the frame may not exist yet.
    void signed_on() {
        sign_on();
        // The title card closes by itself.
        ASSERT_TRUE(wait_for([&] { return menu("File", "Exit") && menu("File", "Exit")->isEnabled(); }, 10000));
    }

    // Gives null when no open window has exactly this title, which lets tests wait for a window to
    // appear or to close. The pointer is good while that window is open, so tests look it up again
    // after it may have closed.
    rt::Window* window(const std::string& title) const {
        if (!fe) return nullptr;
        for (rt::Window* w : fe->runtime().windows())
            if (w->def().title == title) return w;
        return nullptr;
    }
    QWidget* widget(rt::Window* w, int control) const { return fe->control_widget(*w, control); }
    // Activates the window and gives the field the focus before typing, as a person's click would.
    // Clearing matters on repeated use: without it a second sign-on attempt would add its letters
    // to the first.
    void type(rt::Window* w, int control, const char* text) {
        auto* e = qobject_cast<QLineEdit*>(widget(w, control));
        ASSERT_TRUE(e);
        e->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e->window()));
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
    }
    void click(rt::Window* w, int control) {
        auto* b = qobject_cast<QAbstractButton*>(widget(w, control));
        ASSERT_TRUE(b) << "control " << control;
        // The pause lets the program act on the press before the test takes its next step.
        b->click();
        QTest::qWait(20);
    }
    // Gives null while there is no frame, so it can be used in a wait; choose() needs the frame to
    // be there.
    QAction* menu(const char* top, const char* item) const {
        return fe->frame() ? menu_action(fe->frame()->menuBar(), {top, item}) : nullptr;
    }
    void choose(std::initializer_list<const char*> path) {
        QAction* a = menu_action(fe->frame()->menuBar(), path);
        ASSERT_TRUE(a);
        a->trigger();
        QTest::qWait(20);
    }
    // The message box shown now, if any.
    QMessageBox* box() const {
        // Requests also include dialogs such as the print dialog; the cast passes over those and
        // finds the first message box.
        for (int id : fe->open_requests())
            if (auto* b = qobject_cast<QMessageBox*>(fe->request_widget(id))) return b;
        return nullptr;
    }

    void add_server(const char* name) {
        add(FILESRVR, [&] { SVR->SVRNAME = name; });
    }
    void add_device(const char* name) {
        add(FILEDEVC, [&] { DEV->DEVNAME = name; });
    }
    // Takes the table into use, adds one row and releases it, in that order. clear() comes before
    // fill so that fields the caller does not set hold no values of an earlier row.
    static void add(const rt::TableDecl& decl, const std::function<void()> fill) {
        services::take_use(decl);
        rt::Table& t = rt::table(decl);
        t.clear();
        fill();
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        services::release_use(decl);
    }

    // Members are destroyed in reverse order, so the workspace has to stand before the front end
    // to outlive it.
    testsupport::TempWorkspace ws;
    std::unique_ptr<rt::gui::QtFrontEnd> fe;
};

// The title has two blanks after "Device", and window() compares titles exactly.
constexpr const char* kDeviceReport = "Device  Assets Report";  // the viewer, captioned with its report's title

bool has_pdftotext() { return std::system("command -v pdftotext > /dev/null 2>&1") == 0; }

// The "-" sends the text to standard output, where run_cmd reads it, and -layout keeps the columns
// in place. If the file cannot be read the result is empty, and the searches in it fail.
std::string pdf_text(const fs::path& pdf) { return run_cmd("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null"); }

TEST_F(Desktop, ThePreviewsFilePrintWritesTheReportToThePrintFile) {
    if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path pdf = ws.path() / "printed.pdf";
    start(pdf.string());
    signed_on();
    add_server("APOLLO");
    choose({"Reports", "Hardware Reports", "Server Report"});
    ASSERT_TRUE(wait_for([&] { return window("Report Preview") != nullptr; }));
    QWidget* preview = fe->window_widget(*window("Report Preview"));
    auto* bar = preview->findChild<QMenuBar*>();
    ASSERT_TRUE(bar);
    QAction* print = menu_action(bar, {"File", "Print"});
    ASSERT_TRUE(print);
    print->trigger();
    // Waits for the preview to close as well as for content in the file, so the text is read after
    // the job is through.
    ASSERT_TRUE(wait_for([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0 && !window("Report Preview"); }));
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("APOLLO"), std::string::npos) << text;
    EXPECT_NE(text.find("Server Assets Report"), std::string::npos) << text;
    EXPECT_FALSE(box());
}

// The options are confirmed as they open. The label is compared with the path first, since it
// tells a person where the job will go.
TEST_F(Desktop, TheViewersPrintButtonPrintsTheChosenPagesToThePrintFile) {
    if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path pdf = ws.path() / "viewer.pdf";
    start(pdf.string());
    signed_on();
    add_device("SCANNER7");
    choose({"Reports", "Hardware Reports", "Device Report"});
    ASSERT_TRUE(wait_for([&] { return window(kDeviceReport) != nullptr; }));
    rt::Window* viewer = window(kDeviceReport);
    click(viewer, tinreportviewer::PRINTBUTTON);
    ASSERT_TRUE(wait_for([&] { return window("Print Options") != nullptr; }));
    rt::Window* options = window("Print Options");
    auto* current = qobject_cast<QLabel*>(widget(options, tinreportviewer::SELECTEDPRINTER));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->text().toStdString(), pdf.string());
    click(options, tinreportviewer::PRINTOK);
    ASSERT_TRUE(wait_for([&] { return fs::exists(pdf) && fs::file_size(pdf) > 0; }));
    const std::string text = pdf_text(pdf);
    EXPECT_NE(text.find("SCANNER7"), std::string::npos) << text;
    EXPECT_FALSE(box());
}

TEST_F(Desktop, AJobThatCannotBeWrittenSaysWhyInABox) {
    // The parent folder is never created, so the job has to fail at opening the file.
    const fs::path pdf = ws.path() / "no such folder" / "printed.pdf";
    start(pdf.string());
    signed_on();
    add_server("APOLLO");
    choose({"Reports", "Hardware Reports", "Server Report"});
    ASSERT_TRUE(wait_for([&] { return window("Report Preview") != nullptr; }));
    menu_action(fe->window_widget(*window("Report Preview"))->findChild<QMenuBar*>(), {"File", "Print"})->trigger();
    ASSERT_TRUE(wait_for([&] { return box() != nullptr; }));
    QMessageBox* b = box();
    EXPECT_EQ(b->windowTitle().toStdString(), "Print Error");
    // The box has to give both the full path and the reason. Since no PDF is read, this test runs
    // without pdftotext.
    EXPECT_NE(b->text().toStdString().find(pdf.string()), std::string::npos) << b->text().toStdString();
    EXPECT_NE(b->text().toStdString().find("cannot be written"), std::string::npos);
    EXPECT_FALSE(fs::exists(pdf));
}

TEST_F(Desktop, PrintSetupShowsThePrintFileAndKeepsItsChoiceForTheRun) {
    if (!has_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
    const fs::path first = ws.path() / "first.pdf", chosen = ws.path() / "chosen.pdf";
    start(first.string());
    signed_on();
    add_server("APOLLO");
    choose({"File", "Print Setup..."});
    QPrintDialog* dlg = nullptr;
    // The assignment inside the condition keeps the dialog for use after the wait; requests of
    // other kinds leave it null and the search goes on.
    ASSERT_TRUE(wait_for([&] {
        for (int id : fe->open_requests())
            if ((dlg = qobject_cast<QPrintDialog*>(fe->request_widget(id)))) return true;
        return false;
    }));
    EXPECT_EQ(dlg->printer()->outputFileName().toStdString(), first.string());
    // The person types another file name into the dialog and confirms.
    QLineEdit* file = nullptr;
    // The field for the file name is recognised by its content, the path the dialog was opened
    // with.
    for (auto* e : dlg->findChildren<QLineEdit*>())
        if (e->text().toStdString() == first.string()) file = e;
    ASSERT_TRUE(file);
    file->setText(QString::fromStdString(chosen.string()));
    dlg->accept();
    QTest::qWait(20);
    // The second round shows that the choice outlives the first job. The file is removed at the
    // end of a round, so the next one has to write it again; and first.pdf must not appear
    // although VLMAN_PRINT_FILE still names it.
    for (int run = 0; run < 2; ++run) {
        choose({"Reports", "Hardware Reports", "Server Report"});
        ASSERT_TRUE(wait_for([&] { return window("Report Preview") != nullptr; }));
        menu_action(fe->window_widget(*window("Report Preview"))->findChild<QMenuBar*>(), {"File", "Print"})->trigger();
        ASSERT_TRUE(wait_for([&] { return fs::exists(chosen) && !window("Report Preview"); }));
        EXPECT_FALSE(fs::exists(first));
        fs::remove(chosen);
    }
}

// Every window vlmasset opens, walked headless: each icon name it uses has a
// picture (a theme icon or one of ours) and each help keyword has its page.
TEST(Resources, EveryIconAndHelpKeywordOfVlmassetsWindowsResolves) {
    // The windows are driven headless, but icons are Qt pictures and need the application object.
    app();
    testsupport::TempWorkspace ws;
    unsetenv(services::handover::kEnvironment);
    seed::first_run("Acme Support", "Secret1");
    using namespace std::chrono_literals;
    rt::testing::Driver d;
    vlmasset_init();
    d.start(_main);
    // Clears whatever waits for an answer, so that the next step reaches a window. A message box
    // without a default button, where the value is 0, is answered with OK. The limit of 20 keeps a
    // question that returns after each answer from looping for ever.
    auto settle = [&] {
        // Boxes take their default answer; anything asked of a dialog is cancelled.
        for (int guard = 0; d.pending() && guard < 20; ++guard) {
            if (d.pending()->kind == rt::Request::Kind::Message)
                d.answer_message(d.pending()->default_button ? d.pending()->default_button : rt::button::Ok);
            else d.cancel_request();
        }
    };
    auto sign = d.window(logon::kTitle);
    sign.type(logon::UserId, "VLMAN");
    sign.type(logon::Password, "Secret1");
    sign.press(logon::Ok);
    // Lets the title card's time run out before the menus are used.
    d.advance(5000ms);
    auto add = [](const rt::TableDecl& decl, const std::function<void()>& fill) {
        services::take_use(decl);
        rt::Table& t = rt::table(decl);
        t.clear();
        fill();
        t.add();
        services::release_use(decl);
    };
    // Reports of more than one page.
    for (int i = 0; i < 80; ++i) {
        // The 80 names run from HOST100 to HOST179; starting at 100 gives them equal length, so
        // their order as text is their order as numbers.
        const std::string name = "HOST" + std::to_string(100 + i);
        add(FILESRVR, [&] { SVR->SVRNAME = name; });
        add(FILEDEVC, [&] { DEV->DEVNAME = name; });
    }
    add(FILEWKST, [] { WKS->WKSNAME = "PC-ADA"; });
    add(FILEIPAD, [] {
        IPA->IPADDRESS = 167837953;
        IPA->DEVNAME = "PC-ADA";
    });
    auto frame = d.window(vlmasset::kFrameTitle);
    // Closes the top window until the frame is on top or nothing is left. Closing a form can raise
    // a question, so open requests are settled before each look and once more at the end. Ten
    // rounds are the limit for a window that refuses to close.
    auto close_all_but_frame = [&] {
        for (int guard = 0; guard < 10; ++guard) {
            settle();
            auto top = d.active();
            if (!top || top.title() == vlmasset::kFrameTitle) break;
            top.close();
        }
        settle();
    };
    // Registers and their forms.
    frame.menu({"Hardware", "Workstations"});
    d.window("Update Workstation Assets").press(3);  // View
    settle();
    close_all_but_frame();
    frame.menu({"Databases", "IP Address Database"});
    d.window("Update IP Address Database").press(3);
    settle();
    close_all_but_frame();
    // The preview and its dialogues.
    frame.menu({"Reports", "Hardware Reports", "Server Report"});
    d.advance(50ms);
    auto preview = d.window("Report Preview");
    preview.press(reportpreview::JUMP);
    d.window("Jump to a Report Page").close();
    preview.press(reportpreview::CHANGEDISPLAY);
    d.window("Change the Report Display").close();
    preview.press(reportpreview::EXITBUTTON);
    settle();
    // The viewer and its dialogues.
    frame.menu({"Reports", "Hardware Reports", "Device Report"});
    d.advance(50ms);
    auto viewer = d.window(kDeviceReport);
    viewer.press(tinreportviewer::PREVIEWMARK);
    // Read from the live control after the press, because the names collected below come from the
    // windows' definitions, where a picture changed while running would not appear.
    const std::string marked_icon = viewer.control(tinreportviewer::PREVIEWMARK).def.icon;
    viewer.press(tinreportviewer::PRINTBUTTON);
    // Cancelled, as the dialog has to be opened for its definition and not to print.
    d.window("Print Options").press(tinreportviewer::PRINTCANCEL);
    viewer.press(tinreportviewer::SAVEALL);
    d.window("Save All Pages to File...").press(tinreportviewer::SAVECANCEL);
    viewer.press(tinreportviewer::JUMP);
    d.window("Jump to a Report Page").close();
    close_all_but_frame();
    frame.menu({"File", "Change Password"});
    close_all_but_frame();
    frame.menu({"Help", "About Marlo/Velmora"});
    d.advance(5000ms);
    settle();

    // Gathers the names from everything opened during the walk. Sets drop the repeats, so an icon
    // used in many windows is checked once.
    std::set<std::string> icons{marked_icon}, keywords, titles;
    for (const rt::WindowDef& w : d.opened_windows()) {
        titles.insert(w.title);
        if (!w.icon.empty()) icons.insert(w.icon);
        if (!w.help_keyword.empty()) keywords.insert(w.help_keyword);
        for (const auto& t : w.toolbar) icons.insert(t.icon);
        for (const auto& c : w.controls) {
            if (!c.icon.empty()) icons.insert(c.icon);
            // For an image control the text is the name of its picture.
            if (c.kind == rt::ControlKind::Image && !c.text.empty()) icons.insert(c.text);
        }
    }
    // Guards the walk itself: if a menu or button stopped opening its window, there would be fewer
    // names to check and the test could pass on too little. The least number of icons below serves
    // the same end.
    for (const char* t : {"Update Workstations Assets", "Report Preview", "Print Options", "Change Password",
                          "Jump to a Report Page", "Save All Pages to File..."})
        EXPECT_TRUE(titles.count(t)) << "not opened: " << t;
    EXPECT_GE(icons.size(), 30u);
    for (const std::string& name : icons) EXPECT_TRUE(rt::gui::icon_resolves(name)) << name;
    for (rt::Icon kind : {rt::Icon::Question, rt::Icon::Exclamation, rt::Icon::Information})
        EXPECT_FALSE(rt::gui::box_icon(kind).isNull());
    EXPECT_FALSE(rt::gui::icon_named("BOX:STOP").isNull());

    // Compared as a whole set, so a window with a new keyword has to be entered here, and the loop
    // below then asks for its page.
    EXPECT_EQ(keywords, (std::set<std::string>{"Assets Management", "FORMIPAD", "UPDIPADR"}));
    const fs::path doc = rt::gui::help_folder(rt::help_file());
    for (const std::string& k : keywords) EXPECT_TRUE(fs::exists(rt::gui::help_page(doc, k))) << k;
    for (const char* page : {"index.html", "how-to-use-help.html"}) EXPECT_TRUE(fs::exists(doc / page)) << page;
}

TEST_F(Desktop, TheHelpMenuAndHelpButtonsOpenTheHelpWindowAtTheirTopic) {
    start();
    signed_on();
    EXPECT_EQ(menu_action(fe->frame()->menuBar(), {"Help"})->statusTip().toStdString(), "Help");
    EXPECT_EQ(menu("Help", "How to Use Help")->statusTip().toStdString(), "How to use Help");

    choose({"Help", "Contents"});
    rt::gui::HelpWindow* h = fe->help_window();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->isVisible());
    EXPECT_EQ(h->current_page().filename(), "index.html");
    EXPECT_NE(h->browser()->toPlainText().indexOf("First steps on a new site"), -1);

    choose({"Help", "Search for Help On..."});
    EXPECT_EQ(fe->help_window(), h);  // one window, brought forward
    // The sentence "Only supervisors may delete workstations", looked for further down, has these
    // words in the other order and in lower case. The search must find its one page regardless of
    // both.
    QTest::keyClicks(h->search_field(), "Delete SUPERVISORS");
    ASSERT_EQ(h->results()->count(), 1);
    EXPECT_EQ(h->results()->item(0)->text().toStdString(), "Asset registers (workstations and others)");
    // The field keeps its text, so the second search would otherwise be added to the first.
    h->search_field()->clear();
    QTest::keyClicks(h->search_field(), "dept name");
    // Return goes straight to the page found, without a choice from the list.
    QTest::keyClick(h->search_field(), Qt::Key_Return);
    EXPECT_EQ(h->current_page().filename(), "formipad.html");

    choose({"Help", "How to Use Help"});
    EXPECT_EQ(h->current_page().filename(), "how-to-use-help.html");

    choose({"Hardware", "Workstations"});
    ASSERT_TRUE(wait_for([&] { return window("Update Workstation Assets") != nullptr; }));
    click(window("Update Workstation Assets"), 11);  // Help
    // The same help window moves to the topic of the form whose button was pressed. The keyword
    // "Assets Management" leads to a page named in lower case with a hyphen, and FORMIPAD likewise
    // to formipad.html.
    EXPECT_EQ(h->current_page().filename(), "assets-management.html");
    EXPECT_NE(h->browser()->toPlainText().indexOf("Only supervisors may delete workstations"), -1);
    // Closed as a person closes it: the program counts the list as open until then.
    fe->window_widget(*window("Update Workstation Assets"))->close();
    EXPECT_TRUE(wait_for([&] { return window("Update Workstation Assets") == nullptr; }));
}

TEST_F(Desktop, TheFrameShowsItsWholeMenuBarToolbarAndStatusZones) {
    start();
    signed_on();
    QMainWindow* f = fe->frame();
    QMenuBar* bar = f->menuBar();
    // Lets Qt finish the layout; the positions measured below are not final before that.
    QTest::qWait(50);
    // Qt shows this button when a menu bar is too narrow for its items. It may not have been made
    // at all, which is just as good.
    if (auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button")) {
        EXPECT_FALSE(more->isVisible());
    }
    for (QAction* a : bar->actions()) {
        const QRect r = bar->actionGeometry(a);
        // An item that Qt leaves out for lack of room has an empty rectangle.
        EXPECT_FALSE(r.isEmpty()) << a->text().toStdString();
        EXPECT_LE(r.right(), bar->width()) << a->text().toStdString();
    }
    for (auto* b : f->findChildren<QToolButton*>()) {
        if (!b->isVisible() || b->objectName() == "qt_menubar_ext_button") continue;
        // A button's own position is relative to its toolbar, so its right edge is converted to
        // the frame's coordinates before it is compared with the frame's width.
        EXPECT_LE(b->mapTo(f, QPoint(b->width(), 0)).x(), f->width()) << b->toolTip().toStdString();
    }
    std::vector<QLabel*> zones;
    // The zones are told from other labels in the status bar by their panel border.
    for (auto* l : f->statusBar()->findChildren<QLabel*>())
        if (l->isVisible() && l->frameShape() == QFrame::Panel) zones.push_back(l);
    // findChildren gives the labels in the order of the object tree, while the checks below need
    // them from left to right.
    std::sort(zones.begin(), zones.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
    // Has to stop the test when it fails, because the lines below index up to zones[3].
    ASSERT_EQ(zones.size(), 4u);
    EXPECT_FALSE(zones[2]->text().isEmpty());  // the date
    EXPECT_FALSE(zones[3]->text().isEmpty());  // the time
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // Compares the width of the text in the label's own font with the room inside its border;
        // a wider text would be cut off.
        EXPECT_LE(zones[i]->fontMetrics().horizontalAdvance(zones[i]->text()), zones[i]->contentsRect().width())
            << zones[i]->text().toStdString();
        if (i + 1 < zones.size()) {
            EXPECT_LE(zones[i]->geometry().right(), zones[i + 1]->geometry().left());
        }
    }
}

// The first two failures give one box each and return to the sign-on window, which stays open, so
// its pointer serves for all attempts. The third gives a second box, after which the program ends
// with code 1.
TEST_F(Desktop, AfterAFailedSignOnTheBoxTakesTheKeyboardThenTheUserIdHasIt) {
    start();
    rt::Window* login = window(logon::kTitle);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        sign_on("wrong");
        ASSERT_TRUE(wait_for([&] { return box() != nullptr; }));
        QMessageBox* b = box();
        // The box has to become the active window, or the person's Return would go elsewhere.
        EXPECT_TRUE(wait_for([&] { return b->isActiveWindow(); })) << attempt;
        EXPECT_EQ(b->text().toStdString(), "Invalid User/Password");
        b->button(QMessageBox::Ok)->click();
        if (attempt == 3) {
            // The third failure stops the program: the box is above the frame.
            ASSERT_TRUE(wait_for([&] { return box() != nullptr && box() != b; }));
            b = box();
            EXPECT_EQ(b->text().toStdString(), logon::kDenied);
            EXPECT_EQ(b->windowTitle().toStdString(), vlmasset::kFrameTitle);
            EXPECT_EQ(b->parentWidget(), fe->frame());
            // Has to be set up before exec(), which does not return until the application quits.
            // The timer's click closes the box from inside that event loop, and the program's exit
            // code 1 becomes exec()'s result.
            QTimer::singleShot(50, b, [b] { b->button(QMessageBox::Ok)->click(); });
            EXPECT_EQ(QApplication::exec(), 1);
            break;
        }
        // The cursor must be back in the user's name, ready for another try, without a click by
        // the person.
        ASSERT_TRUE(wait_for([&] { return QApplication::focusWidget() == widget(login, logon::UserId); }))
            << attempt << " focus on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    }
}

TEST_F(Desktop, AZoomedPageScrollsWithScrollBarsAndArrowKeys) {
    start();
    signed_on();
    for (int i = 0; i < 3; ++i) add_server(("HOST" + std::to_string(i)).c_str());
    choose({"Reports", "Hardware Reports", "Server Report"});
    ASSERT_TRUE(wait_for([&] { return window("Report Preview") != nullptr; }));
    rt::Window* preview = window("Report Preview");
    // At 100 percent the page is taller than its window, which is what brings up the scroll bar.
    menu_action(fe->window_widget(*preview)->findChild<QMenuBar*>(), {"Zoom", "100 Percent"})->trigger();
    QTest::qWait(20);
    // The page is the preview's image control, found by its kind instead of a fixed number.
    // Controls count from 1, so 0 means none was found.
    int image = 0;
    for (int n = 1; n <= preview->count(); ++n)
        if (preview->has(n) && preview->control(n).def.kind == rt::ControlKind::Image) image = n;
    ASSERT_GT(image, 0);
    QWidget* page = widget(preview, image);
    QScrollBar* down = nullptr;
    for (auto* sb : page->findChildren<QScrollBar*>())
        if (sb->orientation() == Qt::Vertical && sb->isVisible()) down = sb;
    ASSERT_TRUE(down) << "no vertical scroll bar at 100 %";
    EXPECT_EQ(preview->control(image).vpos, 0);
    // The key goes to the Print button and not to the page, to show that the arrows scroll while
    // another control has the focus.
    QTest::keyClick(widget(preview, reportpreview::PRINTBUTTON), Qt::Key_Down);
    const int after_key = preview->control(image).vpos;
    EXPECT_GT(after_key, 0);
    QTest::qWait(20);
    // The two sides must agree in both directions: here the bar follows the position the program
    // set by key, and below the program's position follows the bar when that is moved to its end.
    EXPECT_EQ(down->value(), after_key);
    down->setValue(down->maximum());
    QTest::qWait(20);
    EXPECT_EQ(preview->control(image).vpos, down->maximum());
}

// An icon-only button whose picture is missing is never blank.
TEST(Buttons, AnIconOnlyButtonWhosePictureIsMissingShowsItsTip) {
    app();
    testsupport::TempWorkspace ws;
    rt::gui::QtFrontEnd fe;
    // The function given to start() acts as the program's main. start() returns while the window
    // still waits in accept(), so the test can look at the widgets; the window lives as long as
    // that loop runs.
    fe.start([] {
        rt::WindowDef d;
        d.title = "Buttons";
        d.at = rt::Rect{0, 0, 120, 40};
        // The buttons get the numbers 1 and 2 in the order they are added. Each has its icon's
        // name as its tip, so the text expected of the first is that name.
        for (const char* icon : {"NOSUCH.ICO", "VLMSAVE.ICO"}) {
            auto b = rt::def::button("");
            b.icon = icon;
            b.tip = icon;
            d.add(b.place(4, 4, 20, 16));
        }
        rt::Window w(d);
        w.open();
        while (w.accept()) {
        }
    });
    QTest::qWait(20);
    rt::Window* w = fe.runtime().windows().front();
    auto* missing = qobject_cast<QPushButton*>(fe.control_widget(*w, 1));
    auto* drawn = qobject_cast<QPushButton*>(fe.control_widget(*w, 2));
    ASSERT_TRUE(missing && drawn);
    EXPECT_EQ(missing->text().toStdString(), "NOSUCH.ICO");
    EXPECT_TRUE(missing->icon().isNull());
    // A button with its picture stays without text, so the tip takes the place of a missing
    // picture and is not added to one that was found.
    EXPECT_TRUE(drawn->text().isEmpty());
    EXPECT_FALSE(drawn->icon().isNull());
}

}  // namespace
