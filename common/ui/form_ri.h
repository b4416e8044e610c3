#pragma once
// The form engine's calls into referential integrity: RISNAP:, RIUPDATE:,
// RIDELETE:, RISAVEERROR and the warning held back while the engine's write
// transaction is open.
#include <cstdint>
#include <string>

#include "common/services/ri.h"

namespace ui::form_ri {

ri::Snapshot snap(const dict::TableDecl& table);
// Inside the engine's transaction: the warning is kept pending.
std::int32_t update(const dict::TableDecl& table, std::uint8_t from_form, const ri::Snapshot& snap);
// Outside any transaction: warns itself.
std::int32_t erase(const dict::TableDecl& table);
// Saves the failed write's error for the warning shown after the roll-back
// (the engine's transaction is left to the engine).
void save_error();
// A warning now, or held back while the engine's transaction is open.
void warn(std::int32_t number, const std::string& text1 = {}, const std::string& text2 = {});
void show_pending();

}  // namespace ui::form_ri
