// The referential-integrity rules of vlmsystm's tables. No rule of this
// program looks at another table: no delete is refused or cascaded and no
// changed key is carried anywhere; where a system profile's change must
// reach other tables, its form does that itself. Every snapshot is empty.
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace vlmsystm {
namespace {

using ri::Delete;
using ri::Update;

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

constexpr ri::Rule kRules[] = {
    {&FILEWKST, Delete::plain, WKS_NM_KEY, Update::plain, WKS_NM_KEY},
    {&FILESYSM, Delete::plain, SYS_SYS_KEY, Update::plain, kFile},
    {&FILESWWK, Delete::plain, SWK_AS_KEY, Update::plain, kFile},
    {&FILESRVR, Delete::none, kNone, Update::plain, SVR_NM_KEY},
    {&FILEPSVR, Delete::plain, PSV_AS_KEY, Update::plain, kFile},
    {&FILEPRTR, Delete::plain, PRT_NM_KEY, Update::plain, PRT_NM_KEY},
    {&FILEPHUB, Delete::plain, PHB_AS_KEY, Update::plain, kFile},
    {&FILEMODM, Delete::plain, MOD_NM_KEY, Update::plain, MOD_NM_KEY},
    {&FILEMNTR, Delete::plain, MTR_NM_KEY, Update::plain, MTR_NM_KEY},
    {&FILEHUBS, Delete::plain, HUB_NM_KEY, Update::plain, HUB_NM_KEY},
    {&FILEDEVC, Delete::plain, DEV_AS_KEY, Update::plain, kFile},
    {&FILEDEPT, Delete::plain, DEP_DP_KEY, Update::plain, DEP_DP_KEY},
    {&FILECLRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECLPT, Delete::none, kNone, Update::plain, kFile},
    {&FILECSPF, Delete::transaction, CPF_NM_KEY, Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, CDB_NM_KEY, Update::transaction, CDB_NM_KEY},
    {&IMPTVRSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEVRHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEIPAD, Delete::none, kNone, Update::transaction, IPA_IP_KEY},
    {&FILEHBAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEDPAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECSAS, Delete::none, kNone, Update::transaction, kFile},
};
static_assert(std::size(kRules) == 24);

}  // namespace

std::span<const ri::Rule> ri_rules() { return kRules; }

}  // namespace vlmsystm
