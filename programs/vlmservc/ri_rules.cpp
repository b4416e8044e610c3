// The referential-integrity rules of vlmservc's tables. No table of this
// program carries a key into another: no restricted or cascading delete and
// no key cascade, so every snapshot is empty.
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "programs/vlmservc/vlmservc.h"

namespace vlmservc {
namespace {

using ri::Delete;
using ri::Update;

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

constexpr ri::Rule kRules[] = {
    {&FILESSDB, Delete::transaction, SDB_TY_KEY, Update::transaction, SDB_TY_KEY},
    {&FILECTSS, Delete::plain, CSS_NM_KEY, Update::plain, CSS_NM_KEY},
    {&FILECSPT, Delete::plain, CSP_CL_KEY, Update::plain, kFile},
    {&FILECSRV, Delete::none, kNone, Update::plain, kFile},
    {&FILEWKST, Delete::plain, WKS_NM_KEY, Update::plain, WKS_NM_KEY},
    {&FILESWWK, Delete::plain, SWK_AS_KEY, Update::plain, kFile},
    {&FILEPRTR, Delete::plain, PRT_NM_KEY, Update::plain, PRT_NM_KEY},
    {&FILEMODM, Delete::plain, MOD_NM_KEY, Update::plain, MOD_NM_KEY},
    {&FILEMNTR, Delete::plain, MTR_NM_KEY, Update::plain, MTR_NM_KEY},
    {&FILEDEVC, Delete::plain, DEV_AS_KEY, Update::plain, kFile},
    {&FILEDEPT, Delete::plain, DEP_DP_KEY, Update::plain, DEP_DP_KEY},
    {&FILECSPF, Delete::transaction, CPF_NM_KEY, Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, CDB_NM_KEY, Update::transaction, CDB_NM_KEY},
    {&FILEIPAD, Delete::none, kNone, Update::transaction, IPA_IP_KEY},
    {&FILEHBAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEDPAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECSAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECLRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECLPT, Delete::none, kNone, Update::plain, kFile},
    {&FILESYSM, Delete::none, kNone, Update::none, kNone},  // its snapshot alone
};
static_assert(std::size(kRules) == 22);

}  // namespace

std::span<const ri::Rule> ri_rules() { return kRules; }

}  // namespace vlmservc
