// The tables whose records vlmservc's forms delete or change.
#include "common/services/ri_rules.h"
#include "programs/vlmservc/vlmservc.h"

// The list is built on the first call and kept static, because the returned span only points into
// it. Each table here is also registered in kTables.
std::span<const ri::Rule> vlmservc::ri_rules() {
    static const std::vector<ri::Rule> rules =
        ri::program_rules({&FILESSDB, &FILECTSS, &FILECSPT, &FILECSRV, &FILEWKST, &FILESWWK, &FILEPRTR, &FILEMODM,
                           &FILEMNTR, &FILEDEVC, &FILEDEPT, &FILECSPF, &FILECSDB, &FILEIPAD, &FILEHBAS, &FILEERSW,
                           &FILEERHW, &FILEDPAS, &FILECSAS, &FILECLRV, &FILECLPT, &FILESYSM});
    return rules;
}
