// The server and workstation-software registers as a person sees them:
// registers_png <dir> starts vlmasset on the Qt front end (under Xvfb),
// opens both from the frame's menus over a few records and saves
// servers.png and workstation-software.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "tests/programs/gui/vlmasset_gui.h"

namespace {

bool save(QWidget* w, const QDir& dir, const char* name) {
    const bool ok = w && w->grab().save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "saved" : "could not save", dir.filePath(name).toLocal8Bit().constData());
    return ok;
}

rt::Table& opened(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        t.open();
    }
    return t;
}

bool seed_registers() {
    rt::Table& svr = opened(FILESRVR);
    const char* servers[] = {"APOLLO", "HERMES", "ZEUS", "ATHENA", "HERA"};
    int n = 0;
    for (const char* name : servers) {
        svr.clear();
        SVR->SVRNAME = name;
        SVR->MODEL = "Rack 1U";
        SVR->ASSETID = 500 + ++n;
        SVR->SERIALID = std::string("SV-") + std::to_string(n);
        SVR->IPADDRESS = 10000000000.0 + n * 1000 + 10;
        SVR->LOCATION = n % 2 ? "Machine Room" : "Library Basement";
        svr.add();
        if (rt::table_error()) return false;
    }
    svr.close();
    rt::Table& swk = opened(FILESWWK);
    const char* titles[] = {"WRITER", "ATLAS", "MAPPER"};
    n = 0;
    for (const char* title : titles)
        for (int station = 1; station <= 3; ++station) {
            swk.clear();
            SWK->SWWKNAME = title;
            SWK->VERSION = "2.1";
            SWK->MAKE = "Softworks";
            SWK->ASSETID = 900 + ++n;
            SWK->SERIALID = std::string("LIC-") + std::to_string(n);
            SWK->WKSNAME = std::string("PC") + std::to_string(station);
            swk.add();
            if (rt::table_error()) return false;
        }
    swk.close();
    return true;
}

rt::Window* open(rt::gui::QtFrontEnd& fe, std::initializer_list<const char*> path, const char* title) {
    if (QAction* a = vlmgui::menu_item(fe, path)) a->trigger();
    vlmgui::wait_until([&] { return vlmgui::titled(fe, title) != nullptr; });
    return vlmgui::titled(fe, title);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    const std::filesystem::path data = std::filesystem::absolute(dir.filePath("data").toStdString());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data / "local");
    std::filesystem::current_path(data);
    setenv("VLMAN_LOCAL_DIR", (data / "local").c_str(), 1);
    if (const std::string failed = vlmgui::seed(3, true); !failed.empty() || !seed_registers()) {
        std::fprintf(stderr, "could not write the data %s\n", failed.c_str());
        return 1;
    }
    rt::gui::QtFrontEnd fe;
    if (const std::string failed = vlmgui::start_signed_on(fe); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    bool ok = true;
    rt::Window* servers = open(fe, {"Hardware", "Servers"}, "Update Network Server Assets");
    QTest::qWait(200);
    ok &= save(servers ? fe.window_widget(*servers) : nullptr, dir, "servers.png");
    rt::Window* software = open(fe, {"Software", "Workstation"}, "Update Workstation Software Assets");
    QTest::qWait(200);
    ok &= save(software ? fe.window_widget(*software) : nullptr, dir, "workstation-software.png");
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}
