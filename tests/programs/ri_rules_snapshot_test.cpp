// Every program's referential-integrity rules, row by row, as each program
// has them: a shared row changed for one program shows here as a change to
// every program that runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/services/ri.h"
#include "programs/vlmadmin/ri_rules.h"
#include "programs/vlmasset/ri_rules.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "programs/vlmservc/vlmservc.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace {

// Gives the word for a delete rule as it stands in the expected texts below. The switch has no
// default case, so a compiler that warns about unhandled enumerators points here when ri::Delete
// gains a value.
const char* name(ri::Delete d) {
    switch (d) {
    case ri::Delete::none: return "none";
    case ri::Delete::plain: return "plain";
    case ri::Delete::transaction: return "transaction";
    case ri::Delete::restricted: return "restricted";
    case ri::Delete::cascade: return "cascade";
    }
    // Reached only for a value outside the cases above. No expected text contains "?", so such a
    // rule shows up as a failed comparison.
    return "?";
}

// The overload for update rules. The argument's type picks the overload, so snapshot() can call
// name() for both r.del and r.upd.
const char* name(ri::Update u) {
    switch (u) {
    case ri::Update::none: return "none";
    case ri::Update::plain: return "plain";
    case ri::Update::transaction: return "transaction";
    }
    return "?";
}

// Gives a key one of three forms: "-" for no key, "FILECCPU:position" for a negative index,
// "CDB:NM_KEY" for a declared key. The order of the tests matters: the table pointer is checked
// before spec() is read through it, and decl() is asked only when the index is zero or more.
std::string key_name(const rt::Key& k) {
    if (k.table == nullptr) return "-";
    // This form uses the table's label, while the declared form uses its prefix, so the two cannot
    // be confused in a row.
    if (k.index < 0) return std::string(k.table->spec().label) + ":position";
    return std::string(k.table->spec().prefix) + ":" + std::string(k.decl().name);
}

// Reads through f.table without a null check, so it may be called only for a field that has a
// table. snapshot() calls it just for the two fields of a link, for example "CHW:CATNUM".
std::string field_name(const rt::FieldRef& f) {
    return std::string(f.table->spec().prefix) + ":" + std::string(f.decl().name);
}

// One line per rule, in the tables' order of name.
std::string snapshot(std::span<const ri::Rule> rules) {
    // The lines are collected first and joined only after sorting, because the rules arrive in
    // whatever order the program lists them.
    std::vector<std::string> lines;
    for (const ri::Rule& r : rules) {
        // The label comes first so that sorting the lines sorts them by table. A rule on FILEIPAD
        // with delete none and no delete key, and update transaction on IP_KEY, becomes "FILEIPAD
        // delete none - update transaction IPA:IP_KEY". The "-" keeps the place of an absent key,
        // so delete and update parts stay easy to tell apart.
        std::string l = std::string(r.table->spec().label) + " delete " + name(r.del) + " " + key_name(r.delete_key) +
                        " update " + name(r.upd) + " " + key_name(r.update_key);
        // A link is optional and adds parent field, dependent field and dependent key in that
        // order, as in "link CHW:CATNUM THW:CATNUM THW:CAT_KEY". A rule without one adds nothing,
        // so gaining or losing a link changes the row.
        if (r.link != nullptr)
            l += " link " + field_name(r.link->parent) + " " + field_name(r.link->dependent) + " " +
                 key_name(r.link->dependent_key);
        // Tested apart from the link, so the flag would show even on a rule that has no link.
        if (r.key_cascade) l += " key-cascade";
        // Names a further table of the rule. In the expected texts only the FILEPRSM row of Assets
        // has this ending.
        if (r.also != nullptr) l += " also " + std::string(r.also->spec().label);
        lines.push_back(l);
    }
    // Sorting makes the text independent of the order of the rules, so moving a row in a program's
    // table does not fail a test. Nothing is merged: a rule listed twice gives two equal lines and
    // the comparison fails.
    std::sort(lines.begin(), lines.end());
    std::string out;
    // The last line gets its line break too, which is why each expected text closes its raw string
    // on a line of its own. An empty rule list gives an empty string.
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The raw string is compared character by character. Its first row must follow the opening
// parenthesis directly, since a line break there would become part of the text, and trailing
// blanks or indentation in a row would fail the test. New rows belong at their sorted place, not
// at the end.
TEST(RuleSnapshot, Assets) {
    EXPECT_EQ(snapshot(vlmasset::ri_rules()), R"(FILECLPT delete none - update plain -
FILECLRQ delete none - update plain -
FILECLRV delete none - update plain -
FILECSAS delete none - update transaction -
FILECSDB delete transaction CDB:NM_KEY update transaction CDB:NM_KEY
FILECSPF delete transaction CPF:NM_KEY update transaction -
FILECTHW delete restricted CHW:CAT_KEY update plain CHW:CAT_KEY link CHW:CATNUM THW:CATNUM THW:CAT_KEY key-cascade
FILECTSW delete restricted CSW:CAT_KEY update plain CSW:CAT_KEY link CSW:CATNUM TSW:CATNUM TSW:CAT_KEY key-cascade
FILEDEPT delete plain DEP:DP_KEY update plain DEP:DP_KEY
FILEDEVC delete plain DEV:AS_KEY update plain -
FILEDPAS delete none - update transaction -
FILEERHW delete none - update transaction -
FILEERSW delete none - update transaction -
FILEHBAS delete none - update transaction -
FILEHUBS delete plain HUB:NM_KEY update plain HUB:NM_KEY
FILEINAS delete none - update transaction -
FILEIPAD delete none - update transaction IPA:IP_KEY
FILEIVHW delete plain IHW:NM_KEY update plain IHW:NM_KEY
FILEIVSW delete plain ISW:AT_KEY update plain ISW:AT_KEY
FILEMNTR delete plain MTR:NM_KEY update plain MTR:NM_KEY
FILEMODM delete plain MOD:NM_KEY update plain MOD:NM_KEY
FILEPRDT delete transaction PDT:PR_KEY update transaction -
FILEPRSM delete none - update transaction - link PSM:PRNUM PDT:PRNUM PDT:PR_KEY key-cascade also FILEPRDT
FILEPRTR delete plain PRT:NM_KEY update plain PRT:NM_KEY
FILERQST delete none - update plain -
FILERRHW delete plain RHW:RQ_KEY update plain -
FILERRSW delete plain RSW:RQ_KEY update plain -
FILESRVR delete plain SVR:NM_KEY update plain SVR:NM_KEY
FILESWNT delete plain SNT:AS_KEY update plain -
FILESWWK delete plain SWK:AS_KEY update plain -
FILETMAS delete none - update transaction -
FILETMHW delete none - update transaction THI:NM_KEY
FILETMSW delete none - update transaction TSI:NM_KEY
FILETYHW delete plain THW:TY_KEY update plain THW:TY_KEY
FILETYSW delete plain TSW:TY_KEY update plain TSW:TY_KEY
FILEVNDR delete plain VNR:ID_KEY update plain VNR:ID_KEY
FILEWKST delete plain WKS:NM_KEY update plain WKS:NM_KEY
)");
}

// Of the five programs, only this one has a cascade delete, on FILECTIV, and only this one has
// rows keyed by position, FILECCPU and FILECDEV. These rows are what exercises those two branches
// of the helpers above.
TEST(RuleSnapshot, Admin) {
    EXPECT_EQ(snapshot(vlmadmin::ri_rules()), R"(FILECCPU delete transaction FILECCPU:position update transaction -
FILECDEV delete transaction FILECDEV:position update transaction -
FILECLPT delete none - update plain -
FILECLRV delete none - update plain -
FILECSAS delete none - update transaction -
FILECSDB delete transaction CDB:NM_KEY update transaction CDB:NM_KEY
FILECSPF delete transaction CPF:NM_KEY update transaction -
FILECTHW delete restricted CHW:CAT_KEY update plain CHW:CAT_KEY link CHW:CATNUM THW:CATNUM THW:CAT_KEY key-cascade
FILECTIV delete cascade CIV:CAT_KEY update plain CIV:CAT_KEY link CIV:CATNUM TIV:CATNUM TIV:CAT_KEY key-cascade
FILECTSS delete plain CSS:NM_KEY update plain CSS:NM_KEY
FILECTSW delete restricted CSW:CAT_KEY update plain CSW:CAT_KEY link CSW:CATNUM TSW:CATNUM TSW:CAT_KEY key-cascade
FILEDEPT delete plain DEP:DP_KEY update plain DEP:DP_KEY
FILEDEVC delete plain DEV:AS_KEY update plain -
FILEDPAS delete none - update transaction -
FILEERHW delete none - update transaction -
FILEERSW delete none - update transaction -
FILEHBAS delete none - update transaction -
FILEIPAD delete none - update transaction IPA:IP_KEY
FILEMNTR delete plain MTR:NM_KEY update plain MTR:NM_KEY
FILEMODM delete plain MOD:NM_KEY update plain MOD:NM_KEY
FILEPRTR delete plain PRT:NM_KEY update plain PRT:NM_KEY
FILESSDB delete transaction SDB:TY_KEY update transaction SDB:TY_KEY
FILESTUP delete none - update plain -
FILESWWK delete plain SWK:AS_KEY update plain -
FILESYSM delete none - update none -
FILETYHW delete plain THW:TY_KEY update plain THW:TY_KEY
FILETYIV delete plain TIV:TY_KEY update plain TIV:TY_KEY
FILETYSW delete plain TSW:TY_KEY update plain TSW:TY_KEY
FILEUSER delete plain USR:UR_KEY update plain -
FILEVNDR delete plain VNR:ID_KEY update plain VNR:ID_KEY
FILEWKST delete plain WKS:NM_KEY update plain WKS:NM_KEY
)");
}

// Each row here also stands word for word in the Assets text. A change to a rule that both
// programs run therefore has to be made in both expected texts.
TEST(RuleSnapshot, DecisionSupport) {
    EXPECT_EQ(snapshot(vlmdespt::ri_rules()), R"(FILECLPT delete none - update plain -
FILECLRV delete none - update plain -
FILECSAS delete none - update transaction -
FILECSDB delete transaction CDB:NM_KEY update transaction CDB:NM_KEY
FILECSPF delete transaction CPF:NM_KEY update transaction -
FILEDEPT delete plain DEP:DP_KEY update plain DEP:DP_KEY
FILEDEVC delete plain DEV:AS_KEY update plain -
FILEDPAS delete none - update transaction -
FILEERHW delete none - update transaction -
FILEERSW delete none - update transaction -
FILEHBAS delete none - update transaction -
FILEHUBS delete plain HUB:NM_KEY update plain HUB:NM_KEY
FILEINAS delete none - update transaction -
FILEIPAD delete none - update transaction IPA:IP_KEY
FILEMNTR delete plain MTR:NM_KEY update plain MTR:NM_KEY
FILEMODM delete plain MOD:NM_KEY update plain MOD:NM_KEY
FILEPRTR delete plain PRT:NM_KEY update plain PRT:NM_KEY
FILESRVR delete plain SVR:NM_KEY update plain SVR:NM_KEY
FILESWNT delete plain SNT:AS_KEY update plain -
FILESWWK delete plain SWK:AS_KEY update plain -
FILEWKST delete plain WKS:NM_KEY update plain WKS:NM_KEY
)");
}

// FILECSPT and FILECSRV appear in this text alone, while the rows for FILECTSS, FILESSDB and
// FILESYSM are the same as in Admin.
TEST(RuleSnapshot, HelpDesk) {
    EXPECT_EQ(snapshot(vlmservc::ri_rules()), R"(FILECLPT delete none - update plain -
FILECLRV delete none - update plain -
FILECSAS delete none - update transaction -
FILECSDB delete transaction CDB:NM_KEY update transaction CDB:NM_KEY
FILECSPF delete transaction CPF:NM_KEY update transaction -
FILECSPT delete plain CSP:CL_KEY update plain -
FILECSRV delete none - update plain -
FILECTSS delete plain CSS:NM_KEY update plain CSS:NM_KEY
FILEDEPT delete plain DEP:DP_KEY update plain DEP:DP_KEY
FILEDEVC delete plain DEV:AS_KEY update plain -
FILEDPAS delete none - update transaction -
FILEERHW delete none - update transaction -
FILEERSW delete none - update transaction -
FILEHBAS delete none - update transaction -
FILEIPAD delete none - update transaction IPA:IP_KEY
FILEMNTR delete plain MTR:NM_KEY update plain MTR:NM_KEY
FILEMODM delete plain MOD:NM_KEY update plain MOD:NM_KEY
FILEPRTR delete plain PRT:NM_KEY update plain PRT:NM_KEY
FILESSDB delete transaction SDB:TY_KEY update transaction SDB:TY_KEY
FILESWWK delete plain SWK:AS_KEY update plain -
FILESYSM delete none - update none -
FILEWKST delete plain WKS:NM_KEY update plain WKS:NM_KEY
)");
}

// Two tables have different rules here than elsewhere: FILESRVR has delete none, where Assets and
// DecisionSupport have a plain delete, and FILESYSM has plain rules, where Admin and HelpDesk have
// none. Aligning these rows with the other texts would hide that difference. IMPTVRSW comes last
// because the sort compares characters and "I" follows "F".
TEST(RuleSnapshot, Configuration) {
    EXPECT_EQ(snapshot(vlmsystm::ri_rules()), R"(FILECLPT delete none - update plain -
FILECLRV delete none - update plain -
FILECSAS delete none - update transaction -
FILECSDB delete transaction CDB:NM_KEY update transaction CDB:NM_KEY
FILECSPF delete transaction CPF:NM_KEY update transaction -
FILEDEPT delete plain DEP:DP_KEY update plain DEP:DP_KEY
FILEDEVC delete plain DEV:AS_KEY update plain -
FILEDPAS delete none - update transaction -
FILEERHW delete none - update transaction -
FILEERSW delete none - update transaction -
FILEHBAS delete none - update transaction -
FILEHUBS delete plain HUB:NM_KEY update plain HUB:NM_KEY
FILEIPAD delete none - update transaction IPA:IP_KEY
FILEMNTR delete plain MTR:NM_KEY update plain MTR:NM_KEY
FILEMODM delete plain MOD:NM_KEY update plain MOD:NM_KEY
FILEPHUB delete plain PHB:AS_KEY update plain -
FILEPRTR delete plain PRT:NM_KEY update plain PRT:NM_KEY
FILEPSVR delete plain PSV:AS_KEY update plain -
FILESRVR delete none - update plain SVR:NM_KEY
FILESWWK delete plain SWK:AS_KEY update plain -
FILESYSM delete plain SYS:SYS_KEY update plain -
FILEVRHW delete none - update transaction -
FILEWKST delete plain WKS:NM_KEY update plain WKS:NM_KEY
IMPTVRSW delete none - update transaction -
)");
}

}  // namespace
