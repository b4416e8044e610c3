/*
 * Fixes at compile time how the shared analyses, asset forms, desk and masters code looks and
 * behaves in vlmdespt. Each constant belongs to one subsystem, and registry() passes it to that
 * subsystem's procedures() when it builds the program's table of procedures. A change here
 * therefore alters this program's reports and forms without touching the shared code.
 */
#pragma once
// What vlmdespt chooses of the shared rooms' options.
#include "analyses/procedures.h"
#include "asset_forms/choices.h"
#include "decision/reports/page.h"
#include "desk/desk_pages.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "masters/profiles.h"

namespace vlmdespt {

struct Choices {
    // Both families of analyses, printed in the viewer on this program's page.
    static constexpr analyses::Choices kAnalyses{
        .desk = true, .requests = true, .look = analyses::Look::Viewer, .page = &decision::reports::kPage};
    static constexpr asset_forms::Choices kAssetForms{
        .customer_profile = {.face = "Arial", .bold = true},
        .department_profile = {.face = "Arial", .panels = true, .printer_icon = "VLMPRNTR.ICO"},
        .review_style = true,
        .wide_workstation_view = true,
        .singular_view_titles = true,
        .worksheets = {.report_font = "Arial",
                       .date_picture = "@d2",
                       .company = {656, 313, 4688},
                       .title = {865, 625, 4271},
                       .title_points = 12,
                       .window_font = "Arial",
                       .options_width = 240,
                       .options_height = 104,
                       .icon = "VLMHARDW.ICO"}};
    // An archived call or ticket on a page of its own.
    static constexpr desk::PageLook kArchivedPages{.font = "Arial",
                                                   .dates = "@d2",
                                                   .bold_captions = true,
                                                   .title_points = 12,
                                                   .incident = "Issue:",
                                                   .resolution_group = false};
    // Keeps the address of kArchivedPages, which must stay declared above it because a static
    // member's initialiser sees only earlier members. The pointer remains valid for the whole run,
    // since the page look has static storage.
    static constexpr desk::Choices kDesk{.review_layout = true, .archived_pages = &kArchivedPages};
    static constexpr masters::Choices kMasters{.customer_by = profiles::CustomerBy::Profile};
};

}  // namespace vlmdespt
