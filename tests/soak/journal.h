#pragma once
// The journal a station keeps of what it did, one line per event, written
// with a single write() so a kill leaves whole lines. An action's "begin"
// without its "end" has an unknown outcome.
//
//   <station> <seq> begin <kind> <key>
//   <station> <seq> end <kind> <key> ok|refused [detail]
//   <station> <seq> seen <kind> <selected key> <reached key>
//   <station> <seq> confused <what>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace soak {

class Journal {
public:
    Journal(const std::string& path, std::string station) : station_(std::move(station)) {
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    ~Journal() {
        if (fd_ >= 0) ::close(fd_);
    }
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    void line(long seq, const std::string& text) const {
        const std::string s = station_ + " " + std::to_string(seq) + " " + text + "\n";
        if (fd_ >= 0 && ::write(fd_, s.data(), s.size()) < 0) return;
    }

private:
    int fd_ = -1;
    std::string station_;
};

}  // namespace soak
