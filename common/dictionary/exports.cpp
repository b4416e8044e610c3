/*
 * Defines the six export tables that the header declares and returns them as a span over a static
 * array, so callers own nothing.
 */
#include "common/dictionary/exports.h"

EXPTCUST_TABLE(VLM_DEFINE_TABLE)
EXPTDEPT_TABLE(VLM_DEFINE_TABLE)
EXPTCLRV_TABLE(VLM_DEFINE_TABLE)
EXPTCLPT_TABLE(VLM_DEFINE_TABLE)
EXPTCLRQ_TABLE(VLM_DEFINE_TABLE)
EXPTPRSM_TABLE(VLM_DEFINE_TABLE)

namespace dict {
namespace {
const rt::TableDecl* const kExports[] = {&EXPTCUST, &EXPTDEPT, &EXPTCLRV, &EXPTCLPT, &EXPTCLRQ, &EXPTPRSM};
}  // namespace

std::span<const rt::TableDecl* const> export_tables() { return kExports; }
}  // namespace dict
