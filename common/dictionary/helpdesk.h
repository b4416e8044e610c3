/*
 * Describes the help-desk tables as macro lists, so that one text of fields, keys and memos serves
 * whatever macro is passed in as T, F, K or M. Where a table has its own layout, VLM_RECORD takes
 * the field list and names the record type, and VLM_DECLARE_TABLE then receives the table line.
 * FILECLRV, FILECLPT and FILETYSS instead reuse the field list and record type of FILECSRV,
 * FILECSPT and FILESSDB, which lets dict::copy_whole move a record within each pair. A change to
 * one of those shared lists therefore reaches two tables.
 */
#pragma once
// Help-desk call, support ticket and solution tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILECSRV: open help-desk calls.
// Shared; no protection; structure version 1; 448 bytes.
#define FILECSRV_TABLE(T) \
    T(FILECSRV, CSR, FILECSRV_Record, FILECSRV_FIELDS, FILECSRV_KEYS, FILECSRV_MEMOS, SHARED, NONE, 1)
// Each offset is the sum of the widths before it: CMPNUM at 12 takes 2 bytes, CMPNAME at 14 takes
// 40, so DEPTID starts at 54. SDATE at 422 is not a multiple of 4; it can stand there because the
// member types are byte arrays, where a plain 32-bit integer would normally be padded to 424. A
// field inserted in the middle moves all those after it. Notes inside the list must be block
// comments: the backslashes join the lines before comments are removed, so a line comment would
// swallow the rest of the list.
#define FILECSRV_FIELDS(F)                \
    F(CALLNUM,  LONG)          /*    0 */ \
    F(OPNDATE,  LONG)          /*    4 */ \
    F(OPNTIME,  LONG)          /*    8 */ \
    F(CMPNUM,   SHORT)         /*   12 */ \
    F(CMPNAME,  STRING(40))    /*   14 */ \
    F(DEPTID,   SHORT)         /*   54 */ \
    F(DEPTNAME, STRING(40))    /*   56 */ \
    F(DPHONE,   DECIMAL(6, 0)) /*   96 */ \
    F(CUSTID,   SHORT)         /*  102 */ \
    F(CUSTNAME, STRING(40))    /*  104 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  144 */ \
    F(SYSID,    SHORT)         /*  150 */ \
    F(SYSNAME,  STRING(40))    /*  152 */ \
    F(PROBID,   SHORT)         /*  192 */ \
    F(PROBCAT,  STRING(40))    /*  194 */ \
    F(SEVERITY, BYTE)          /*  234 */ \
    F(PRIORITY, BYTE)          /*  235 */ \
    F(PROBABST, STRING(60))    /*  236 */ \
    F(ORID,     SHORT)         /*  296 */ \
    F(ORNAME,   STRING(40))    /*  298 */ \
    F(ASSID,    SHORT)         /*  338 */ \
    F(ASNAME,   STRING(40))    /*  340 */ \
    F(SOLUID,   SHORT)         /*  380 */ \
    F(SOLUTYPE, STRING(40))    /*  382 */ \
    F(SDATE,    LONG)          /*  422 */ \
    F(CLSTIME,  LONG)          /*  426 */ \
    F(TSKTIME,  LONG)          /*  430 */ \
    F(CDURAT,   SHORT)         /*  434 */ \
    F(STATNUM,  BYTE)          /*  436 */ \
    F(STATUS,   STRING(10))    /*  437 */ \
    F(SUPPORT,  BYTE)          /*  447 */
// The record type comes from the same list that the table line passes on, so a field is added or
// resized in one place. FILECLRV_Record is an alias of this type and needs it defined first.
VLM_RECORD(FILECSRV_Record, FILECSRV_FIELDS)
#define FILECSRV_KEYS(K)                                                                 \
    K(CSR, CL_KEY,       UNIQUE, NOCASE, NOPRIM,  CALLNUM)                               \
    K(CSR, DATE_KEY,     UNIQUE, NOCASE, NOPRIM,  OPNDATE, OPNTIME, CALLNUM)             \
    K(CSR, CS_KEY,       DUPS,   NOCASE, NOPRIM,  CUSTNAME, PRIORITY, SEVERITY, CALLNUM) \
    K(CSR, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, PRIORITY, SEVERITY, CALLNUM) \
    K(CSR, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, SEVERITY, CALLNUM)           \
    K(CSR, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, SEVERITY, CALLNUM)   \
    K(CSR, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  PROBCAT, PRIORITY, SEVERITY, CALLNUM)  \
    K(CSR, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, SEVERITY, CALLNUM)  \
    /* Found by the department, customer and system cascades. */                         \
    K(CSR, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)                                \
    K(CSR, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)                                 \
    K(CSR, SYSNM_IX,     INDEX,  NOCASE, NOPRIM,  SYSNAME)
#define FILECSRV_MEMOS(M) \
    M(PROBDESC, 500)
FILECSRV_TABLE(VLM_DECLARE_TABLE)

// FILECLRV: archived help-desk calls.
// Shared; no protection; structure version 1; 448 bytes.
// Same fields as FILECSRV, so records copy whole between them.
#define FILECLRV_TABLE(T) \
    T(FILECLRV, CLV, FILECLRV_Record, FILECSRV_FIELDS, FILECLRV_KEYS, FILECLRV_MEMOS, SHARED, NONE, 1)
using FILECLRV_Record = FILECSRV_Record;
// A minus marks a descending component, so CL_KEY and DATE_KEY run the opposite way to the keys of
// the same names in FILECSRV; a loop moved from one table to the other meets the records in
// reverse. The UNIQUE keys all end in CALLNUM: two calls with the same DEPTNAME, PRIORITY 1 and
// SEVERITY 2 still differ in DP_KEY, and only a repeated CALLNUM, which CL_KEY already rules out,
// could make them collide. No key here is PRIMARY. CS_KEY and CS_FILTER both start from CUSTNAME,
// but only CS_FILTER tells "abc" from "ABC".
#define FILECLRV_KEYS(K)                                                                 \
    K(CLV, CL_KEY,       UNIQUE, NOCASE, NOPRIM,  -CALLNUM)                              \
    K(CLV, DATE_KEY,     UNIQUE, NOCASE, NOPRIM,  -OPNDATE, -OPNTIME, -CALLNUM)          \
    K(CLV, CLOSE_KEY,    UNIQUE, NOCASE, NOPRIM,  -SDATE, -CLSTIME, -CALLNUM)            \
    K(CLV, CS_KEY,       DUPS,   NOCASE, NOPRIM,  CUSTNAME, PRIORITY, SEVERITY, CALLNUM) \
    K(CLV, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, PRIORITY, SEVERITY, CALLNUM) \
    K(CLV, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, SEVERITY, CALLNUM)           \
    K(CLV, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, SEVERITY, CALLNUM)   \
    K(CLV, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  PROBCAT, PRIORITY, SEVERITY, CALLNUM)  \
    K(CLV, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, SEVERITY, CALLNUM)  \
    /* Found by the purges, on a date range. */                                          \
    K(CLV, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  SDATE)                                 \
    /* Found by a customer's archive, the name as written. */                            \
    K(CLV, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTNAME)
// Same memo name and size as in FILECSRV_MEMOS. The two lists are separate texts, so a change to
// one has to be made in the other as well: copy_whole requires equal memos on both sides.
#define FILECLRV_MEMOS(M) \
    M(PROBDESC, 500)
// The macro names in the table line are expanded only from here on, which is why FILECLRV_TABLE
// may mention FILECLRV_KEYS and FILECLRV_MEMOS before they are defined. There is no VLM_RECORD for
// this table, since it would create a second, distinct type. With the alias, the record type alone
// cannot tell an open call from an archived one; the table declaration has to.
FILECLRV_TABLE(VLM_DECLARE_TABLE)

// FILECSPT: open and scheduled support tickets.
// Shared; no protection; structure version 1; 455 bytes.
// REQNUM: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILECSPT_TABLE(T) \
    T(FILECSPT, CSP, FILECSPT_Record, FILECSPT_FIELDS, FILECSPT_KEYS, FILECSPT_MEMOS, SHARED, NONE, 1)
#define FILECSPT_FIELDS(F)                \
    F(SUPNUM,   LONG)          /*    0 */ \
    F(CALLNUM,  LONG)          /*    4 */ \
    F(REQNUM,   WIDENED_LONG)  /*    8 */ \
    F(OPNDATE,  LONG)          /*   12 */ \
    F(OPNTIME,  LONG)          /*   16 */ \
    F(CMPNUM,   SHORT)         /*   20 */ \
    F(CMPNAME,  STRING(40))    /*   22 */ \
    F(DEPTID,   SHORT)         /*   62 */ \
    F(DEPTNAME, STRING(40))    /*   64 */ \
    F(DPHONE,   DECIMAL(6, 0)) /*  104 */ \
    F(CUSTID,   SHORT)         /*  110 */ \
    F(CUSTNAME, STRING(40))    /*  112 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  152 */ \
    F(SYSID,    SHORT)         /*  158 */ \
    F(SYSNAME,  STRING(40))    /*  160 */ \
    F(SUPID,    SHORT)         /*  200 */ \
    F(SUPCAT,   STRING(40))    /*  202 */ \
    F(SEVERITY, BYTE)          /*  242 */ \
    F(PRIORITY, BYTE)          /*  243 */ \
    F(SUPABST,  STRING(60))    /*  244 */ \
    F(ORID,     SHORT)         /*  304 */ \
    F(ORNAME,   STRING(40))    /*  306 */ \
    F(ASSID,    SHORT)         /*  346 */ \
    F(ASNAME,   STRING(40))    /*  348 */ \
    F(SOLUID,   SHORT)         /*  388 */ \
    F(SOLUTYPE, STRING(40))    /*  390 */ \
    F(SDATE,    LONG)          /*  430 */ \
    F(CLSTIME,  LONG)          /*  434 */ \
    F(TSKTIME,  LONG)          /*  438 */ \
    F(CDURAT,   SHORT)         /*  442 */ \
    F(STATNUM,  BYTE)          /*  444 */ \
    F(STATUS,   STRING(10))    /*  445 */
VLM_RECORD(FILECSPT_Record, FILECSPT_FIELDS)
#define FILECSPT_KEYS(K)                                                                \
    K(CSP, CL_KEY,       UNIQUE, NOCASE, NOPRIM,  SUPNUM)                               \
    K(CSP, DATE_KEY,     UNIQUE, NOCASE, NOPRIM,  OPNDATE, OPNTIME, SUPNUM)             \
    K(CSP, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, PRIORITY, SEVERITY, SUPNUM) \
    K(CSP, CS_KEY,       UNIQUE, NOCASE, NOPRIM,  CUSTNAME, PRIORITY, SEVERITY, SUPNUM) \
    K(CSP, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASNAME, PRIORITY, SEVERITY, SUPNUM)   \
    K(CSP, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, SEVERITY, SUPNUM)           \
    K(CSP, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, SEVERITY, SUPNUM)   \
    K(CSP, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  SUPCAT, PRIORITY, SEVERITY, SUPNUM)   \
    K(CSP, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, SEVERITY, SUPNUM)  \
    /* Found by the department, customer and system cascades. */                        \
    K(CSP, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)                               \
    K(CSP, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)                                \
    K(CSP, SYSNM_IX,     INDEX,  NOCASE, NOPRIM,  SYSNAME)
#define FILECSPT_MEMOS(M) \
    M(SUPDESC, 500)
FILECSPT_TABLE(VLM_DECLARE_TABLE)

// FILECLPT: archived support tickets.
// Shared; no protection; structure version 1; 453 bytes.
// Same fields as FILECSPT, so records copy whole between them.
#define FILECLPT_TABLE(T) \
    T(FILECLPT, CLP, FILECLPT_Record, FILECSPT_FIELDS, FILECLPT_KEYS, FILECLPT_MEMOS, SHARED, NONE, 1)
using FILECLPT_Record = FILECSPT_Record;
// As in the call archive, the number, opening and closing keys are descending, while the name and
// priority keys keep the directions they have in FILECSPT. SUPNUM closes every UNIQUE key and so
// separates tickets that agree in all the other components. CALLNUM is a field of the ticket but
// is in none of these keys, so they give no ordered path from a call to its archived tickets.
// AS_KEY is the one declared DUPS here; in the call tables it is CS_KEY.
#define FILECLPT_KEYS(K)                                                                \
    K(CLP, CL_KEY,       UNIQUE, NOCASE, NOPRIM,  -SUPNUM)                              \
    K(CLP, DATE_KEY,     UNIQUE, NOCASE, NOPRIM,  -OPNDATE, -OPNTIME, -SUPNUM)          \
    K(CLP, CLOSE_KEY,    UNIQUE, NOCASE, NOPRIM,  -SDATE, -CLSTIME, -SUPNUM)            \
    K(CLP, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, PRIORITY, SEVERITY, SUPNUM) \
    K(CLP, CS_KEY,       UNIQUE, NOCASE, NOPRIM,  CUSTNAME, PRIORITY, SEVERITY, SUPNUM) \
    K(CLP, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASNAME, PRIORITY, SEVERITY, SUPNUM)   \
    K(CLP, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, SEVERITY, SUPNUM)           \
    K(CLP, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, SEVERITY, SUPNUM)   \
    K(CLP, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  SUPCAT, PRIORITY, SEVERITY, SUPNUM)   \
    K(CLP, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, SEVERITY, SUPNUM)  \
    /* Found by the purges, on a date range. */                                         \
    K(CLP, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  SDATE)                                \
    /* Found by a customer's archive, the name as written. */                           \
    K(CLP, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTNAME)
// Has to stay equal to FILECSPT_MEMOS in name and size, for the same reason as the memo lists of
// the two call tables.
#define FILECLPT_MEMOS(M) \
    M(SUPDESC, 500)
// Passing FILECSPT_FIELDS brings the widened REQNUM into the archive too: it takes 4 bytes at
// offset 8, so OPNDATE starts at 12, where a SHORT would have put it at 10 and every later field 2
// bytes lower. Open and archived tickets must change width together, or copy_whole would find
// different layouts and abort.
FILECLPT_TABLE(VLM_DECLARE_TABLE)

// FILECTSS: support categories.
// Shared; no protection; structure version 0; 60 bytes.
#define FILECTSS_TABLE(T) \
    T(FILECTSS, CSS, FILECTSS_Record, FILECTSS_FIELDS, FILECTSS_KEYS, FILECTSS_MEMOS, SHARED, NONE, 0)
#define FILECTSS_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */ \
    F(EDATE,   LONG)       /*   44 */ \
    F(ETIME,   LONG)       /*   48 */ \
    F(USERID,  STRING(8))  /*   52 */
VLM_RECORD(FILECTSS_Record, FILECTSS_FIELDS)
#define FILECTSS_KEYS(K)                                   \
    K(CSS, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  CATNUM)  \
    K(CSS, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CATNAME)
#define FILECTSS_MEMOS(M) \
    M(SUPINFO, 1000)      \
    M(SOLINFO, 1000)
FILECTSS_TABLE(VLM_DECLARE_TABLE)

// FILESSDB: solutions master.
// Shared; no protection; structure version 0; 62 bytes.
#define FILESSDB_TABLE(T) \
    T(FILESSDB, SDB, FILESSDB_Record, FILESSDB_FIELDS, FILESSDB_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILESSDB_FIELDS(F)           \
    F(CATNUM, LONG)       /*    0 */ \
    F(TYNUM,  SHORT)      /*    4 */ \
    F(TYNAME, STRING(40)) /*    6 */ \
    F(EDATE,  LONG)       /*   46 */ \
    F(ETIME,  LONG)       /*   50 */ \
    F(USERID, STRING(8))  /*   54 */
VLM_RECORD(FILESSDB_Record, FILESSDB_FIELDS)
#define FILESSDB_KEYS(K)                                          \
    K(SDB, CAT_KEY,      DUPS,   NOCASE, NOPRIM,  CATNUM)         \
    K(SDB, TY_KEY,       UNIQUE, NOCASE, PRIMARY, TYNAME, CATNUM) \
    /* One category's solutions in text order. */                \
    K(SDB, CAT_LIST,     INDEX,  NOCASE, NOPRIM,  CATNUM, TYNAME) \
    /* Found by the purges, on a date range. */                   \
    K(SDB, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  EDATE)
FILESSDB_TABLE(VLM_DECLARE_TABLE)

// FILETYSS: workstation solutions cache.
// Workstation; owner password, encrypted; structure version 1; 62 bytes.
// Same fields as FILESSDB, so records copy whole between them.
#define FILETYSS_TABLE(T) \
    T(FILETYSS, TSS, FILETYSS_Record, FILESSDB_FIELDS, FILETYSS_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
using FILETYSS_Record = FILESSDB_Record;
// TY_KEY combines text and category: the same TYNAME may stand under CATNUM 3 and CATNUM 5, but
// not twice under 3, not even in different case, because the key is NOCASE. CAT_KEY allows
// duplicates, as one category has many solutions. The CAT_LIST and PURGE_IX indexes of FILESSDB
// are not declared here, so code that walks by them works on the master only.
#define FILETYSS_KEYS(K)                                          \
    K(TSS, CAT_KEY,      DUPS,   NOCASE, NOPRIM,  CATNUM)         \
    K(TSS, TY_KEY,       UNIQUE, NOCASE, PRIMARY, TYNAME, CATNUM)
// Place, protection and version belong to the table line and not to the record, so this table can
// differ from FILESSDB in all three and still share its record type.
FILETYSS_TABLE(VLM_DECLARE_TABLE)
