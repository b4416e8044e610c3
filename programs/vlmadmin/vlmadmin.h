#pragma once
// vlmadmin: start-up, the tables it registers and its frame.
#include <span>
#include <vector>

#include "common/services/frame.h"

namespace rt {
class TableDecl;
}
namespace services {
class Registry;
}

namespace vlmadmin {

// The 57 tables the program registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The procedures the program starts by name, installed by _main().
const services::Registry& registry();

// The frame's menu items -1, -2 ..., then its toolbar's buttons. A Modules
// item's procedure names the program it runs ("VLMSERVC.EXE").
std::vector<services::FrameAction> actions();
bool runs_program(const services::FrameAction& a);

inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne System Administration";
// The installed-version marker in DIS:STRING5 of the last FILEDISC record.
inline constexpr const char* kVersionMarker = "MVLM98 V1R6";

// The process's initialisation of program-wide data.
void init();
// Help document, registration of the tables (once per process), the rules
// and the procedures, the frame.
void _main();
void VLMMAIN();
// The marker compared and, when it differs, stored before the upgrade pass runs.
void CHECK_VERSION();

}  // namespace vlmadmin
