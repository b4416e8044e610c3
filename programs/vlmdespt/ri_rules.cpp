// The tables whose records vlmdespt's forms delete or change: the masters,
// the customer systems, the asset forms and the archives its views keep.
#include "common/services/ri_rules.h"
#include "programs/vlmdespt/vlmdespt.h"

std::span<const ri::Rule> vlmdespt::ri_rules() {
    static const std::vector<ri::Rule> rules =
        ri::program_rules({&FILESWWK, &FILESWNT, &FILESRVR, &FILEHUBS, &FILEDEPT, &FILECLRV, &FILECLPT,
                           &FILEIPAD, &FILEINAS, &FILEHBAS, &FILEERSW, &FILEERHW, &FILEDPAS, &FILECSPF,
                           &FILECSDB, &FILECSAS, &FILEWKST, &FILEPRTR, &FILEMODM, &FILEMNTR, &FILEDEVC});
    return rules;
}
