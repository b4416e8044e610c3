/*
 * Concatenates the procedure tables of eight calls into one vector on the first call and returns a
 * read-only span over it. The vector is a function static, so it is built once and later calls
 * view the same storage.
 */
#pragma once
// The procedures vlmasset runs: its own subsystem's table and the shared
// rooms' tables on its choices, as one list.
#include <span>
#include <vector>

#include "asset_forms/procedures.h"
#include "assets/procedures.h"
#include "catalogues/procedures.h"
#include "desk/procedures.h"
#include "inventory_reports/asset_lists.h"
#include "inventory_reports/lists.h"
#include "masters/procedures.h"
#include "programs/vlmasset/choices.h"
#include "purchases/procedures.h"

namespace testsupport {

inline std::span<const services::Procedure> asset_procedures() {
    static const std::vector<services::Procedure> all = [] {
        std::vector<services::Procedure> out;
        using vlmasset::Choices;
        // The braced list compiles only if these calls return one type. Their order is the order
        // of the result, and duplicates stay.
        for (auto t : {assets::procedures(), desk::procedures(Choices::kDesk), masters::procedures(Choices::kMasters),
                       catalogues::procedures(), asset_forms::procedures(Choices::kAssetForms),
                       inventory_reports::lists().procedures(), inventory_reports::asset_lists().procedures(),
                       purchases::procedures()})
            out.insert(out.end(), t.begin(), t.end());
        return out;
    }();
    return all;
}

}  // namespace testsupport
