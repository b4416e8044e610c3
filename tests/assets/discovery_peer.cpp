// Another station saving one installation through FORMIWKSW, run headless
// like a person, COUNT times; a separate process on the same database.
//   discovery_peer DIR TITLE COUNT
// Exits 0 when every save completed.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "asset_forms/discovery.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/ri.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"

int main(int argc, char** argv) {
    if (argc != 4) return 99;
    const std::string dir = argv[1];
    if (chdir(dir.c_str()) != 0) return 98;
    setenv("VLMAN_LOCAL_DIR", (dir + "/local").c_str(), 1);
    const std::string title = argv[2];
    const int count = std::atoi(argv[3]);
    static const ri::Rule rules[] = {{&FILESWWK, ri::Delete::plain, SWK_AS_KEY, ri::Update::plain, {}}};
    ri::install_rules(rules);
    USER_GROUP.USERID = "PEER";
    int completed = 0;
    rt::testing::Driver driver;
    driver.start([&] {
        services::TableUses uses{&FILESWWK};
        for (int i = 0; i < count; ++i) {
            rt::Table& t = rt::table(FILESWWK);
            rt::View v(t, {}, t.order(), rt::where::eq(rt::field(SWK.SWWKNAME), title));
            v.open();
            v.next();
            if (rt::table_error() || !t.get_position(v.position())) return;
            GLOBALREQUEST = request::Change;
            FORMIWKSW();
            if (GLOBALRESPONSE == response::Completed) ++completed;
        }
    });
    for (int i = 0; i < count; ++i) {
        if (!driver.has_window("Update Workstation Software Assets")) break;
        driver.window("Update Workstation Software Assets").press(28);
        // A station that waited too long for the other's write tries again.
        while (auto box = driver.pending())
            driver.answer_message(box->title == "Record Update Error" ? rt::button::Yes : rt::button::Ok);
    }
    return completed == count ? 0 : 1;
}
