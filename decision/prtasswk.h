#pragma once
// The decision-support program's blank asset worksheets: vlmasset's
// worksheets in this program's style.

namespace decision {
void PRTASSWK();
}
