#include "programs/vlmasset/ri_rules.h"

#include <vector>

#include "asset_forms/asset_rules.h"

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/work_tables.h"

namespace vlmasset {
namespace {

using ri::Delete;
using ri::Update;

// Models and titles carry their manufacturer's number; purchase lines their request's.
constexpr ri::Link kSoftwareTitles{CSW.CATNUM, TSW.CATNUM, TSW_CAT_KEY};
constexpr ri::Link kHardwareModels{CHW.CATNUM, THW.CATNUM, THW_CAT_KEY};
constexpr ri::Link kPurchaseLines{PSM.PRNUM, PDT.PRNUM, PDT_PR_KEY};

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

constexpr ri::Rule kRules[] = {
    {&FILEVNDR, Delete::plain, VNR_ID_KEY, Update::plain, VNR_ID_KEY},
    {&FILETYSW, Delete::plain, TSW_TY_KEY, Update::plain, TSW_TY_KEY},
    {&FILETYHW, Delete::plain, THW_TY_KEY, Update::plain, THW_TY_KEY},
    {&FILESWWK, Delete::plain, SWK_AS_KEY, Update::plain, kFile},
    {&FILESWNT, Delete::plain, SNT_AS_KEY, Update::plain, kFile},
    {&FILESRVR, Delete::plain, SVR_NM_KEY, Update::plain, SVR_NM_KEY},
    {&FILERRSW, Delete::plain, RSW_RQ_KEY, Update::plain, kFile},
    {&FILERRHW, Delete::plain, RHW_RQ_KEY, Update::plain, kFile},
    {&FILERQST, Delete::none, kNone, Update::plain, kFile},
    {&FILEIVSW, Delete::plain, ISW_AT_KEY, Update::plain, ISW_AT_KEY},
    {&FILEIVHW, Delete::plain, IHW_NM_KEY, Update::plain, IHW_NM_KEY},
    {&FILEHUBS, Delete::plain, HUB_NM_KEY, Update::plain, HUB_NM_KEY},
    {&FILEDEPT, Delete::plain, DEP_DP_KEY, Update::plain, DEP_DP_KEY},
    {&FILECLRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECLRQ, Delete::none, kNone, Update::plain, kFile},
    {&FILECLPT, Delete::none, kNone, Update::plain, kFile},
    {&FILECTSW, Delete::restricted, CSW_CAT_KEY, Update::plain, CSW_CAT_KEY, &kSoftwareTitles, true},
    {&FILECTHW, Delete::restricted, CHW_CAT_KEY, Update::plain, CHW_CAT_KEY, &kHardwareModels, true},
    {&FILETMSW, Delete::none, kNone, Update::transaction, TSI_NM_KEY},
    {&FILETMHW, Delete::none, kNone, Update::transaction, THI_NM_KEY},
    {&FILETMAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEPRDT, Delete::transaction, PDT_PR_KEY, Update::transaction, kFile},
    {&FILEIPAD, Delete::none, kNone, Update::transaction, IPA_IP_KEY},
    {&FILEINAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEHBAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEDPAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECSPF, Delete::transaction, CPF_NM_KEY, Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, CDB_NM_KEY, Update::transaction, CDB_NM_KEY},
    {&FILECSAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEPRSM, Delete::none, kNone, Update::transaction, kFile, &kPurchaseLines, true, &FILEPRDT},
};

}  // namespace

// With the asset tables' rows every program that runs the asset forms shares.
std::span<const ri::Rule> ri_rules() {
    static const std::vector<ri::Rule> all = asset_forms::with_asset_rules(kRules);
    return all;
}

}  // namespace vlmasset
