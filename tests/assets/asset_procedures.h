#pragma once
// The procedures vlmasset runs: its own subsystem's table and the shared
// rooms' tables in its build, as one list.
#include <span>
#include <vector>

#include "asset_forms/procedures.h"
#include "assets/procedures.h"
#include "catalogues/procedures.h"
#include "desk/procedures.h"
#include "inventory_reports/lists.h"
#include "masters/procedures.h"
#include "purchases/procedures.h"

namespace testsupport {

inline std::span<const services::Procedure> asset_procedures() {
    static const std::vector<services::Procedure> all = [] {
        std::vector<services::Procedure> out;
        for (auto t : {assets::procedures(), desk::procedures(), masters::procedures(services::Build::Assets),
                       catalogues::procedures(), asset_forms::procedures(services::Build::Assets),
                       inventory_reports::lists().procedures(), purchases::procedures()})
            out.insert(out.end(), t.begin(), t.end());
        return out;
    }();
    return all;
}

}  // namespace testsupport
