// The tables whose records vlmasset's forms delete or change.
#include "common/services/ri_rules.h"
#include "programs/vlmasset/ri_rules.h"

std::span<const ri::Rule> vlmasset::ri_rules() {
    // This list differs from vlmadmin's: it has FILESRVR and FILERQST, for instance, but not
    // FILEUSER or FILECTIV. The static vector is filled once, and the returned span points into it
    // until the process ends.
    static const std::vector<ri::Rule> rules = ri::program_rules(
        {&FILEVNDR, &FILETYSW, &FILETYHW, &FILESWWK, &FILESWNT, &FILESRVR, &FILERRSW, &FILERRHW, &FILERQST, &FILEIVSW,
         &FILEIVHW, &FILEHUBS, &FILEDEPT, &FILECLRV, &FILECLRQ, &FILECLPT, &FILECTSW, &FILECTHW, &FILETMSW, &FILETMHW,
         &FILETMAS, &FILEPRDT, &FILEIPAD, &FILEINAS, &FILEHBAS, &FILEERSW, &FILEERHW, &FILEDPAS, &FILECSPF, &FILECSDB,
         &FILECSAS, &FILEPRSM, &FILEWKST, &FILEPRTR, &FILEMODM, &FILEMNTR, &FILEDEVC});
    return rules;
}
