// The tables whose records vlmadmin's forms delete or change.
#include "common/services/ri_rules.h"
#include "programs/vlmadmin/ri_rules.h"

std::span<const ri::Rule> vlmadmin::ri_rules() {
    // Built on the first call and kept until the process ends, so the span handed to
    // start_program() by _main() stays valid. The language makes this first initialisation safe
    // when several threads call at once.
    static const std::vector<ri::Rule> rules =
        ri::program_rules({&FILECTIV, &FILETYIV, &FILEUSER, &FILESTUP, &FILECDEV, &FILECCPU, &FILECTSW, &FILECTHW,
                           &FILETYSW, &FILETYHW, &FILEWKST, &FILEVNDR, &FILESWWK, &FILEPRTR, &FILEMODM, &FILEMNTR,
                           &FILEDEVC, &FILEDEPT, &FILECSPF, &FILECSDB, &FILEIPAD, &FILEHBAS, &FILEERSW, &FILEERHW,
                           &FILEDPAS, &FILECSAS, &FILECLRV, &FILECLPT, &FILESYSM, &FILESSDB, &FILECTSS});
    return rules;
}
