// The referential-integrity rules of the tables vlmdespt's forms write: the
// masters, the customer systems and the asset forms it runs as the assets
// program does, and the archived ticket its view keeps.
#include <vector>

#include "asset_forms/asset_rules.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "programs/vlmdespt/vlmdespt.h"

namespace vlmdespt {
namespace {

using ri::Delete;
using ri::Update;

constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

constexpr ri::Rule kRules[] = {
    {&FILESWWK, Delete::plain, SWK_AS_KEY, Update::plain, kFile},
    {&FILESWNT, Delete::plain, SNT_AS_KEY, Update::plain, kFile},
    {&FILESRVR, Delete::plain, SVR_NM_KEY, Update::plain, SVR_NM_KEY},
    {&FILEHUBS, Delete::plain, HUB_NM_KEY, Update::plain, HUB_NM_KEY},
    {&FILEDEPT, Delete::plain, DEP_DP_KEY, Update::plain, DEP_DP_KEY},
    {&FILECLRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECLPT, Delete::none, kNone, Update::plain, kFile},
    {&FILEIPAD, Delete::none, kNone, Update::transaction, IPA_IP_KEY},
    {&FILEINAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEHBAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEDPAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECSPF, Delete::transaction, CPF_NM_KEY, Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, CDB_NM_KEY, Update::transaction, CDB_NM_KEY},
    {&FILECSAS, Delete::none, kNone, Update::transaction, kFile},
};

}  // namespace

// With the asset tables' rows the assets program's view forms share.
std::span<const ri::Rule> ri_rules() {
    static const std::vector<ri::Rule> all = asset_forms::with_asset_rules(kRules);
    return all;
}

}  // namespace vlmdespt
