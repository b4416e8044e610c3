#pragma once
// The "Processing Request" window: the procedure's icon and two lines naming
// the work under way, opened by a long step and closed when it goes out of
// scope. It waits for nothing, so it may stand while a transaction is open.
// The cascade runner names each step on the upper line; the asset forms put
// their heading there and each step below it.
#include <memory>
#include <string>

namespace services {

class Processing {
public:
    // Opens at once, centred, `width` dialog units wide.
    explicit Processing(std::string icon, std::string upper = {}, std::string lower = {}, int width = 201);
    ~Processing();
    Processing(const Processing&) = delete;
    Processing& operator=(const Processing&) = delete;

    // Each shown at once.
    void upper(std::string text);
    void lower(std::string text);
    const std::string& upper() const;
    const std::string& lower() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace services
