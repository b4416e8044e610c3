/*
 * Builds eleven tables from macro lists, each table having a row of properties, a field list, a
 * key list and a record type. Every list takes a macro as its argument, so one text can serve the
 * record, the declaration here and a later definition. Upload messages and hardware statistics
 * live in shared tables; software statistics and the ILND tables live on the workstation. ILNDWKST
 * and ILNDMNTR borrow field lists from network_assets.h, and ILNDUPSW borrows the one of ILNDWKSW,
 * so an edit to a borrowed list changes two tables. A table's lists and record must exist before
 * its row is expanded.
 */
#pragma once
// Discovery upload, statistics and staging tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"
#include "common/dictionary/network_assets.h"

// FILEERHW: hardware upload messages.
// Shared; owner password, encrypted; structure version 1; 318 bytes.
#define FILEERHW_TABLE(T) \
    T(FILEERHW, EHW, FILEERHW_Record, FILEERHW_FIELDS, FILEERHW_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
// The order of the entries is the layout, so a field inserted in the middle moves all that follow
// it. The offsets leave no gap for alignment: NUMBER is a SHORT at 0, so CUSTNAME starts at 2, and
// its 40 bytes put DEPTNAME at 42. The last field, USRID, starts at 310 and takes 8 bytes, which
// gives the 318 in the heading. Offsets are plain comments, so update them and the total by hand
// with the list. Use only the slash-star form inside the list, because a double-slash comment
// would run on through the continued lines and swallow the remaining fields.
#define FILEERHW_FIELDS(F)             \
    F(NUMBER,   SHORT)      /*    0 */ \
    F(CUSTNAME, STRING(40)) /*    2 */ \
    F(DEPTNAME, STRING(30)) /*   42 */ \
    F(MAKE,     STRING(40)) /*   72 */ \
    F(MODEL,    STRING(40)) /*  112 */ \
    F(SERIALID, STRING(30)) /*  152 */ \
    F(TYPE,     STRING(20)) /*  182 */ \
    F(WKSID,    STRING(60)) /*  202 */ \
    F(OTHER,    STRING(40)) /*  262 */ \
    F(USRDATE,  LONG)       /*  302 */ \
    F(USRTIME,  LONG)       /*  306 */ \
    F(USRID,    STRING(8))  /*  310 */
// The record takes the same list as the table row, so the two cannot drift apart. In both message
// tables the keys are DUPS or INDEX, so the same message can be stored more than once and a find
// by key may meet several rows. WK_FILTER is the one entry that compares WKSID with case. The
// statistics tables differ: DB_KEY is UNIQUE there, over DBASE and WKSID in the shared FILEVRHW
// but over DBASE alone in the workstation's IMPTVRSW. Uploads of one DBASE from two workstations
// thus make two rows in FILEVRHW, while IMPTVRSW has room for one row per DBASE.
VLM_RECORD(FILEERHW_Record, FILEERHW_FIELDS)
#define FILEERHW_KEYS(K)                                                       \
    K(EHW, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL)                 \
    K(EHW, TY_KEY,       DUPS,   NOCASE, NOPRIM,  TYPE, MAKE, MODEL, SERIALID) \
    K(EHW, CS_KEY,       DUPS,   NOCASE, NOPRIM,  CUSTNAME)                    \
    K(EHW, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DEPTNAME, CUSTNAME)          \
    K(EHW, DT_KEY,       DUPS,   NOCASE, NOPRIM,  USRDATE, MAKE, MODEL)         \
    K(EHW, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                       \
    /* Found by the purges, on a date range. */                                \
    K(EHW, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  USRDATE)
FILEERHW_TABLE(VLM_DECLARE_TABLE)

// FILEERSW: software upload messages.
// Shared; owner password, encrypted; structure version 1; 288 bytes.
#define FILEERSW_TABLE(T) \
    T(FILEERSW, ESW, FILEERSW_Record, FILEERSW_FIELDS, FILEERSW_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
#define FILEERSW_FIELDS(F)             \
    F(NUMBER,   SHORT)      /*    0 */ \
    F(SWWKNAME, STRING(40)) /*    2 */ \
    F(MAKE,     STRING(40)) /*   42 */ \
    F(SERIALID, STRING(30)) /*   82 */ \
    F(WKSID,    STRING(60)) /*  112 */ \
    F(WKSNAME,  STRING(40)) /*  172 */ \
    F(TYPE,     STRING(20)) /*  212 */ \
    F(OTHER,    STRING(40)) /*  232 */ \
    F(USRDATE,  LONG)       /*  272 */ \
    F(USRTIME,  LONG)       /*  276 */ \
    F(USRID,    STRING(8))  /*  280 */
VLM_RECORD(FILEERSW_Record, FILEERSW_FIELDS)
#define FILEERSW_KEYS(K)                                                            \
    K(ESW, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME, MAKE, WKSNAME)          \
    K(ESW, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, SWWKNAME, WKSNAME)          \
    K(ESW, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSNAME, MAKE, SWWKNAME)          \
    K(ESW, DT_KEY,       DUPS,   NOCASE, NOPRIM,  USRDATE, MAKE, SWWKNAME, WKSNAME) \
    K(ESW, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                            \
    /* Found by the purges, on a date range. */                                     \
    K(ESW, PURGE_IX,     INDEX,  NOCASE, NOPRIM,  USRDATE)
FILEERSW_TABLE(VLM_DECLARE_TABLE)

// FILEVRHW: hardware upload statistics.
// Shared; owner password, encrypted; structure version 1; 122 bytes.
#define FILEVRHW_TABLE(T) \
    T(FILEVRHW, VHW, FILEVRHW_Record, FILEVRHW_FIELDS, FILEVRHW_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
#define FILEVRHW_FIELDS(F)               \
    F(DBASE,   STRING(30))    /*    0 */ \
    F(READ,    DECIMAL(4, 0)) /*   30 */ \
    F(FOUND,   DECIMAL(4, 0)) /*   34 */ \
    F(WRITE,   DECIMAL(4, 0)) /*   38 */ \
    F(REJECT,  DECIMAL(4, 0)) /*   42 */ \
    F(WKSID,   STRING(60))    /*   46 */ \
    F(USRDATE, LONG)          /*  106 */ \
    F(USRTIME, LONG)          /*  110 */ \
    F(USRID,   STRING(8))     /*  114 */
VLM_RECORD(FILEVRHW_Record, FILEVRHW_FIELDS)
#define FILEVRHW_KEYS(K)                                                 \
    K(VHW, DB_KEY,       UNIQUE, NOCASE, NOPRIM,  DBASE, WKSID)          \
    K(VHW, DT_KEY,       DUPS,   NOCASE, NOPRIM,  USRDATE, DBASE, WKSID) \
    K(VHW, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID, DBASE)
FILEVRHW_TABLE(VLM_DECLARE_TABLE)

// IMPTVRSW: software upload statistics.
// Workstation; owner password, encrypted; structure version 1; 122 bytes.
#define IMPTVRSW_TABLE(T) \
    T(IMPTVRSW, IVS, IMPTVRSW_Record, IMPTVRSW_FIELDS, IMPTVRSW_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define IMPTVRSW_FIELDS(F)               \
    F(DBASE,   STRING(30))    /*    0 */ \
    F(READ,    DECIMAL(4, 0)) /*   30 */ \
    F(FOUND,   DECIMAL(4, 0)) /*   34 */ \
    F(WRITE,   DECIMAL(4, 0)) /*   38 */ \
    F(DELETE,  DECIMAL(4, 0)) /*   42 */ \
    F(WKSID,   STRING(60))    /*   46 */ \
    F(USRDATE, LONG)          /*  106 */ \
    F(USRTIME, LONG)          /*  110 */ \
    F(USRID,   STRING(8))     /*  114 */
VLM_RECORD(IMPTVRSW_Record, IMPTVRSW_FIELDS)
#define IMPTVRSW_KEYS(K)                                          \
    K(IVS, DB_KEY,       UNIQUE, NOCASE, NOPRIM,  DBASE)          \
    K(IVS, DT_KEY,       DUPS,   NOCASE, NOPRIM,  USRDATE, DBASE)
IMPTVRSW_TABLE(VLM_DECLARE_TABLE)

// ILNDWKST: discovered workstations.
// Workstation; owner password, encrypted; structure version 2; 1162 bytes.
// Same fields as FILEWKST, so records copy whole between them.
#define ILNDWKST_TABLE(T) \
    T(ILNDWKST, IWS, ILNDWKST_Record, FILEWKST_FIELDS, ILNDWKST_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
using ILNDWKST_Record = FILEWKST_Record;
// Four of these keys are UNIQUE, so a new row must differ from every other row in ASSETID, in
// WKSID, in IPADDRESS and in the pair of SERIALID and MODEL. Two machines with serial 100 and
// models A and B pass ID_KEY, yet the second is still refused if it repeats the first one's
// IPADDRESS. Code that adds or changes a row has to expect a duplicate on any of the four, not
// just on the primary key. WK_KEY is the only PRIMARY key among these tables, and being NOCASE it
// treats PC1 and pc1 as the same workstation. Only NM_KEY lets values repeat.
#define ILNDWKST_KEYS(K)                                           \
    K(IWS, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)         \
    K(IWS, NM_KEY,       DUPS,   NOCASE, NOPRIM,  WKSNAME)         \
    K(IWS, WK_KEY,       UNIQUE, NOCASE, PRIMARY, WKSID)           \
    K(IWS, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL) \
    K(IWS, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)
// The row passes FILEWKST_FIELDS and the record is an alias, so ILNDWKST_Record and
// FILEWKST_Record are one C++ type. Plain assignment copies a whole record, but functions cannot
// be overloaded on the two names, and the compiler will not notice a record meant for the other
// table. A field added to FILEWKST changes this table's layout and its 1162 bytes as well, while
// the structure version, 2, is written in this table's own row and does not follow. The keys above
// name fields of the borrowed list, so renaming or dropping one of those fields there breaks them
// here.
ILNDWKST_TABLE(VLM_DECLARE_TABLE)

// ILNDWKSW: discovered workstation software.
// Workstation; owner password, encrypted; structure version 2; 711 bytes.
#define ILNDWKSW_TABLE(T) \
    T(ILNDWKSW, ISF, ILNDWKSW_Record, ILNDWKSW_FIELDS, ILNDWKSW_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
#define ILNDWKSW_FIELDS(F)             \
    F(SWWKID,   SHORT)      /*    0 */ \
    F(SWWKNAME, STRING(40)) /*    2 */ \
    F(ASSETID,  LONG)       /*   42 */ \
    F(SERIALID, STRING(15)) /*   46 */ \
    F(MKNUM,    SHORT)      /*   61 */ \
    F(MAKE,     STRING(40)) /*   63 */ \
    F(VERSION,  STRING(10)) /*  103 */ \
    F(EXE,      STRING(40)) /*  113 */ \
    F(PATH,     STRING(60)) /*  153 */ \
    F(VERIFY,   STRING(10)) /*  213 */ \
    F(GROUP,    STRING(60)) /*  223 */ \
    F(SYSID,    SHORT)      /*  283 */ \
    F(SYSNAME,  STRING(20)) /*  285 */ \
    F(SRVID,    STRING(20)) /*  305 */ \
    F(SVRNAME,  STRING(20)) /*  325 */ \
    F(WKSID,    STRING(60)) /*  345 */ \
    F(WKSNAME,  STRING(20)) /*  405 */ \
    F(CMPNUM,   SHORT)      /*  425 */ \
    F(CMPNAME,  STRING(40)) /*  427 */ \
    F(DEPTID,   SHORT)      /*  467 */ \
    F(DEPTNAME, STRING(40)) /*  469 */ \
    F(CUSTID,   SHORT)      /*  509 */ \
    F(CUSTNAME, STRING(40)) /*  511 */ \
    F(NETWORK,  STRING(1))  /*  551 */ \
    F(VNUM,     SHORT)      /*  552 */ \
    F(VNAME,    STRING(40)) /*  554 */ \
    F(NETNUM,   BYTE)       /*  594 */ \
    F(NETNAME,  STRING(20)) /*  595 */ \
    F(COST,     REAL)       /*  615 */ \
    F(ISDATE,   LONG)       /*  623 */ \
    F(COMMENTS, STRING(60)) /*  627 */ \
    F(LMDATE,   LONG)       /*  687 */ \
    F(NMDATE,   LONG)       /*  691 */ \
    F(USRDATE,  LONG)       /*  695 */ \
    F(USRTIME,  LONG)       /*  699 */ \
    F(USRID,    STRING(8))  /*  703 */
VLM_RECORD(ILNDWKSW_Record, ILNDWKSW_FIELDS)
#define ILNDWKSW_KEYS(K)                                                        \
    K(ISF, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)                      \
    K(ISF, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME)                     \
    K(ISF, MK_KEY,       UNIQUE, NOCASE, NOPRIM,  MAKE, SWWKNAME, WKSID, GROUP) \
    K(ISF, EXE_KEY,      DUPS,   NOCASE, NOPRIM,  EXE)                          \
    K(ISF, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID, SWWKNAME)              \
    K(ISF, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME, SERIALID)           \
    K(ISF, GP_KEY,       UNIQUE, NOCASE, NOPRIM,  GROUP, SWWKNAME, WKSID)
ILNDWKSW_TABLE(VLM_DECLARE_TABLE)

// ILNDUPSW: discovered software updates.
// Workstation; owner password, encrypted; structure version 2; 711 bytes.
// Same fields as ILNDWKSW, so records copy whole between them.
#define ILNDUPSW_TABLE(T) \
    T(ILNDUPSW, IUS, ILNDUPSW_Record, ILNDWKSW_FIELDS, ILNDUPSW_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
using ILNDUPSW_Record = ILNDWKSW_Record;
// The list repeats the seven keys of ILNDWKSW under the prefix IUS, so keep the two in step if
// code is to walk both tables the same way. GP_KEY is stricter than MK_KEY, because its three
// fields are all part of MK_KEY, which adds MAKE. With GROUP Tools, SWWKNAME Edit and WKSID PC1
// already stored under MAKE A, a row that differs only in MAKE B passes MK_KEY but is refused by
// GP_KEY. Uniqueness holds within one table, so the same software may stand in ILNDWKSW and here
// at once. ID_KEY, on SWWKNAME and SERIALID, lets rows repeat.
#define ILNDUPSW_KEYS(K)                                                        \
    K(IUS, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)                      \
    K(IUS, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME)                     \
    K(IUS, MK_KEY,       UNIQUE, NOCASE, NOPRIM,  MAKE, SWWKNAME, WKSID, GROUP) \
    K(IUS, EXE_KEY,      DUPS,   NOCASE, NOPRIM,  EXE)                          \
    K(IUS, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID, SWWKNAME)              \
    K(IUS, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME, SERIALID)           \
    K(IUS, GP_KEY,       UNIQUE, NOCASE, NOPRIM,  GROUP, SWWKNAME, WKSID)
// Both software tables rest on ILNDWKSW_FIELDS, so a new field there grows both beyond 711 bytes,
// and the version number has to be considered in each of the two rows. Fields may fall on odd
// offsets: SERIALID starts at 46 and takes 15 bytes, so the SHORT MKNUM sits at 61 and MAKE at 63.
// Code that reads the stored bytes directly must therefore not count on alignment. Declaring makes
// the table's name known to other sources; the object itself comes from expanding the same row
// once with VLM_DEFINE_TABLE, as exports.cpp does for its tables.
ILNDUPSW_TABLE(VLM_DECLARE_TABLE)

// ILNDMNTR: discovered monitors.
// Workstation; owner password, encrypted; structure version 2; 860 bytes.
// Same fields as FILEMNTR, so records copy whole between them.
#define ILNDMNTR_TABLE(T) \
    T(ILNDMNTR, IMN, ILNDMNTR_Record, FILEMNTR_FIELDS, ILNDMNTR_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
using ILNDMNTR_Record = FILEMNTR_Record;
// No key here is UNIQUE or PRIMARY, so the table does not refuse a monitor that is already
// present. Code that must not store one twice has to search first, for instance by SERIALID and
// MODEL through ID_KEY, and even then be ready for several matches. The modem and device tables
// are the same in this. The printer table has one UNIQUE key, MD_KEY, on MODEL, MAKE and WKSID: a
// second printer of the same make and model on one workstation is refused there even if its
// SERIALID differs. Reading by WKSID gives all monitors of one workstation.
#define ILNDMNTR_KEYS(K)                                           \
    K(IMN, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)         \
    K(IMN, NM_KEY,       DUPS,   NOCASE, NOPRIM,  MTRNAME)         \
    K(IMN, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)           \
    K(IMN, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SERIALID, MODEL)
// The modem, printer and device tables that follow have their own field lists and cannot be copied
// whole into one another. They agree up to MODEL, which ends at 129; there the modem has BAUD,
// while the other two have SYSID. The printer adds TYPE with 50 bytes and NETPRINT with 1 but
// lacks the 30 bytes of BAUD, hence 979 against 958. The device keeps a TYPE of 40 bytes after
// ISDATE and has no LOCATION, hence 928. Copy field by field by name. The printer's address key is
// called IP_ADDRESS, where the modem and device tables say IP_KEY.
ILNDMNTR_TABLE(VLM_DECLARE_TABLE)

// ILNDMODM: discovered modems.
// Workstation; owner password, encrypted; structure version 2; 958 bytes.
#define ILNDMODM_TABLE(T) \
    T(ILNDMODM, IMO, ILNDMODM_Record, ILNDMODM_FIELDS, ILNDMODM_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
#define ILNDMODM_FIELDS(F)              \
    F(MODID,     SHORT)      /*    0 */ \
    F(MODNAME,   STRING(20)) /*    2 */ \
    F(ASSETID,   LONG)       /*   22 */ \
    F(INASSET,   LONG)       /*   26 */ \
    F(SERIALID,  STRING(15)) /*   30 */ \
    F(MKNUM,     SHORT)      /*   45 */ \
    F(MAKE,      STRING(40)) /*   47 */ \
    F(MDLNUM,    SHORT)      /*   87 */ \
    F(MODEL,     STRING(40)) /*   89 */ \
    F(BAUD,      STRING(30)) /*  129 */ \
    F(SYSID,     SHORT)      /*  159 */ \
    F(SYSNAME,   STRING(20)) /*  161 */ \
    F(IPADDRESS, REAL)       /*  181 */ \
    F(WKSID,     STRING(60)) /*  189 */ \
    F(WKSNAME,   STRING(20)) /*  249 */ \
    F(HUBID,     SHORT)      /*  269 */ \
    F(HUBNAME,   STRING(20)) /*  271 */ \
    F(HUBPORT,   BYTE)       /*  291 */ \
    F(SRVID,     STRING(20)) /*  292 */ \
    F(SVRNAME,   STRING(20)) /*  312 */ \
    F(CMPNUM,    SHORT)      /*  332 */ \
    F(CMPNAME,   STRING(40)) /*  334 */ \
    F(DEPTID,    SHORT)      /*  374 */ \
    F(DEPTNAME,  STRING(40)) /*  376 */ \
    F(CUSTID,    SHORT)      /*  416 */ \
    F(CUSTNAME,  STRING(40)) /*  418 */ \
    F(NETWORK,   STRING(1))  /*  458 */ \
    F(VNUM,      SHORT)      /*  459 */ \
    F(VNAME,     STRING(40)) /*  461 */ \
    F(NETNUM,    BYTE)       /*  501 */ \
    F(NETNAME,   STRING(20)) /*  502 */ \
    F(COST,      REAL)       /*  522 */ \
    F(ISDATE,    LONG)       /*  530 */ \
    F(LOCATION,  STRING(40)) /*  534 */ \
    F(COMMENTS,  STRING(60)) /*  574 */ \
    F(LMDATE,    LONG)       /*  634 */ \
    F(NMDATE,    LONG)       /*  638 */ \
    F(USERDEF1,  STRING(60)) /*  642 */ \
    F(USERDEF2,  STRING(60)) /*  702 */ \
    F(USERDEF3,  STRING(60)) /*  762 */ \
    F(USERDEF4,  STRING(60)) /*  822 */ \
    F(USERDEF5,  STRING(60)) /*  882 */ \
    F(USRDATE,   LONG)       /*  942 */ \
    F(USRTIME,   LONG)       /*  946 */ \
    F(USRID,     STRING(8))  /*  950 */
VLM_RECORD(ILNDMODM_Record, ILNDMODM_FIELDS)
#define ILNDMODM_KEYS(K)                                           \
    K(IMO, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)         \
    K(IMO, IP_KEY,       DUPS,   NOCASE, NOPRIM,  IPADDRESS)       \
    K(IMO, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SERIALID, MODEL) \
    K(IMO, NM_KEY,       DUPS,   NOCASE, NOPRIM,  MODNAME)         \
    K(IMO, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)
ILNDMODM_TABLE(VLM_DECLARE_TABLE)

// ILNDPRTR: discovered printers.
// Workstation; owner password, encrypted; structure version 2; 979 bytes.
#define ILNDPRTR_TABLE(T) \
    T(ILNDPRTR, IPT, ILNDPRTR_Record, ILNDPRTR_FIELDS, ILNDPRTR_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
#define ILNDPRTR_FIELDS(F)              \
    F(PRTID,     SHORT)      /*    0 */ \
    F(PRTNAME,   STRING(20)) /*    2 */ \
    F(ASSETID,   LONG)       /*   22 */ \
    F(INASSET,   LONG)       /*   26 */ \
    F(SERIALID,  STRING(15)) /*   30 */ \
    F(MKNUM,     SHORT)      /*   45 */ \
    F(MAKE,      STRING(40)) /*   47 */ \
    F(MDLNUM,    SHORT)      /*   87 */ \
    F(MODEL,     STRING(40)) /*   89 */ \
    F(SYSID,     SHORT)      /*  129 */ \
    F(SYSNAME,   STRING(20)) /*  131 */ \
    F(IPADDRESS, REAL)       /*  151 */ \
    F(TYPE,      STRING(50)) /*  159 */ \
    F(WKSID,     STRING(60)) /*  209 */ \
    F(WKSNAME,   STRING(20)) /*  269 */ \
    F(HUBID,     SHORT)      /*  289 */ \
    F(HUBNAME,   STRING(20)) /*  291 */ \
    F(HUBPORT,   BYTE)       /*  311 */ \
    F(SRVID,     STRING(20)) /*  312 */ \
    F(SVRNAME,   STRING(20)) /*  332 */ \
    F(CMPNUM,    SHORT)      /*  352 */ \
    F(CMPNAME,   STRING(40)) /*  354 */ \
    F(DEPTID,    SHORT)      /*  394 */ \
    F(DEPTNAME,  STRING(40)) /*  396 */ \
    F(CUSTID,    SHORT)      /*  436 */ \
    F(CUSTNAME,  STRING(40)) /*  438 */ \
    F(NETWORK,   STRING(1))  /*  478 */ \
    F(NETPRINT,  STRING(1))  /*  479 */ \
    F(VNUM,      SHORT)      /*  480 */ \
    F(VNAME,     STRING(40)) /*  482 */ \
    F(NETNUM,    BYTE)       /*  522 */ \
    F(NETNAME,   STRING(20)) /*  523 */ \
    F(COST,      REAL)       /*  543 */ \
    F(ISDATE,    LONG)       /*  551 */ \
    F(LOCATION,  STRING(40)) /*  555 */ \
    F(COMMENTS,  STRING(60)) /*  595 */ \
    F(LMDATE,    LONG)       /*  655 */ \
    F(NMDATE,    LONG)       /*  659 */ \
    F(USERDEF1,  STRING(60)) /*  663 */ \
    F(USERDEF2,  STRING(60)) /*  723 */ \
    F(USERDEF3,  STRING(60)) /*  783 */ \
    F(USERDEF4,  STRING(60)) /*  843 */ \
    F(USERDEF5,  STRING(60)) /*  903 */ \
    F(USRDATE,   LONG)       /*  963 */ \
    F(USRTIME,   LONG)       /*  967 */ \
    F(USRID,     STRING(8))  /*  971 */
VLM_RECORD(ILNDPRTR_Record, ILNDPRTR_FIELDS)
#define ILNDPRTR_KEYS(K)                                              \
    K(IPT, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)            \
    K(IPT, NM_KEY,       DUPS,   NOCASE, NOPRIM,  PRTNAME)            \
    K(IPT, MD_KEY,       UNIQUE, NOCASE, NOPRIM,  MODEL, MAKE, WKSID) \
    K(IPT, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)              \
    K(IPT, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SERIALID, MODEL)    \
    K(IPT, IP_ADDRESS,   DUPS,   NOCASE, NOPRIM,  IPADDRESS)
ILNDPRTR_TABLE(VLM_DECLARE_TABLE)

// ILNDDEVC: discovered devices.
// Workstation; owner password, encrypted; structure version 2; 928 bytes.
#define ILNDDEVC_TABLE(T) \
    T(ILNDDEVC, IDV, ILNDDEVC_Record, ILNDDEVC_FIELDS, ILNDDEVC_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
#define ILNDDEVC_FIELDS(F)              \
    F(DEVID,     SHORT)      /*    0 */ \
    F(DEVNAME,   STRING(20)) /*    2 */ \
    F(ASSETID,   LONG)       /*   22 */ \
    F(INASSET,   LONG)       /*   26 */ \
    F(SERIALID,  STRING(15)) /*   30 */ \
    F(MKNUM,     SHORT)      /*   45 */ \
    F(MAKE,      STRING(40)) /*   47 */ \
    F(MDLNUM,    SHORT)      /*   87 */ \
    F(MODEL,     STRING(40)) /*   89 */ \
    F(SYSID,     SHORT)      /*  129 */ \
    F(SYSNAME,   STRING(20)) /*  131 */ \
    F(IPADDRESS, REAL)       /*  151 */ \
    F(WKSID,     STRING(60)) /*  159 */ \
    F(WKSNAME,   STRING(20)) /*  219 */ \
    F(HUBID,     SHORT)      /*  239 */ \
    F(HUBNAME,   STRING(20)) /*  241 */ \
    F(HUBPORT,   BYTE)       /*  261 */ \
    F(SRVID,     STRING(20)) /*  262 */ \
    F(SVRNAME,   STRING(20)) /*  282 */ \
    F(CMPNUM,    SHORT)      /*  302 */ \
    F(CMPNAME,   STRING(40)) /*  304 */ \
    F(DEPTID,    SHORT)      /*  344 */ \
    F(DEPTNAME,  STRING(40)) /*  346 */ \
    F(CUSTID,    SHORT)      /*  386 */ \
    F(CUSTNAME,  STRING(40)) /*  388 */ \
    F(NETWORK,   STRING(1))  /*  428 */ \
    F(VNUM,      SHORT)      /*  429 */ \
    F(VNAME,     STRING(40)) /*  431 */ \
    F(NETNUM,    BYTE)       /*  471 */ \
    F(NETNAME,   STRING(20)) /*  472 */ \
    F(COST,      REAL)       /*  492 */ \
    F(ISDATE,    LONG)       /*  500 */ \
    F(TYPE,      STRING(40)) /*  504 */ \
    F(COMMENTS,  STRING(60)) /*  544 */ \
    F(LMDATE,    LONG)       /*  604 */ \
    F(NMDATE,    LONG)       /*  608 */ \
    F(USERDEF1,  STRING(60)) /*  612 */ \
    F(USERDEF2,  STRING(60)) /*  672 */ \
    F(USERDEF3,  STRING(60)) /*  732 */ \
    F(USERDEF4,  STRING(60)) /*  792 */ \
    F(USERDEF5,  STRING(60)) /*  852 */ \
    F(USRDATE,   LONG)       /*  912 */ \
    F(USRTIME,   LONG)       /*  916 */ \
    F(USRID,     STRING(8))  /*  920 */
VLM_RECORD(ILNDDEVC_Record, ILNDDEVC_FIELDS)
#define ILNDDEVC_KEYS(K)                                           \
    K(IDV, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)         \
    K(IDV, NM_KEY,       DUPS,   NOCASE, NOPRIM,  DEVNAME)         \
    K(IDV, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)           \
    K(IDV, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SERIALID, MODEL) \
    K(IDV, IP_KEY,       DUPS,   NOCASE, NOPRIM,  IPADDRESS)       \
    K(IDV, TY_KEY,       DUPS,   NOCASE, NOPRIM,  TYPE)
ILNDDEVC_TABLE(VLM_DECLARE_TABLE)
