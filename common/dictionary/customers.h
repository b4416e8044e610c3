/*
 * Lays out six tables for customers, departments and their asset profiles as macro lists, so that
 * a field or key is written once and its struct member, number and handle follow from it.
 * VLM_DECLARE_TABLE expands the lists here into an extern declaration, a buffer handle such as CUS
 * or CDB, and key handles such as CDB_NM_KEY. One source file must expand the same _TABLE macros
 * with VLM_DEFINE_TABLE: with none the tables do not link, with two they are defined twice.
 * Customer rows hold a copy of DNAME beside DNUM, so renaming a department means rewriting them
 * too.
 */
#pragma once
// Customer and department tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILECUST: workstation customer cache.
// Workstation; no protection; structure version 3; 769 bytes.
#define FILECUST_TABLE(T) \
    T(FILECUST, CUS, FILECUST_Record, FILECUST_FIELDS, FILECUST_KEYS, VLM_NO_MEMOS, WORKSTATION, NONE, 3)
// List order sets the byte layout and the field numbers, so inserting a field shifts what follows
// it. Offsets are running sums: CPHONE starts at 161 and takes 6 bytes, CEXTEND starts at 167 and
// takes 2, so CFAX starts at 169. FILECSDB has the same field names and also 769 bytes, but puts
// CFAX at 167 and CEXTEND at 173; a raw byte copy between the two would garble both, so copy with
// copy_by_name or CopyByName. DECIMAL widths are bytes with the sign in the last half byte, so 6
// bytes hold 11 digits.
#define FILECUST_FIELDS(F)                \
    F(CNUM,     LONG)          /*    0 */ \
    F(CNAME,    STRING(40))    /*    4 */ \
    F(CADDR1,   STRING(40))    /*   44 */ \
    F(CADDR2,   STRING(40))    /*   84 */ \
    F(CCITY,    STRING(30))    /*  124 */ \
    F(CSTATE,   STRING(2))     /*  154 */ \
    F(CZIP,     DECIMAL(5, 0)) /*  156 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  161 */ \
    F(CEXTEND,  SHORT)         /*  167 */ \
    F(CFAX,     DECIMAL(6, 0)) /*  169 */ \
    F(EMAIL,    STRING(60))    /*  175 */ \
    F(PASSWORD, STRING(10))    /*  235 */ \
    F(CACCTNUM, LONG)          /*  245 */ \
    F(EDATE,    LONG)          /*  249 */ \
    F(ETIME,    LONG)          /*  253 */ \
    F(USRDATE,  LONG)          /*  257 */ \
    F(USRTIME,  LONG)          /*  261 */ \
    F(USRID,    STRING(8))     /*  265 */ \
    F(DNUM,     LONG)          /*  273 */ \
    F(DNAME,    STRING(40))    /*  277 */ \
    F(CMPNUM,   SHORT)         /*  317 */ \
    F(CMPNAME,  STRING(40))    /*  319 */ \
    F(SWITCH01, STRING(20))    /*  359 */ \
    F(SWITCH02, STRING(20))    /*  379 */ \
    F(SWITCH03, STRING(20))    /*  399 */ \
    F(SWITCH04, STRING(20))    /*  419 */ \
    F(SWITCH05, STRING(20))    /*  439 */ \
    F(CUSGRP01, STRING(1))     /*  459 */ \
    F(CUSGRP02, STRING(1))     /*  460 */ \
    F(CUSGRP03, STRING(1))     /*  461 */ \
    F(CUSGRP04, STRING(1))     /*  462 */ \
    F(CUSGRP05, STRING(1))     /*  463 */ \
    F(CUSGRP06, STRING(1))     /*  464 */ \
    F(CUSGRP07, STRING(1))     /*  465 */ \
    F(CUSGRP08, STRING(1))     /*  466 */ \
    F(CUSGRP09, STRING(1))     /*  467 */ \
    F(CUSGRP10, STRING(1))     /*  468 */ \
    F(USERDEF1, STRING(60))    /*  469 */ \
    F(USERDEF2, STRING(60))    /*  529 */ \
    F(USERDEF3, STRING(60))    /*  589 */ \
    F(USERDEF4, STRING(60))    /*  649 */ \
    F(USERDEF5, STRING(60))    /*  709 */
// Turns the list into a struct and asserts an alignment of 1, which leaves no padding, so sizeof
// is the sum of the widths: USERDEF5 at 709 plus 60 gives 769. The keys after it are numbered by
// position, ID_KEY 0 to CN_KEY 4. FILECSDB lists DN_KEY before CM_KEY, so CUS_CM_KEY is key 3 but
// CDB_CM_KEY is key 4; use the handle that goes with the table, not a number. NM_KEY makes CNAME
// unique on its own, ignoring case, so CM_KEY and CN_KEY, which end in CNAME, set an order and add
// no further limit.
VLM_RECORD(FILECUST_Record, FILECUST_FIELDS)
#define FILECUST_KEYS(K)                                                 \
    K(CUS, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)                  \
    K(CUS, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DNUM)                  \
    K(CUS, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CNAME)                 \
    K(CUS, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, DNAME, CNAME) \
    K(CUS, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, CNAME)
FILECUST_TABLE(VLM_DECLARE_TABLE)

// FILECSDB: customer master.
// Shared; owner password, encrypted; structure version 2; 769 bytes.
#define FILECSDB_TABLE(T) \
    T(FILECSDB, CDB, FILECSDB_Record, FILECSDB_FIELDS, FILECSDB_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 2)
#define FILECSDB_FIELDS(F)                \
    F(CNUM,     LONG)          /*    0 */ \
    F(CNAME,    STRING(40))    /*    4 */ \
    F(CADDR1,   STRING(40))    /*   44 */ \
    F(CADDR2,   STRING(40))    /*   84 */ \
    F(CCITY,    STRING(30))    /*  124 */ \
    F(CSTATE,   STRING(2))     /*  154 */ \
    F(CZIP,     DECIMAL(5, 0)) /*  156 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  161 */ \
    F(CFAX,     DECIMAL(6, 0)) /*  167 */ \
    F(CEXTEND,  SHORT)         /*  173 */ \
    F(EMAIL,    STRING(60))    /*  175 */ \
    F(PASSWORD, STRING(10))    /*  235 */ \
    F(CACCTNUM, LONG)          /*  245 */ \
    F(EDATE,    LONG)          /*  249 */ \
    F(ETIME,    LONG)          /*  253 */ \
    F(USRDATE,  LONG)          /*  257 */ \
    F(USRTIME,  LONG)          /*  261 */ \
    F(USRID,    STRING(8))     /*  265 */ \
    F(DNUM,     LONG)          /*  273 */ \
    F(DNAME,    STRING(40))    /*  277 */ \
    F(CMPNUM,   SHORT)         /*  317 */ \
    F(CMPNAME,  STRING(40))    /*  319 */ \
    F(SWITCH01, STRING(20))    /*  359 */ \
    F(SWITCH02, STRING(20))    /*  379 */ \
    F(SWITCH03, STRING(20))    /*  399 */ \
    F(SWITCH04, STRING(20))    /*  419 */ \
    F(SWITCH05, STRING(20))    /*  439 */ \
    F(CUSGRP01, STRING(1))     /*  459 */ \
    F(CUSGRP02, STRING(1))     /*  460 */ \
    F(CUSGRP03, STRING(1))     /*  461 */ \
    F(CUSGRP04, STRING(1))     /*  462 */ \
    F(CUSGRP05, STRING(1))     /*  463 */ \
    F(CUSGRP06, STRING(1))     /*  464 */ \
    F(CUSGRP07, STRING(1))     /*  465 */ \
    F(CUSGRP08, STRING(1))     /*  466 */ \
    F(CUSGRP09, STRING(1))     /*  467 */ \
    F(CUSGRP10, STRING(1))     /*  468 */ \
    F(USERDEF1, STRING(60))    /*  469 */ \
    F(USERDEF2, STRING(60))    /*  529 */ \
    F(USERDEF3, STRING(60))    /*  589 */ \
    F(USERDEF4, STRING(60))    /*  649 */ \
    F(USERDEF5, STRING(60))    /*  709 */
VLM_RECORD(FILECSDB_Record, FILECSDB_FIELDS)
#define FILECSDB_KEYS(K)                                                 \
    K(CDB, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)                  \
    K(CDB, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DNUM)                  \
    K(CDB, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CNAME)                 \
    K(CDB, DN_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME, CNAME)          \
    K(CDB, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, DNAME, CNAME) \
    K(CDB, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, CNAME)         \
    /* Found by the purges, on a date range. */                          \
    K(CDB, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  USRDATE)               \
    /* The master list by customer with what it prints. */               \
    K(CDB, NM_LIST,      INDEX,  NOCASE, NOPRIM,  CNAME, CPHONE, DNUM)
FILECSDB_TABLE(VLM_DECLARE_TABLE)

// FILEDEPT: departments.
// Shared; owner password, encrypted; structure version 1; 568 bytes.
#define FILEDEPT_TABLE(T) \
    T(FILEDEPT, DEP, FILEDEPT_Record, FILEDEPT_FIELDS, FILEDEPT_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
#define FILEDEPT_FIELDS(F)                \
    F(DNUM,     LONG)          /*    0 */ \
    F(DNAME,    STRING(40))    /*    4 */ \
    F(DADDR1,   STRING(40))    /*   44 */ \
    F(DADDR2,   STRING(40))    /*   84 */ \
    F(DCITY,    STRING(30))    /*  124 */ \
    F(DSTATE,   STRING(2))     /*  154 */ \
    F(DZIP,     DECIMAL(5, 0)) /*  156 */ \
    F(DPHONE,   DECIMAL(6, 0)) /*  161 */ \
    F(DFAX,     DECIMAL(6, 0)) /*  167 */ \
    F(DCONTACT, STRING(25))    /*  173 */ \
    F(DACCTNUM, LONG)          /*  198 */ \
    F(CMPNUM,   SHORT)         /*  202 */ \
    F(CMPNAME,  STRING(40))    /*  204 */ \
    F(USERDEF1, STRING(60))    /*  244 */ \
    F(USERDEF2, STRING(60))    /*  304 */ \
    F(USERDEF3, STRING(60))    /*  364 */ \
    F(USERDEF4, STRING(60))    /*  424 */ \
    F(USERDEF5, STRING(60))    /*  484 */ \
    F(EDATE,    LONG)          /*  544 */ \
    F(ETIME,    LONG)          /*  548 */ \
    F(USRDATE,  LONG)          /*  552 */ \
    F(USRTIME,  LONG)          /*  556 */ \
    F(USRID,    STRING(8))     /*  560 */
VLM_RECORD(FILEDEPT_Record, FILEDEPT_FIELDS)
#define FILEDEPT_KEYS(K)                                          \
    K(DEP, DP_KEY,       UNIQUE, NOCASE, PRIMARY, DNUM)           \
    K(DEP, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME)          \
    K(DEP, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, DNAME) \
    K(DEP, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, DNAME)
FILEDEPT_TABLE(VLM_DECLARE_TABLE)

// FILECSAS: customer asset profiles.
// Shared; owner password; structure version 0; 148 bytes.
#define FILECSAS_TABLE(T) \
    T(FILECSAS, CAS, FILECSAS_Record, FILECSAS_FIELDS, FILECSAS_KEYS, VLM_NO_MEMOS, SHARED, PASSWORD, 0)
#define FILECSAS_FIELDS(F)             \
    F(CNUM,     LONG)       /*    0 */ \
    F(CNAME,    STRING(40)) /*    4 */ \
    F(DNUM,     LONG)       /*   44 */ \
    F(DNAME,    STRING(40)) /*   48 */ \
    F(COUNTWKS, SHORT)      /*   88 */ \
    F(COUNTMTR, SHORT)      /*   90 */ \
    F(COUNTPRT, SHORT)      /*   92 */ \
    F(COUNTMOD, SHORT)      /*   94 */ \
    F(COUNTDEV, SHORT)      /*   96 */ \
    F(USRDATE,  LONG)       /*   98 */ \
    F(USRTIME,  LONG)       /*  102 */ \
    F(USRID,    SHORT)      /*  106 */ \
    F(USRNAME,  STRING(40)) /*  108 */
VLM_RECORD(FILECSAS_Record, FILECSAS_FIELDS)
#define FILECSAS_KEYS(K)                                 \
    K(CAS, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CNAME) \
    K(CAS, DN_KEY,       DUPS,   NOCASE, NOPRIM,  DNUM)  \
    K(CAS, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DNAME) \
    K(CAS, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)
FILECSAS_TABLE(VLM_DECLARE_TABLE)

// FILEDPAS: department asset profiles.
// Shared; owner password; structure version 0; 104 bytes.
#define FILEDPAS_TABLE(T) \
    T(FILEDPAS, DAS, FILEDPAS_Record, FILEDPAS_FIELDS, FILEDPAS_KEYS, VLM_NO_MEMOS, SHARED, PASSWORD, 0)
#define FILEDPAS_FIELDS(F)             \
    F(DNUM,     LONG)       /*    0 */ \
    F(DNAME,    STRING(40)) /*    4 */ \
    F(COUNTWKS, SHORT)      /*   44 */ \
    F(COUNTMTR, SHORT)      /*   46 */ \
    F(COUNTPRT, SHORT)      /*   48 */ \
    F(COUNTMOD, SHORT)      /*   50 */ \
    F(COUNTDEV, SHORT)      /*   52 */ \
    F(USRDATE,  LONG)       /*   54 */ \
    F(USRTIME,  LONG)       /*   58 */ \
    F(USRID,    SHORT)      /*   62 */ \
    F(USRNAME,  STRING(40)) /*   64 */
VLM_RECORD(FILEDPAS_Record, FILEDPAS_FIELDS)
#define FILEDPAS_KEYS(K)                                 \
    K(DAS, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME) \
    K(DAS, DN_KEY,       UNIQUE, NOCASE, NOPRIM,  DNUM)
FILEDPAS_TABLE(VLM_DECLARE_TABLE)

// FILETMCM: administration customer work table.
// Workstation; owner password, encrypted; structure version 1; 337 bytes.
#define FILETMCM_TABLE(T) \
    T(FILETMCM, TMC, FILETMCM_Record, FILETMCM_FIELDS, FILETMCM_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMCM_FIELDS(F)                \
    F(CNUM,     LONG)          /*    0 */ \
    F(CNAME,    STRING(40))    /*    4 */ \
    F(CADDR1,   STRING(20))    /*   44 */ \
    F(CADDR2,   STRING(20))    /*   64 */ \
    F(CCITY,    STRING(20))    /*   84 */ \
    F(CSTATE,   STRING(2))     /*  104 */ \
    F(CZIP,     DECIMAL(5, 0)) /*  106 */ \
    F(CPHONE,   DECIMAL(6, 0)) /*  111 */ \
    F(CFAX,     DECIMAL(6, 0)) /*  117 */ \
    F(CEXTEND,  SHORT)         /*  123 */ \
    F(EMAIL,    STRING(20))    /*  125 */ \
    F(PASSWORD, STRING(10))    /*  145 */ \
    F(CACCTNUM, LONG)          /*  155 */ \
    F(EDATE,    LONG)          /*  159 */ \
    F(ETIME,    LONG)          /*  163 */ \
    F(USRDATE,  LONG)          /*  167 */ \
    F(USRTIME,  LONG)          /*  171 */ \
    F(USRID,    STRING(8))     /*  175 */ \
    F(DNUM,     LONG)          /*  183 */ \
    F(DNAME,    STRING(40))    /*  187 */ \
    F(SWITCH01, STRING(20))    /*  227 */ \
    F(SWITCH02, STRING(20))    /*  247 */ \
    F(SWITCH03, STRING(20))    /*  267 */ \
    F(SWITCH04, STRING(20))    /*  287 */ \
    F(SWITCH05, STRING(20))    /*  307 */ \
    F(CUSGRP01, STRING(1))     /*  327 */ \
    F(CUSGRP02, STRING(1))     /*  328 */ \
    F(CUSGRP03, STRING(1))     /*  329 */ \
    F(CUSGRP04, STRING(1))     /*  330 */ \
    F(CUSGRP05, STRING(1))     /*  331 */ \
    F(CUSGRP06, STRING(1))     /*  332 */ \
    F(CUSGRP07, STRING(1))     /*  333 */ \
    F(CUSGRP08, STRING(1))     /*  334 */ \
    F(CUSGRP09, STRING(1))     /*  335 */ \
    F(CUSGRP10, STRING(1))     /*  336 */
VLM_RECORD(FILETMCM_Record, FILETMCM_FIELDS)
#define FILETMCM_KEYS(K)                                        \
    K(TMC, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)         \
    K(TMC, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DNUM)         \
    K(TMC, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CNAME)        \
    K(TMC, DN_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME, CNAME)
FILETMCM_TABLE(VLM_DECLARE_TABLE)
