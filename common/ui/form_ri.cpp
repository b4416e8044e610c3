/*
 * Hands each call straight on to the integrity service and keeps no state of its own, so the
 * caller has to hold the snapshot from snap and pass it to update.
 */
#include "common/ui/form_ri.h"

namespace ui::form_ri {

ri::Snapshot snap(const dict::TableDecl& table) { return ri::RISNAP(table); }

std::int32_t update(const dict::TableDecl& table, std::uint8_t from_form, const ri::Snapshot& snap) {
    return ri::RIUPDATE(table, from_form, snap);
}

std::int32_t erase(const dict::TableDecl& table) { return ri::RIDELETE(table); }

void save_error() { RISAVEERROR(); }

void warn(std::int32_t number, const std::string& text1, const std::string& text2) { ri::warn(number, text1, text2); }

void show_pending() { ri::show_pending_warning(); }

}  // namespace ui::form_ri
