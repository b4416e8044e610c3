#pragma once
// vlmasset on the Qt front end, for the front end's tests and pictures: data
// written through the table layer, the program started and signed on as a
// person does it, its windows opened from the frame's menus.
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QMessageBox>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>

#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/runtime/gui/gui_fixture.h"

namespace vlmgui {

inline constexpr const char* kPassword = "Secret1";
inline constexpr const char* kWorkstations = "Update Workstation Assets";
inline constexpr const char* kWorkstationForm = "Update Workstations Assets";
inline constexpr const char* kAddresses = "Update IP Address Database";

// Control numbers of a register list and of the workstation form.
namespace list {
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5;
}
namespace form {
constexpr int Name = 4, Serial = 8, Inasset = 20, Customer = 39, Dept = 41, Save = 51, Exit = 52;
}

// The data of a first run (the user VLMAN with kPassword), eight customers
// in four departments, the stocked models; then `count` workstations
// WKS000001, WKS000002 ... with asset ids 100001, 100002 ..., customers and
// departments. With `registry` they have models, serials and addresses
// 10.x.y.z too, and their entries in the IP address registry; without, the
// fewer keys make 100,000 of them quick to write. Returns the first failure.
std::string seed(int count, bool registry);
std::string workstation_name(int n);

// Starts vlmasset, signs VLMAN on through the sign-on window's widgets and
// clicks the title card away. Returns what went wrong, empty when all went
// well.
std::string start_signed_on(rt::gui::QtFrontEnd& fe);
// The frame's menu item at the path of its texts without '&'
// ({"Hardware", "Workstations"}), or null.
QAction* menu_item(rt::gui::QtFrontEnd& fe, std::initializer_list<const char*> path);
rt::Window* titled(rt::gui::QtFrontEnd& fe, const std::string& title);
// The entry loses the focus, as when the person moves on: what was typed
// counts. (The window system tells only an active window of focus changes,
// and on an X server a window becomes active a while after it is shown.)
void leave(QWidget* entry);
// Lets Qt and the program run until `done` answers true, at most `ms`
// milliseconds; answers whether it did.
bool wait_until(const std::function<bool()>& done, int ms = 5000);
// Triggers the frame's menu item at `path` and waits at most `ms` for the
// window titled `title`; null when it did not open.
rt::Window* open(rt::gui::QtFrontEnd& fe, std::initializer_list<const char*> path, const char* title, int ms = 5000);
// A picture program's data folder `dir`/data, new on every run: made empty
// with its workstation folder, made the working directory and named to the
// programs. Answers its path.
std::filesystem::path fresh_data(const QDir& dir);

// A test with vlmasset on screen.
class Program : public guitest::Gui {
protected:
    void TearDown() override;
    // vlmasset running and signed on over seed(count, registry).
    void start(int count, bool registry);
    // Triggers a menu item of the frame and lets the program catch up.
    void choose(std::initializer_list<const char*> path);
    // Clicks a row of a list (1 = the top row shown).
    void click_row(const std::string& title, int row, Qt::MouseButton b = Qt::LeftButton);
    void press(const std::string& title, int control);
    // Whether the window takes input: its first control's widget is enabled.
    bool enabled(const std::string& title) const;
    // The oldest message box still waiting for an answer, or null.
    QMessageBox* box() const;
    // The text of a cell of a list's page (rows and columns from 1).
    std::string cell(const std::string& title, int row, int column) const;
};

}  // namespace vlmgui
