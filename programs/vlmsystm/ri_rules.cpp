// The tables whose records vlmsystm's forms delete or change.
#include "common/services/ri_rules.h"
#include "programs/vlmsystm/vlmsystm.h"

using ri::Delete, ri::Update;

// The server list here assigns profiles and never deletes a server.
constexpr ri::Rule kServersChangedOnly{&FILESRVR, Delete::none, {}, Update::plain, SVR_NM_KEY};
// The program that keeps the system profiles deletes and changes them; elsewhere a snapshot only.
constexpr ri::Rule kProfilesKeptHere{&FILESYSM, Delete::plain, SYS_SYS_KEY, Update::plain, {}};

std::span<const ri::Rule> vlmsystm::ri_rules() {
    static const std::vector<ri::Rule> rules =
        ri::program_rules({&FILEWKST, &FILESWWK, &FILEPSVR, &FILEPRTR, &FILEPHUB, &FILEMODM, &FILEMNTR, &FILEHUBS,
                           &FILEDEVC, &FILEDEPT, &FILECLRV, &FILECLPT, &FILECSPF, &FILECSDB, &IMPTVRSW, &FILEVRHW,
                           &FILEIPAD, &FILEHBAS, &FILEERSW, &FILEERHW, &FILEDPAS, &FILECSAS},
                          {kServersChangedOnly, kProfilesKeptHere});
    return rules;
}
