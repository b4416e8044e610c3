#pragma once
// What the decision-support picture programs share: a data directory made
// for them, vlmdespt started on the Qt front end and signed on to its frame,
// and the frame's menu items by the procedure they start.
#include <filesystem>
#include <functional>
#include <string_view>

namespace rt {
class Window;
namespace gui {
class QtFrontEnd;
}
}  // namespace rt
namespace testsupport {
class Screens;
}

namespace decision_screens {

// The user VLMAN's password in the prepared data.
inline constexpr const char* kPassword = "Look4it";

// out/data, emptied and made the working directory with its workstation
// directory, today fixed, the first-run set-up made; false after printing why.
bool prepare(const std::filesystem::path& out, int year, int month, int day);
// Starts vlmdespt, signs on as VLMAN and answers its frame once it takes
// input; null after counting the failure.
rt::Window* signed_on(rt::gui::QtFrontEnd& front, testsupport::Screens& screens);
// The frame's menu item that starts `procedure`; 0 when none does.
int item_of(std::string_view procedure);
// Lets Qt and the procedure threads run until `done` or `ms` have passed.
bool wait_for(const std::function<bool()>& done, int ms = 8000);

}  // namespace decision_screens
