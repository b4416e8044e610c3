#pragma once
// The "Process Confirmation" window: three centred lines beside an image,
// "&Yes" (the default) and "&No", with its own event loop on the calling
// thread. Any answer closes it; the window that called it stays as it was.
#include <string>

namespace services {

// True for Yes; No and closing the window answer false.
bool process_confirmation(const std::string& line1, const std::string& line2, const std::string& line3,
                          const std::string& image);

// The "Confirmation Request" window: one question line, "Yes" (the default)
// and "No". True for Yes; No and closing the window answer false.
bool confirmation_request(const std::string& question, const char* icon);

}  // namespace services
