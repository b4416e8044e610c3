#include "programs/vlmadmin/ri_rules.h"

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"

namespace vlmadmin {
namespace {

using ri::Delete;
using ri::Update;

// Models and titles carry their manufacturer's number.
constexpr ri::Link kGeneralModels{CIV.CATNUM, TIV.CATNUM, TIV_CAT_KEY};
constexpr ri::Link kSoftwareTitles{CSW.CATNUM, TSW.CATNUM, TSW_CAT_KEY};
constexpr ri::Link kHardwareModels{CHW.CATNUM, THW.CATNUM, THW_CAT_KEY};

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

constexpr ri::Rule kRules[] = {
    {&FILECTIV, Delete::cascade, CIV_CAT_KEY, Update::plain, CIV_CAT_KEY, &kGeneralModels, true},
    {&FILETYIV, Delete::plain, TIV_TY_KEY, Update::plain, TIV_TY_KEY},
    {&FILEUSER, Delete::plain, USR_UR_KEY, Update::plain, kFile},
    {&FILESTUP, Delete::none, kNone, Update::plain, kFile},
    // Names the asset forms add carry number 0, which leaves them out of the
    // number key: both re-read by the record's position.
    {&FILECDEV, Delete::transaction, ri::by_position(FILECDEV), Update::transaction, kFile},
    {&FILECCPU, Delete::transaction, ri::by_position(FILECCPU), Update::transaction, kFile},
    {&FILECTSW, Delete::restricted, CSW_CAT_KEY, Update::plain, CSW_CAT_KEY, &kSoftwareTitles, true},
    {&FILECTHW, Delete::restricted, CHW_CAT_KEY, Update::plain, CHW_CAT_KEY, &kHardwareModels, true},
    {&FILETYSW, Delete::plain, TSW_TY_KEY, Update::plain, TSW_TY_KEY},
    {&FILETYHW, Delete::plain, THW_TY_KEY, Update::plain, THW_TY_KEY},
    {&FILEWKST, Delete::plain, WKS_NM_KEY, Update::plain, WKS_NM_KEY},
    {&FILEVNDR, Delete::plain, VNR_ID_KEY, Update::plain, VNR_ID_KEY},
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
    {&FILESYSM, Delete::none, kNone, Update::none, kNone},  // a snapshot only
    {&FILESSDB, Delete::transaction, SDB_TY_KEY, Update::transaction, SDB_TY_KEY},
    {&FILECTSS, Delete::plain, CSS_NM_KEY, Update::plain, CSS_NM_KEY},
};
static_assert(std::size(kRules) == 31);

}  // namespace

std::span<const ri::Rule> ri_rules() { return kRules; }

}  // namespace vlmadmin
