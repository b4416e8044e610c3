#pragma once
// The procedures of the desk room by name, as a program's choices draw them:
// the archived calls and tickets.
#include <span>

#include "common/services/registry.h"

namespace desk {
struct PageLook;
}

namespace desk {

struct Choices {
    // The customer's archive narrower and in priority or number order when
    // no tab is chosen, and an archived ticket viewed on the review windows'
    // layout.
    bool review_layout = false;
    // The look PRTACALL and PRTASUPT print an archived call or ticket in on
    // a page of its own; none: the program prints them from its own room.
    const desk::PageLook* archived_pages = nullptr;
};

std::span<const services::Procedure> procedures(const Choices& choices);

}  // namespace desk
