#pragma once
// What vlmdespt chooses of the shared rooms' options.
#include "analyses/procedures.h"
#include "decision/reports/page.h"

namespace vlmdespt {

struct Choices {
    // Both families of analyses, printed in the viewer on this program's page.
    static constexpr analyses::Choices kAnalyses{
        .desk = true, .requests = true, .look = analyses::Look::Viewer, .page = &decision::reports::kPage};
};

}  // namespace vlmdespt
