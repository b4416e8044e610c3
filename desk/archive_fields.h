#pragma once
// The fields the archived-call and archived-ticket procedures read, by
// meaning: the two archives hold the same facts under their own names.
#include "desk/history.h"
#include "common/dictionary/decl.h"

namespace desk {

struct ArchiveFields {
    const rt::TableDecl* table;
    rt::Key by_number;  // descending on the number
    rt::FieldRef number, opndate, opntime, sdate, clstime, tsktime, cdurat;
    rt::FieldRef custname, cphone, deptname, dphone, sysname;
    rt::FieldRef category, abstract, priority, severity, solution, asname, comments;
    std::int32_t* hold;  // CALNHOLD or SUPTHOLD
};

const ArchiveFields& archive_fields(Archive kind);

}  // namespace desk
