/*
 * Maps each of the two archives to one set of table, key, field references and hold variable, so
 * code written against the shared names works on either.
 */
#include "desk/archive_fields.h"

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"

namespace desk {

const ArchiveFields& archive_fields(Archive kind) {
    // The initializers are positional and must follow the member order of ArchiveFields. Most
    // members are rt::FieldRef, so two swapped fields would still compile and show the wrong data.
    static const ArchiveFields calls{&FILECLRV,     CLV_CL_KEY,   CLV.CALLNUM,  CLV.OPNDATE,  CLV.OPNTIME,
                                     CLV.SDATE,     CLV.CLSTIME,  CLV.TSKTIME,  CLV.CDURAT,   CLV.CUSTNAME,
                                     CLV.CPHONE,    CLV.DEPTNAME, CLV.DPHONE,   CLV.SYSNAME,  CLV.PROBCAT,
                                     CLV.PROBABST,  CLV.PRIORITY, CLV.SEVERITY, CLV.SOLUTYPE, CLV.ASNAME,
                                     CLV.PROBDESC,  &CALNHOLD};
    static const ArchiveFields tickets{&FILECLPT,    CLP_CL_KEY,   CLP.SUPNUM,   CLP.OPNDATE,  CLP.OPNTIME,
                                       CLP.SDATE,    CLP.CLSTIME,  CLP.TSKTIME,  CLP.CDURAT,   CLP.CUSTNAME,
                                       CLP.CPHONE,   CLP.DEPTNAME, CLP.DPHONE,   CLP.SYSNAME,  CLP.SUPCAT,
                                       CLP.SUPABST,  CLP.PRIORITY, CLP.SEVERITY, CLP.SOLUTYPE, CLP.ASNAME,
                                       CLP.SUPDESC,  &SUPTHOLD};
    // Every kind other than Calls gets the tickets.
    return kind == Archive::Calls ? calls : tickets;
}

}  // namespace desk
