/*
 * Describes requests, their item lines and purchase requests as macro lists, from which record
 * structs and table declarations are generated. Each field list goes to VLM_RECORD to make a
 * struct; the table macro then hands the struct, the lists and the table's settings to the macro
 * named in its argument, here VLM_DECLARE_TABLE. Tables refer to each other by stored numbers:
 * REQNUM ties item lines to a request, and PRNUM ties FILEPRDT lines to a FILEPRSM record. Two
 * tables borrow the field list of another, so an edit to a borrowed list changes both layouts.
 */
#pragma once
// Resource and purchase request tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILERQST: open resource requests.
// Shared; no protection; structure version 1; 472 bytes.
// REQNUM: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILERQST_TABLE(T) \
    T(FILERQST, RQT, FILERQST_Record, FILERQST_FIELDS, FILERQST_KEYS, FILERQST_MEMOS, SHARED, NONE, 1)
// The order and width of the entries fix the byte layout, so inserting, resizing or moving one
// shifts the fields after it, in FILECLRQ as well. Each offset is the previous offset plus the
// previous width: CMPNAME at 14 takes 40 bytes, which puts DEPTID at 54, and DPHONE at 96 takes
// six, which puts CUSTID at 102. If REQNUM took the two bytes of a SHORT, OPNDATE would start at 2
// instead of 4.
#define FILERQST_FIELDS(F)                \
    F(REQNUM,   WIDENED_LONG)  /*    0 */ \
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
    F(REQID,    SHORT)         /*  192 */ \
    F(REQCAT,   STRING(40))    /*  194 */ \
    F(PRIORITY, BYTE)          /*  234 */ \
    F(REQABST,  STRING(60))    /*  235 */ \
    F(ESTCOST,  REAL)          /*  295 */ \
    F(ACTCOST,  REAL)          /*  303 */ \
    F(DIFCOST,  REAL)          /*  311 */ \
    F(ORID,     SHORT)         /*  319 */ \
    F(ORNAME,   STRING(40))    /*  321 */ \
    F(ASSID,    SHORT)         /*  361 */ \
    F(ASNAME,   STRING(40))    /*  363 */ \
    F(SOLUID,   SHORT)         /*  403 */ \
    F(SOLUTYPE, STRING(40))    /*  405 */ \
    F(SDATE,    LONG)          /*  445 */ \
    F(CDURAT,   SHORT)         /*  449 */ \
    F(STATNUM,  BYTE)          /*  451 */ \
    F(STATUS,   STRING(10))    /*  452 */ \
    F(APPNUM,   BYTE)          /*  462 */ \
    F(APPROVAL, STRING(8))     /*  463 */ \
    F(SUPPORT,  STRING(1))     /*  471 */
// The offsets leave no padding: REQABST starts at 235 and takes 60 bytes, so the eight-byte
// ESTCOST starts at the odd offset 295. The struct must be declared before the FILECLRQ_Record
// alias, which names it. In the keys below, REQNUM closes the longer unique keys so that two
// requests with the same DEPTNAME can both be stored; RQ_KEY already keeps REQNUM itself unique.
VLM_RECORD(FILERQST_Record, FILERQST_FIELDS)
#define FILERQST_KEYS(K)                                                     \
    K(RQT, RQ_KEY,       UNIQUE, NOCASE, NOPRIM,  REQNUM)                    \
    K(RQT, DATE_KEY,     UNIQUE, NOCASE, NOPRIM,  OPNDATE, OPNTIME, REQNUM)  \
    K(RQT, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, REQNUM)          \
    K(RQT, CS_KEY,       UNIQUE, NOCASE, NOPRIM,  CUSTNAME, REQNUM)          \
    K(RQT, SYS_KEY,      UNIQUE, NOCASE, NOPRIM,  SYSNAME, REQNUM)           \
    K(RQT, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, REQNUM)          \
    K(RQT, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, REQNUM)  \
    K(RQT, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, REQNUM) \
    /* Found by the department and customer cascades. */                     \
    K(RQT, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)
#define FILERQST_MEMOS(M) \
    M(REQDESC, 250)
FILERQST_TABLE(VLM_DECLARE_TABLE)

// FILECLRQ: archived resource requests.
// Shared; no protection; structure version 1; 470 bytes.
// Same fields as FILERQST, so records copy whole between them.
#define FILECLRQ_TABLE(T) \
    T(FILECLRQ, CLQ, FILECLRQ_Record, FILERQST_FIELDS, FILECLRQ_KEYS, FILECLRQ_MEMOS, SHARED, NONE, 1)
using FILECLRQ_Record = FILERQST_Record;
// Some keys share a name with one in FILERQST but not its order, so a loop moved between the
// tables can visit records differently. RQ_KEY runs backwards here: requests 7, 9 and 12 come as
// 12, 9, 7. DP_KEY and CS_KEY put PRIORITY before REQNUM: for one DEPTNAME, request 5 with
// priority 3 and request 8 with priority 1 come as 8, 5 here but as 5, 8 in FILERQST.
#define FILECLRQ_KEYS(K)                                                      \
    K(CLQ, RQ_KEY,       UNIQUE, NOCASE, NOPRIM,  -REQNUM)                    \
    K(CLQ, OPEN_KEY,     UNIQUE, NOCASE, NOPRIM,  OPNDATE, OPNTIME, REQNUM)   \
    K(CLQ, CLOSE_KEY,    UNIQUE, NOCASE, NOPRIM,  -SDATE, -REQNUM)            \
    K(CLQ, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DEPTNAME, PRIORITY, REQNUM) \
    K(CLQ, CS_KEY,       UNIQUE, NOCASE, NOPRIM,  CUSTNAME, PRIORITY, REQNUM) \
    K(CLQ, SYS_KEY,      UNIQUE, NOCASE, NOPRIM,  SYSNAME, REQNUM)            \
    K(CLQ, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRIORITY, REQNUM)           \
    K(CLQ, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRIORITY, REQNUM)   \
    K(CLQ, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRIORITY, REQNUM)  \
    /* Found by the purges, on a date range. */                               \
    K(CLQ, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  SDATE)
// The memo stands outside the field list, so it is no member of the record struct: assigning a
// FILERQST_Record to an archive record leaves REQDESC behind, and the text has to be moved in a
// step of its own. Its length matches the FILERQST memo, so a full description fits in either
// table; change both lengths together.
#define FILECLRQ_MEMOS(M) \
    M(REQDESC, 250)
// The list macros are expanded here and not where they are defined, so the alias, keys and memos
// that the declaration uses must come before this line. A macro passed in place of
// VLM_DECLARE_TABLE has to accept the same nine arguments in the same order.
FILECLRQ_TABLE(VLM_DECLARE_TABLE)

// FILERRHW: resource request hardware lines.
// Shared; no protection; structure version 0; 359 bytes.
#define FILERRHW_TABLE(T) \
    T(FILERRHW, RHW, FILERRHW_Record, FILERRHW_FIELDS, FILERRHW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILERRHW_FIELDS(F)             \
    F(ITMNUM,   SHORT)      /*    0 */ \
    F(REQNUM,   LONG)       /*    2 */ \
    F(ITMNAME,  STRING(40)) /*    6 */ \
    F(ITMQTY,   SHORT)      /*   46 */ \
    F(ITMPRICE, REAL)       /*   48 */ \
    F(ITMTOTAL, REAL)       /*   56 */ \
    F(MAKENUM,  SHORT)      /*   64 */ \
    F(MAKE,     STRING(40)) /*   66 */ \
    F(MDLNUM,   SHORT)      /*  106 */ \
    F(MODEL,    STRING(40)) /*  108 */ \
    F(ATNUM,    BYTE)       /*  148 */ \
    F(ATNAME,   STRING(20)) /*  149 */ \
    F(VNUM,     SHORT)      /*  169 */ \
    F(VNAME,    STRING(40)) /*  171 */ \
    F(VITMNUM,  STRING(15)) /*  211 */ \
    F(YTDORDR,  LONG)       /*  226 */ \
    F(YTDCOST,  REAL)       /*  230 */ \
    F(YTDUSAGE, LONG)       /*  238 */ \
    F(EDATE,    LONG)       /*  242 */ \
    F(ETIME,    LONG)       /*  246 */ \
    F(USRDATE,  LONG)       /*  250 */ \
    F(USRTIME,  LONG)       /*  254 */ \
    F(USRID,    STRING(40)) /*  258 */ \
    F(COMMENTS, STRING(60)) /*  298 */ \
    F(STATUS,   BYTE)       /*  358 */
VLM_RECORD(FILERRHW_Record, FILERRHW_FIELDS)
#define FILERRHW_KEYS(K)                                                  \
    K(RHW, RQ_KEY,       DUPS,   CASE,   NOPRIM,  REQNUM)                 \
    K(RHW, VR_KEY,       UNIQUE, NOCASE, NOPRIM,  VNAME, ITMNAME, REQNUM)
FILERRHW_TABLE(VLM_DECLARE_TABLE)

// FILERRSW: resource request software lines.
// Shared; no protection; structure version 0; 359 bytes.
// Same fields as FILERRHW, so records copy whole between them.
#define FILERRSW_TABLE(T) \
    T(FILERRSW, RSW, FILERRSW_Record, FILERRHW_FIELDS, FILERRSW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
using FILERRSW_Record = FILERRHW_Record;
// VR_KEY is looser than its namesake in FILERRHW. There it is unique over VNAME, ITMNAME and
// REQNUM, so one request cannot hold the same pair of names twice, even in different case; here
// duplicates are allowed. Lines that are legal here can therefore be refused when copied to
// FILERRHW. RQ_KEY allows duplicates in both tables, because a request with three lines stores its
// REQNUM three times.
#define FILERRSW_KEYS(K)                                          \
    K(RSW, RQ_KEY,       DUPS,   CASE,   NOPRIM,  REQNUM)         \
    K(RSW, VR_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME)
// With no memos, the struct holds the whole line, COMMENTS included, so one assignment copies it.
// FILERRSW_Record is an alias and not a new type: the compiler accepts a hardware record where a
// software record is expected, and two overloads that differ only in these types clash.
FILERRSW_TABLE(VLM_DECLARE_TABLE)

// FILEPRSM: purchase requests.
// Shared; no protection; structure version 1; 421 bytes.
#define FILEPRSM_TABLE(T) \
    T(FILEPRSM, PSM, FILEPRSM_Record, FILEPRSM_FIELDS, FILEPRSM_KEYS, FILEPRSM_MEMOS, SHARED, NONE, 1)
#define FILEPRSM_FIELDS(F)                \
    F(PRNUM,    LONG)          /*    0 */ \
    F(RRNUM,    LONG)          /*    4 */ \
    F(ODATE,    LONG)          /*    8 */ \
    F(OTIME,    LONG)          /*   12 */ \
    F(PDATE,    LONG)          /*   16 */ \
    F(CDATE,    LONG)          /*   20 */ \
    F(CTIME,    LONG)          /*   24 */ \
    F(OPNDAYS,  SHORT)         /*   28 */ \
    F(WAITDAYS, SHORT)         /*   30 */ \
    F(USERID,   STRING(8))     /*   32 */ \
    F(USRNUM,   SHORT)         /*   40 */ \
    F(USRNAME,  STRING(30))    /*   42 */ \
    F(VNAME,    STRING(40))    /*   72 */ \
    F(VNUM,     SHORT)         /*  112 */ \
    F(VADDR1,   STRING(30))    /*  114 */ \
    F(VADDR2,   STRING(30))    /*  144 */ \
    F(VCITY,    STRING(30))    /*  174 */ \
    F(VSTATE,   STRING(2))     /*  204 */ \
    F(VZIP,     LONG)          /*  206 */ \
    F(VPHONE,   DECIMAL(6, 0)) /*  210 */ \
    F(VFAX,     DECIMAL(6, 0)) /*  216 */ \
    F(VORDER,   LONG)          /*  222 */ \
    F(VCONTACT, STRING(40))    /*  226 */ \
    F(CNAME,    STRING(40))    /*  266 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  306 */ \
    F(DNAME,    STRING(40))    /*  312 */ \
    F(DNUM,     SHORT)         /*  352 */ \
    F(DPHONE,   DECIMAL(6, 0)) /*  354 */ \
    F(DACCTNUM, LONG)          /*  360 */ \
    F(CMPNUM,   SHORT)         /*  364 */ \
    F(CMPNAME,  STRING(40))    /*  366 */ \
    F(IORDER,   LONG)          /*  406 */ \
    F(GTOTAL,   REAL)          /*  410 */ \
    F(STATUS,   STRING(1))     /*  418 */ \
    F(PRTYPE,   STRING(1))     /*  419 */ \
    F(CLOSE,    STRING(1))     /*  420 */
VLM_RECORD(FILEPRSM_Record, FILEPRSM_FIELDS)
#define FILEPRSM_KEYS(K)                                                  \
    K(PSM, PR_KEY,       UNIQUE, NOCASE, NOPRIM,  PRNUM)                  \
    K(PSM, OPEN_KEY,     UNIQUE, NOCASE, NOPRIM,  ODATE, OTIME, PRNUM)    \
    K(PSM, CLOSE_KEY,    UNIQUE, NOCASE, NOPRIM,  -CDATE, -CTIME, -PRNUM) \
    K(PSM, RR_KEY,       UNIQUE, NOCASE, NOPRIM,  RRNUM, PRNUM)           \
    K(PSM, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ODATE)           \
    K(PSM, PO_KEY,       UNIQUE, NOCASE, NOPRIM,  IORDER, PRNUM)          \
    K(PSM, IV_KEY,       UNIQUE, NOCASE, NOPRIM,  VORDER, PRNUM)          \
    K(PSM, STAT_KEY,     UNIQUE, NOCASE, NOPRIM,  STATUS, PRNUM)          \
    K(PSM, CS_KEY,       UNIQUE, NOCASE, NOPRIM,  CNAME, PRNUM)           \
    K(PSM, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME, PRNUM)           \
    K(PSM, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRNUM)         \
    /* Found by the department and customer cascades. */                  \
    K(PSM, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DNUM)                   \
    /* Found by the purges, on a date range. */                           \
    K(PSM, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  CDATE)
#define FILEPRSM_MEMOS(M) \
    M(COMMENTS, 500)
FILEPRSM_TABLE(VLM_DECLARE_TABLE)

// FILEPRDT: purchase request lines.
// Shared; no protection; structure version 0; 223 bytes.
#define FILEPRDT_TABLE(T) \
    T(FILEPRDT, PDT, FILEPRDT_Record, FILEPRDT_FIELDS, FILEPRDT_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILEPRDT_FIELDS(F)             \
    F(PRNUM,    LONG)       /*    0 */ \
    F(RRNUM,    LONG)       /*    4 */ \
    F(VNUM,     LONG)       /*    8 */ \
    F(VNAME,    STRING(40)) /*   12 */ \
    F(VITMNUM,  LONG)       /*   52 */ \
    F(ITMNAME,  STRING(30)) /*   56 */ \
    F(ITMNUM,   LONG)       /*   86 */ \
    F(ITMTYPE,  STRING(1))  /*   90 */ \
    F(ITMQTY,   SHORT)      /*   91 */ \
    F(ITMPRICE, REAL)       /*   93 */ \
    F(ITMTOTAL, REAL)       /*  101 */ \
    F(MAKENUM,  SHORT)      /*  109 */ \
    F(MAKE,     STRING(40)) /*  111 */ \
    F(ATNUM,    BYTE)       /*  151 */ \
    F(ATNAME,   STRING(20)) /*  152 */ \
    F(COMMENTS, STRING(40)) /*  172 */ \
    F(STATUS,   STRING(1))  /*  212 */ \
    F(PRTYPE,   STRING(1))  /*  213 */ \
    F(POST,     STRING(1))  /*  214 */ \
    F(RDATE,    LONG)       /*  215 */ \
    F(RTIME,    LONG)       /*  219 */
VLM_RECORD(FILEPRDT_Record, FILEPRDT_FIELDS)
#define FILEPRDT_KEYS(K)                                                 \
    K(PDT, PR_KEY,       DUPS,   NOCASE, NOPRIM,  PRNUM)                 \
    K(PDT, RR_KEY,       DUPS,   NOCASE, NOPRIM,  RRNUM, PRNUM, ITMNAME)
FILEPRDT_TABLE(VLM_DECLARE_TABLE)
