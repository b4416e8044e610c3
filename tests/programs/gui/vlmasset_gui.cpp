/*
 * Fills a small asset database through the table layer, then drives the Qt program by sending key,
 * mouse and focus events to its widgets. Data must be written before a front end exists, so
 * Program::start drops the old one, seeds, creates a new one and signs on. Windows are found by
 * title and menu items by their texts, and program progress is awaited by polling while Qt's event
 * loop runs. Seeding and sign-on report failure as text, empty meaning success, which the fixture
 * turns into test assertions.
 */
#include "tests/programs/gui/vlmasset_gui.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "masters/ipaddress.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/gui/list_view.h"
#include "runtime/table/table.h"
#include "tests/programs/seed.h"

namespace vlmgui {
namespace {

struct Department {
    int number;
    const char* name;
};
// Numbers must run from 1 in array order: a department's name is looked up as kDepartments[number
// - 1].
const Department kDepartments[] = {{1, "Finance"}, {2, "Library"}, {3, "Laboratory"}, {4, "Registry"}};
struct Customer {
    int number;
    const char* name;
    int department;
};
const Customer kCustomers[] = {{1, "Ada Moss", 1},    {2, "Ben Hale", 2},  {3, "Cora Lind", 3}, {4, "Dan Pike", 4},
                               {5, "Eve Marsh", 1},   {6, "Finn Roe", 2},  {7, "Gus Tran", 3},  {8, "Hana Vogel", 4}};
const char* const kModels[] = {"Desk 7010", "Tower M70", "Compact 800", "Slim 3910", "Station 3660"};

double address(int n) { return ((10 * 1000.0 + n / 65536) * 1000.0 + n / 256 % 256) * 1000.0 + n % 256; }

rt::Table& opened(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.open();
    return t;
}

// Adds the buffer's record; keeps the first failure.
void written(rt::Table& t, std::string& error) {
    // A failed add does not stop the caller's loop; later failures are dropped so that the first
    // cause is the one reported.
    t.add();
    if (rt::table_error() && error.empty()) error = std::string(t.label()) + ": " + rt::table_error_text();
}

// Qt marks a menu text's shortcut letter with '&'. The parameter is a copy because remove() edits
// in place.
QString plain(QString text) { return text.remove('&'); }

}  // namespace

std::string workstation_name(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "WKS%06d", n);
    return name;
}

std::string seed(int count, bool registry) {
    std::string error;
    // start_signed_on types the same kPassword, so both must keep using the one constant.
    seed::first_run("Acme Support", kPassword);

    rt::Table& dep = opened(FILEDEPT);
    for (const Department& d : kDepartments) {
        dep.clear();
        DEP->DNUM = d.number;
        DEP->DNAME = d.name;
        written(dep, error);
    }
    dep.close();
    rt::Table& cdb = opened(FILECSDB);
    for (const Customer& c : kCustomers) {
        cdb.clear();
        CDB->CNUM = c.number;
        CDB->CNAME = c.name;
        CDB->DNUM = c.department;
        CDB->DNAME = kDepartments[c.department - 1].name;
        written(cdb, error);
    }
    cdb.close();
    rt::Table& ivhw = opened(FILEIVHW);
    int item = 0;
    for (const char* m : kModels) {
        ivhw.clear();
        IHW->ITMNUM = static_cast<std::int16_t>(++item);
        IHW->ITMNAME = m;
        IHW->ITMQTY = 5;
        IHW->ITMPRICE = 650.0;
        // Written out rather than computed: 5 pieces at 650.0 each. Change the three together.
        IHW->ITMTOTAL = 3250.0;
        IHW->ATNUM = 3;
        IHW->MAKE = "Acme Systems";
        IHW->VNAME = "Parts Depot";
        written(ivhw, error);
    }
    ivhw.close();

    rt::Table& wks = opened(FILEWKST);
    rt::Table& ipad = opened(FILEIPAD);
    // Both tables share one transaction, so the loop's records are committed together after its
    // end.
    rt::Transaction tx({&wks, &ipad}, 30);
    for (int n = 1; n <= count; ++n) {
        // Three workstations in a row share a customer: 1 to 3 get the first, 4 to 6 the second,
        // and 25 starts again at the first. The 8 must match the length of kCustomers.
        const Customer& c = kCustomers[(n - 1) / 3 % 8];
        const std::string name = workstation_name(n);
        char serial[16];
        // The unsigned product wraps at 32 bits. As the multiplier is odd, different n still give
        // different serials: 1 gives SN9E3779B1, 2 gives SN3C6EF362.
        std::snprintf(serial, sizeof serial, "SN%08X", static_cast<unsigned>(n) * 2654435761u);
        wks.clear();
        WKS->WKSNAME = name;
        WKS->ASSETID = 100000 + n;
        if (registry) {
            WKS->MODEL = kModels[n % 5];
            WKS->WKSID = name;
            WKS->SERIALID = serial;
            WKS->MAKE = "Acme Systems";
            WKS->IPADDRESS = address(n);
        }
        WKS->CUSTID = static_cast<std::int16_t>(c.number);
        WKS->CUSTNAME = c.name;
        WKS->DEPTID = static_cast<std::int16_t>(c.department);
        WKS->DEPTNAME = kDepartments[c.department - 1].name;
        written(wks, error);
        if (!registry) continue;
        // The registry entry repeats the address, asset id and model of the workstation just
        // written, so the two records agree.
        ipad.clear();
        IPA->IPADDRESS = address(n);
        IPA->DEVNAME = name;
        IPA->DEVTYPE = "Workstation";
        IPA->ASSETID = 100000 + n;
        IPA->MAKE = "Acme Systems";
        IPA->MODEL = kModels[n % 5];
        IPA->CNAME = c.name;
        IPA->DNAME = kDepartments[c.department - 1].name;
        written(ipad, error);
    }
    // commit() stands first in the condition so that it runs even after an earlier error; that
    // earlier error is still the one returned.
    if (!tx.commit() && error.empty()) error = "seeding: " + rt::table_error_text();
    ipad.close();
    wks.close();
    return error;
}

rt::Window* titled(rt::gui::QtFrontEnd& fe, const std::string& title) {
    for (rt::Window* w : fe.runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
}

QAction* menu_item(rt::gui::QtFrontEnd& fe, std::initializer_list<const char*> path) {
    QMainWindow* frame = fe.frame();
    if (!frame) return nullptr;
    // Goes down one menu level per text. An item without a submenu leaves an empty list, so a path
    // that continues past it ends in null. Among equal texts on one level the last wins.
    QList<QAction*> actions = frame->menuBar()->actions();
    QAction* found = nullptr;
    for (const char* text : path) {
        found = nullptr;
        for (QAction* a : actions)
            if (plain(a->text()) == QString::fromUtf8(text)) found = a;
        if (!found) return nullptr;
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

bool wait_until(const std::function<bool()>& done, int ms) {
    // The condition is tested before the first wait and again after the last. Only the nominal 10
    // ms steps are counted, so ms = 25 allows three waits, and time spent inside `done` comes on
    // top.
    for (int waited = 0; !done(); waited += 10) {
        if (waited >= ms) return false;
        QTest::qWait(10);
    }
    return true;
}

rt::Window* open(rt::gui::QtFrontEnd& fe, std::initializer_list<const char*> path, const char* title, int ms) {
    // A missing menu item is not reported separately: the wait still runs its full time and the
    // answer is null. A window of that title already open is returned at once.
    if (QAction* a = menu_item(fe, path)) a->trigger();
    wait_until([&] { return titled(fe, title) != nullptr; }, ms);
    return titled(fe, title);
}

std::filesystem::path fresh_data(const QDir& dir) {
    // Made absolute before the working directory changes; a relative path would afterwards point
    // somewhere else.
    const std::filesystem::path data = std::filesystem::absolute(dir.filePath("data").toStdString());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "local");
    std::filesystem::current_path(data);
    setenv("VLMAN_LOCAL_DIR", (data / "local").c_str(), 1);
    return data;
}

void leave(QWidget* entry) {
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(entry, &out);
}

std::string start_signed_on(rt::gui::QtFrontEnd& fe) {
    namespace logon = services::logon;
    vlmasset_init();
    fe.start(_main);
    rt::Window* signon = nullptr;
    if (!wait_until([&] { return (signon = titled(fe, logon::kTitle)) != nullptr; })) return "no sign-on window";
    // Leaves each entry after typing, so its text counts before the next step. Answers false when
    // the control has no line edit.
    auto type_into = [&](int control, const char* text) {
        auto* e = qobject_cast<QLineEdit*>(fe.control_widget(*signon, control));
        if (!e) return false;
        e->setFocus();
        QTest::keyClicks(e, text);
        leave(e);
        return true;
    };
    if (!type_into(logon::UserId, "VLMAN") || !type_into(logon::Password, kPassword)) return "no sign-on entries";
    QTest::mouseClick(fe.control_widget(*signon, logon::Ok), Qt::LeftButton);
    // The title card closes at a click, else after five seconds. The front
    // end does not turn a click on a window into the window's mouse key, so
    // the click goes to the model directly.
    rt::Window* card = nullptr;
    auto find_card = [&] {
        for (rt::Window* w : fe.runtime().windows())
            if (w->def().flags & rt::NoTitleBar) card = w;
        return card != nullptr;
    };
    if (!wait_until(find_card)) return "no title card after the sign-on";
    if (std::string e = card->user_key(0, rt::key::MouseLeft); !e.empty()) return e;
    fe.pump();
    QAction* exit = nullptr;
    // Looks the item up afresh on each poll, and also requires the sign-on window to be gone.
    auto menus_on = [&] {
        exit = menu_item(fe, {"File", "Exit"});
        return !titled(fe, logon::kTitle) && exit && exit->isEnabled();
    };
    if (!wait_until(menus_on)) return "the menus are not on after the sign-on";
    return {};
}

void Program::start(int count, bool registry) {
    fe.reset();  // the data is written before the program's runtime exists
    // A failed ASSERT returns from this function only; the calling test runs on unless it checks
    // for the failure itself.
    ASSERT_EQ(seed(count, registry), "");
    fe = std::make_unique<rt::gui::QtFrontEnd>();
    ui::reset_open_counts();
    const std::string failed = start_signed_on(*fe);
    ASSERT_EQ(failed, "");
}

void Program::TearDown() {
    // A program left running ends as at its frame's close box, so that its
    // threads let go of the tables before the next test writes its data.
    if (fe && !fe->ended() && fe->frame()) {
        fe->frame()->close();
        settle();
    }
    Gui::TearDown();
}

void Program::choose(std::initializer_list<const char*> path) {
    QAction* a = menu_item(*fe, path);
    // The path needs at least one text, as the failure message reads the first.
    ASSERT_NE(a, nullptr) << *path.begin();
    a->trigger();
    settle();
}

void Program::click_row(const std::string& title, int row, Qt::MouseButton b) {
    auto* list = widget<rt::gui::ListView>(title, list::List);
    ASSERT_NE(list, nullptr) << title;
    // Aims at the middle of the row: with a heading of 20 and rows of 16 pixels, row 3 gives 20 +
    // 32 + 8 = 60. Unlike choose and press, this does not settle afterwards.
    int y = list->heading_height() + (row - 1) * list->row_height() + list->row_height() / 2;
    QTest::mouseClick(list->viewport(), b, {}, QPoint(20, y));
}

void Program::press(const std::string& title, int control) {
    auto* b = widget<QAbstractButton>(title, control);
    ASSERT_NE(b, nullptr) << title << " " << control;
    QTest::mouseClick(b, Qt::LeftButton);
    settle();
}

bool Program::enabled(const std::string& title) const {
    rt::Window* w = window(title);
    QWidget* first = w ? fe->control_widget(*w, 1) : nullptr;
    return first && first->isEnabled();
}

QMessageBox* Program::box() const {
    auto ids = fe->open_requests();
    // Only the front request is looked at: if it is not a message box the answer is null, even
    // with a box behind it.
    return ids.empty() ? nullptr : qobject_cast<QMessageBox*>(fe->request_widget(ids.front()));
}

std::string Program::cell(const std::string& title, int row, int column) const {
    rt::Window* w = window(title);
    if (!w) return {};
    const auto& rows = w->control(list::List).def.rows;
    // A missing window, a list without rows and a row past the end all read as empty text, just
    // like a blank cell.
    return rows && row <= rows->rows() ? rows->text(row, column) : std::string();
}

}  // namespace vlmgui
