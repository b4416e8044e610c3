/*
 * Gives the table tests ready declarations: a keyed table with many field types, a counter table
 * and one of the workstation's own database. Each of these functions builds its declaration at the
 * first call and hands out that same object from then on, so several tests can share it. fill()
 * only loads the buffer of a table declared by wks_decl(); the caller adds the record afterwards.
 */
#pragma once
// A small table declared the way the dictionary declares the real ones.
#include "runtime/table/table.h"

#include <string>

namespace fixture {

// "PC" and 7 make "PC7".
inline std::string numbered(const char* prefix, long long n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

inline const rt::TableDecl& wks_decl() {
    static const rt::TableDecl d{
        {.label = "FILEWKST", .prefix = "WKS", .version = 2},
        {rt::LONG("ASSETID"), rt::STRING("WKSNAME", 20), rt::REAL("IPADDRESS"), rt::STRING("SERIALID", 15),
         rt::SHORT("DEPTID"), rt::DECIMAL("PHONE", 6, 0), rt::BYTE("PORT"), rt::RESERVED(2),
         rt::STRING("USRID", 8), rt::MEMO("NOTES", 100)},
        {rt::make_key("AS_KEY", {"ASSETID"}, rt::unique), rt::make_key("IP_KEY", {"IPADDRESS"}, rt::unique),
         rt::make_key("NM_KEY", {"WKSNAME"}, rt::unique | rt::primary),
         rt::make_key("CS_KEY", {"SERIALID"}, rt::unique | rt::case_sensitive),
         rt::make_key("DP_KEY", {"DEPTID", "-ASSETID"}), rt::make_key("DD_KEY", {"-DEPTID", "-WKSNAME"})}};
    return d;
}

// A company profile with a document counter.
inline const rt::TableDecl& stp_decl() {
    static const rt::TableDecl d{{.label = "FILESTUP", .prefix = "STP", .version = 1},
                                 {rt::SHORT("CMPNUM"), rt::LONG("COUNTAST")},
                                 {rt::make_key("CN_KEY", {"CMPNUM"}, rt::unique)}};
    return d;
}

// A table of the workstation's own database.
inline const rt::TableDecl& local_decl() {
    // The place is set only here; the other two declarations leave it at its default.
    static const rt::TableDecl d{{.label = "FILETMLC", .prefix = "TLC", .place = rt::Place::workstation, .version = 1},
                                 {rt::SHORT("NUM"), rt::STRING("NOTE", 20)},
                                 {rt::make_key("NM_KEY", {"NUM"}, rt::unique)}};
    return d;
}

// Fills the buffer with one workstation.
inline void fill(rt::Table& t, int id, const char* name, double ip = 0, const char* serial = "", int dept = 0) {
    // Clears first, so that fields not set here, such as PHONE or NOTES, keep nothing from the
    // record before.
    t.clear();
    t.field("ASSETID").set(id);
    t.field("WKSNAME").set(name);
    t.field("IPADDRESS").set(ip);
    t.field("SERIALID").set(serial);
    t.field("DEPTID").set(dept);
}

}  // namespace fixture
