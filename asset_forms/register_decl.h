#pragma once
// What every asset register shares: the register window with its tabs,
// Close and Help, one window at a time, and Delete for supervisors only.
#include <cstdint>
#include <functional>
#include <vector>

#include "common/ui/browse.h"

namespace asset_forms {

// `sorts` holds one order per tab, then the order used when no tab is chosen.
ui::BrowseDecl asset_register(const rt::TableDecl& table, std::vector<ui::BrowseColumn> columns,
                              std::vector<ui::SortOrder> sorts, const ui::RegisterWindow& window,
                              const char* open_counter, std::function<void()> form);

// The server and hub registers as vlmasset has them; the configuration
// program's lists take these and change their titles, help and forms.
ui::BrowseDecl UPDSERVR_declaration();
ui::BrowseDecl UPDNHUBS_declaration();

}  // namespace asset_forms
