/*
 * Holds the referential-integrity rules of five asset tables and gives them out as a view or
 * joined to a program's own.
 */
#include "asset_forms/asset_rules.h"

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"

namespace asset_forms {
namespace {

using ri::Delete;
using ri::Update;

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file

// Devices differ from the rest: their rows are updated through kFile.
constexpr ri::Rule kRules[] = {
    {&FILEWKST, Delete::plain, WKS_NM_KEY, Update::plain, WKS_NM_KEY},
    {&FILEPRTR, Delete::plain, PRT_NM_KEY, Update::plain, PRT_NM_KEY},
    {&FILEMODM, Delete::plain, MOD_NM_KEY, Update::plain, MOD_NM_KEY},
    {&FILEMNTR, Delete::plain, MTR_NM_KEY, Update::plain, MTR_NM_KEY},
    {&FILEDEVC, Delete::plain, DEV_AS_KEY, Update::plain, kFile},
};

}  // namespace

// The view stays valid, as the array is static.
std::span<const ri::Rule> asset_rules() { return kRules; }

// A program with 3 rules gets 8, its own first.
std::vector<ri::Rule> with_asset_rules(std::span<const ri::Rule> own) {
    std::vector<ri::Rule> all(own.begin(), own.end());
    all.insert(all.end(), std::begin(kRules), std::end(kRules));
    return all;
}

}  // namespace asset_forms
