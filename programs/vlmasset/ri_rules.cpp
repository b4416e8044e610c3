#include "programs/vlmasset/ri_rules.h"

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
const ri::Link kSoftwareTitles{"CATNUM", &FILETYSW, "CATNUM", "CAT_KEY"};
const ri::Link kHardwareModels{"CATNUM", &FILETYHW, "CATNUM", "CAT_KEY"};
const ri::Link kPurchaseLines{"PRNUM", &FILEPRDT, "PRNUM", "PR_KEY"};

constexpr const char* kFile = nullptr;  // the record's position in the file

const ri::Rule kRules[] = {
    {&FILEWKST, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEVNDR, Delete::plain, "ID_KEY", Update::plain, "ID_KEY"},
    {&FILETYSW, Delete::plain, "TY_KEY", Update::plain, "TY_KEY"},
    {&FILETYHW, Delete::plain, "TY_KEY", Update::plain, "TY_KEY"},
    {&FILESWWK, Delete::plain, "AS_KEY", Update::plain, kFile},
    {&FILESWNT, Delete::plain, "AS_KEY", Update::plain, kFile},
    {&FILESRVR, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILERRSW, Delete::plain, "RQ_KEY", Update::plain, kFile},
    {&FILERRHW, Delete::plain, "RQ_KEY", Update::plain, kFile},
    {&FILERQST, Delete::none, nullptr, Update::plain, kFile},
    {&FILEPRTR, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEMODM, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEMNTR, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEIVSW, Delete::plain, "AT_KEY", Update::plain, "AT_KEY"},
    {&FILEIVHW, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEHUBS, Delete::plain, "NM_KEY", Update::plain, "NM_KEY"},
    {&FILEDEVC, Delete::plain, "AS_KEY", Update::plain, kFile},
    {&FILEDEPT, Delete::plain, "DP_KEY", Update::plain, "DP_KEY"},
    {&FILECLRV, Delete::none, nullptr, Update::plain, kFile},
    {&FILECLRQ, Delete::none, nullptr, Update::plain, kFile},
    {&FILECLPT, Delete::none, nullptr, Update::plain, kFile},
    {&FILECTSW, Delete::restricted, "CAT_KEY", Update::plain, "CAT_KEY", &kSoftwareTitles, true},
    {&FILECTHW, Delete::restricted, "CAT_KEY", Update::plain, "CAT_KEY", &kHardwareModels, true},
    {&FILETMSW, Delete::none, nullptr, Update::transaction, "NM_KEY"},
    {&FILETMHW, Delete::none, nullptr, Update::transaction, "NM_KEY"},
    {&FILETMAS, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEPRDT, Delete::transaction, "PR_KEY", Update::transaction, kFile},
    {&FILEIPAD, Delete::none, nullptr, Update::transaction, "IP_KEY"},
    {&FILEINAS, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEHBAS, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEERSW, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEERHW, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEDPAS, Delete::none, nullptr, Update::transaction, kFile},
    {&FILECSPF, Delete::transaction, "NM_KEY", Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, "NM_KEY", Update::transaction, "NM_KEY"},
    {&FILECSAS, Delete::none, nullptr, Update::transaction, kFile},
    {&FILEPRSM, Delete::none, nullptr, Update::transaction, kFile, &kPurchaseLines, true, &FILEPRDT},
};

}  // namespace

std::span<const ri::Rule> ri_rules() { return kRules; }

}  // namespace vlmasset
