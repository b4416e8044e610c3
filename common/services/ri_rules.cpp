/*
 * Says for each data table how deleting or updating one of its records is handled towards related
 * records, and by which key the record is read again. The rows sit in one constant table;
 * program_rules picks out those a program needs and puts them behind the program's own rows. Rules
 * refer to tables and links by address, so a copied rule still points at the same table
 * descriptions and the same links in this file.
 */
#include "common/services/ri_rules.h"

namespace ri {
namespace {

// Models and titles carry their manufacturer's number; purchase lines their request's.
constexpr Link kGeneralModels{CIV.CATNUM, TIV.CATNUM, TIV_CAT_KEY};
// A link gives the field in the owning table, the field that repeats its value in the dependent
// table, and the dependent table's key on that field. The three have to belong together, since
// nothing here checks them against each other.
constexpr Link kSoftwareTitles{CSW.CATNUM, TSW.CATNUM, TSW_CAT_KEY};
constexpr Link kHardwareModels{CHW.CATNUM, THW.CATNUM, THW_CAT_KEY};
constexpr Link kPurchaseLines{PSM.PRNUM, PDT.PRNUM, PDT_PR_KEY};

// An empty key has two readings in the rows, so it gets two names: beside an update mode it means
// position, beside Delete::none or Update::none it means there is nothing to read.
constexpr rt::Key kFile{};  // an update re-reads by the record's position in the file
constexpr rt::Key kNone{};  // no delete procedure

// Each row reads: table, delete mode with its key, update mode with its key, then, where records
// depend on this one, the link to them. A row with Delete::none carries kNone as its delete key.
// Keep one row per table, because program_rules copies every row that matches.
constexpr Rule kShared[] = {
    {&FILECCPU, Delete::transaction, by_position(FILECCPU), Update::transaction, kFile},
    // Names the asset forms add carry number 0, which leaves them out of the
    // number key: both re-read by the record's position.
    {&FILECDEV, Delete::transaction, by_position(FILECDEV), Update::transaction, kFile},
    {&FILECLPT, Delete::none, kNone, Update::plain, kFile},
    {&FILECLRQ, Delete::none, kNone, Update::plain, kFile},
    {&FILECLRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECSAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILECSDB, Delete::transaction, CDB_NM_KEY, Update::transaction, CDB_NM_KEY},
    {&FILECSPF, Delete::transaction, CPF_NM_KEY, Update::transaction, kFile},
    {&FILECSPT, Delete::plain, CSP_CL_KEY, Update::plain, kFile},
    {&FILECSRV, Delete::none, kNone, Update::plain, kFile},
    {&FILECTHW, Delete::restricted, CHW_CAT_KEY, Update::plain, CHW_CAT_KEY, &kHardwareModels, true},
    {&FILECTIV, Delete::cascade, CIV_CAT_KEY, Update::plain, CIV_CAT_KEY, &kGeneralModels, true},
    {&FILECTSS, Delete::plain, CSS_NM_KEY, Update::plain, CSS_NM_KEY},
    {&FILECTSW, Delete::restricted, CSW_CAT_KEY, Update::plain, CSW_CAT_KEY, &kSoftwareTitles, true},
    {&FILEDEPT, Delete::plain, DEP_DP_KEY, Update::plain, DEP_DP_KEY},
    {&FILEDEVC, Delete::plain, DEV_AS_KEY, Update::plain, kFile},
    {&FILEDPAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEERSW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEHBAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEHUBS, Delete::plain, HUB_NM_KEY, Update::plain, HUB_NM_KEY},
    {&FILEINAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILEIPAD, Delete::none, kNone, Update::transaction, IPA_IP_KEY},
    {&FILEIVHW, Delete::plain, IHW_NM_KEY, Update::plain, IHW_NM_KEY},
    {&FILEIVSW, Delete::plain, ISW_AT_KEY, Update::plain, ISW_AT_KEY},
    {&FILEMNTR, Delete::plain, MTR_NM_KEY, Update::plain, MTR_NM_KEY},
    {&FILEMODM, Delete::plain, MOD_NM_KEY, Update::plain, MOD_NM_KEY},
    {&FILEPHUB, Delete::plain, PHB_AS_KEY, Update::plain, kFile},
    {&FILEPRDT, Delete::transaction, PDT_PR_KEY, Update::transaction, kFile},
    {&FILEPRSM, Delete::none, kNone, Update::transaction, kFile, &kPurchaseLines, true, &FILEPRDT},
    {&FILEPRTR, Delete::plain, PRT_NM_KEY, Update::plain, PRT_NM_KEY},
    {&FILEPSVR, Delete::plain, PSV_AS_KEY, Update::plain, kFile},
    {&FILERQST, Delete::none, kNone, Update::plain, kFile},
    {&FILERRHW, Delete::plain, RHW_RQ_KEY, Update::plain, kFile},
    {&FILERRSW, Delete::plain, RSW_RQ_KEY, Update::plain, kFile},
    {&FILESRVR, Delete::plain, SVR_NM_KEY, Update::plain, SVR_NM_KEY},
    {&FILESSDB, Delete::transaction, SDB_TY_KEY, Update::transaction, SDB_TY_KEY},
    {&FILESTUP, Delete::none, kNone, Update::plain, kFile},
    {&FILESWNT, Delete::plain, SNT_AS_KEY, Update::plain, kFile},
    {&FILESWWK, Delete::plain, SWK_AS_KEY, Update::plain, kFile},
    {&FILESYSM, Delete::none, kNone, Update::none, kNone},  // a snapshot only
    {&FILETMAS, Delete::none, kNone, Update::transaction, kFile},
    {&FILETMHW, Delete::none, kNone, Update::transaction, THI_NM_KEY},
    {&FILETMSW, Delete::none, kNone, Update::transaction, TSI_NM_KEY},
    {&FILETYHW, Delete::plain, THW_TY_KEY, Update::plain, THW_TY_KEY},
    {&FILETYIV, Delete::plain, TIV_TY_KEY, Update::plain, TIV_TY_KEY},
    {&FILETYSW, Delete::plain, TSW_TY_KEY, Update::plain, TSW_TY_KEY},
    {&FILEUSER, Delete::plain, USR_UR_KEY, Update::plain, kFile},
    {&FILEVNDR, Delete::plain, VNR_ID_KEY, Update::plain, VNR_ID_KEY},
    {&FILEVRHW, Delete::none, kNone, Update::transaction, kFile},
    {&FILEWKST, Delete::plain, WKS_NM_KEY, Update::plain, WKS_NM_KEY},
    {&IMPTVRSW, Delete::none, kNone, Update::transaction, kFile},
};

}  // namespace

// Starts from the program's own rows and appends the shared ones, so a caller that searches from
// the front meets its own row first. Nothing is merged: a table that stands in both lists ends up
// with two rows.
std::vector<Rule> program_rules(std::initializer_list<const rt::TableDecl*> tables, std::initializer_list<Rule> own) {
    std::vector<Rule> rules(own);
    // The shared rows follow the order of the tables argument, not that of kShared. Tables are
    // compared by address, and one without a shared row adds nothing.
    for (const rt::TableDecl* t : tables)
        for (const Rule& r : kShared)
            if (r.table == t) rules.push_back(r);
    return rules;
}

}  // namespace ri
