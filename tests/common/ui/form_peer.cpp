// Another station adding numbered records, a separate process on the same
// shared database: the numbered form over the hardware makers, run headless
// like a person, COUNT times.
//   form_peer DIR STATION COUNT OUT
// OUT gets one line: the records added, and the boxes the form showed
// (warning 25, "Auto Increment Error", among them) with their titles.
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/ri.h"
#include "common/ui/form.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace {

constexpr int Name = 1, Ok = 3;

void numbered_form() {
    ui::FormDecl f;
    f.table = &FILECTHW;
    f.ok = Ok;
    f.cancel = 4;
    f.keys = {{CHW_CAT_KEY, "Number Key"}, {CHW_NM_KEY, "Name Key"}};
    f.numbering = ui::Numbering{CHW_CAT_KEY, CHW.CATNUM};
    rt::WindowDef& d = f.window;
    d.title = "Maker Form";
    d.add(rt::def::entry("@s40", ui::field_use(CHW.CATNAME)));  // 1
    d.add(rt::def::string("@n_6", ui::field_use(CHW.CATNUM)));  // 2
    d.add(rt::def::button("OK"));                               // 3
    d.add(rt::def::button("Cancel"));                           // 4
    ui::Form(std::move(f)).run();
}

void note(rt::testing::Driver& driver, const rt::testing::Shown& box, std::string& boxes) {
    boxes += " [" + box.title + "]";
    const bool numbering = box.title == "Auto Increment Error";
    driver.answer_message(numbering ? rt::button::Cancel : box.default_button ? box.default_button : rt::button::Ok);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return 99;
    const std::string dir = argv[1], station = argv[2];
    const int count = std::atoi(argv[3]);
    if (chdir(dir.c_str()) != 0) return 98;
    setenv("VLMAN_LOCAL_DIR", (dir + "/local").c_str(), 1);
    static const ri::Rule rules[] = {{&FILECTHW, ri::Delete::plain, {}, ri::Update::plain, {}}};
    ri::install_rules(rules);
    dict::clear_program_data();
    services::take_use(FILECTHW);
    int added = 0;
    std::string boxes;
    {
        rt::testing::Driver driver;
        for (int i = 0; i < count; ++i) {
            driver.start([] {
                GLOBALREQUEST = 1;
                numbered_form();
            });
            // Every box the form shows is noted; warning 25 is answered
            // Cancel, so the form gives up.
            while (auto box = driver.pending()) note(driver, *box, boxes);
            if (!driver.has_window("Maker Form")) continue;
            auto form = driver.window("Maker Form");
            form.type(Name, station + "-" + std::to_string(i));
            form.press(Ok);
            while (auto box = driver.pending()) note(driver, *box, boxes);
            if (!driver.has_window("Maker Form")) ++added;
        }
    }
    services::release_use(FILECTHW);
    std::ofstream(argv[4]) << added << boxes << "\n";
    return 0;
}
