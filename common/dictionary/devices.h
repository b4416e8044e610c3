/*
 * Lays out five tables for printers, modems, other devices, workstation software and network
 * software as macro lists, declared here by VLM_DECLARE_TABLE and to be defined in one source file
 * by VLM_DEFINE_TABLE. Rows hold a number beside a copy of its name, such as SYSID with SYSNAME,
 * so a rename has to reach the rows that carry the copy. The tables look alike but differ in
 * rules: FILEPRTR and FILEMODM take one row per ASSETID, FILEDEVC and FILESWWK several. FILESWNT
 * has no WKSID, DEPTID or CUSTID, so its rows cannot be found by workstation, department or
 * customer.
 */
#pragma once
// Printer, modem, device and software asset tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILEPRTR: printers.
// Shared; no protection; structure version 5; 939 bytes.
#define FILEPRTR_TABLE(T) \
    T(FILEPRTR, PRT, FILEPRTR_Record, FILEPRTR_FIELDS, FILEPRTR_KEYS, VLM_NO_MEMOS, SHARED, NONE, 5)
// MODEL ends at byte 129 in printers, modems and other devices, and there the layouts part: SYSID
// follows at 129 in FILEPRTR and FILEDEVC, but at 159 in FILEMODM, after the 30 bytes of BAUD.
// Fields that share a name can differ in width: TYPE is 50 bytes here and 40 in FILEDEVC, so
// copy_by_name clips it on the way there. Numbers may sit at odd offsets, such as IPADDRESS at
// 151, so reach them through the record's members, not a cast pointer. Comments inside the list
// must be block comments, because the closing backslash would stretch a line comment over the next
// field.
#define FILEPRTR_FIELDS(F)              \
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
    F(CMPNUM,    SHORT)      /*  312 */ \
    F(CMPNAME,   STRING(40)) /*  314 */ \
    F(DEPTID,    SHORT)      /*  354 */ \
    F(DEPTNAME,  STRING(40)) /*  356 */ \
    F(CUSTID,    SHORT)      /*  396 */ \
    F(CUSTNAME,  STRING(40)) /*  398 */ \
    F(NETWORK,   STRING(1))  /*  438 */ \
    F(NETPRINT,  STRING(1))  /*  439 */ \
    F(VNUM,      SHORT)      /*  440 */ \
    F(VNAME,     STRING(40)) /*  442 */ \
    F(NETNUM,    BYTE)       /*  482 */ \
    F(NETNAME,   STRING(20)) /*  483 */ \
    F(COST,      REAL)       /*  503 */ \
    F(ISDATE,    LONG)       /*  511 */ \
    F(LOCATION,  STRING(40)) /*  515 */ \
    F(COMMENTS,  STRING(60)) /*  555 */ \
    F(LMDATE,    LONG)       /*  615 */ \
    F(NMDATE,    LONG)       /*  619 */ \
    F(USERDEF1,  STRING(60)) /*  623 */ \
    F(USERDEF2,  STRING(60)) /*  683 */ \
    F(USERDEF3,  STRING(60)) /*  743 */ \
    F(USERDEF4,  STRING(60)) /*  803 */ \
    F(USERDEF5,  STRING(60)) /*  863 */ \
    F(USRDATE,   LONG)       /*  923 */ \
    F(USRTIME,   LONG)       /*  927 */ \
    F(USRID,     STRING(8))  /*  931 */
// Keys are numbered by their place in the list below, AS_KEY 0 to SYSID_IX 13, so one inserted in
// the middle renumbers those after it. UNIQUE applies to the components together: ID_KEY accepts a
// SERIALID twice if MODEL differs, while NM_KEY accepts a PRTNAME once, whatever its case. INDEX
// entries are declared internal and not unique, so they put no limit on the rows. WK_KEY and
// WK_FILTER both run on WKSID, but the first ignores case and the second does not, so neither
// replaces the other. The IPADDRESS key is PRT_IP_ADDRESS here, but MOD_IP_KEY and DEV_IP_KEY for
// the other two.
VLM_RECORD(FILEPRTR_Record, FILEPRTR_FIELDS)
#define FILEPRTR_KEYS(K)                                                \
    K(PRT, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(PRT, NM_KEY,       UNIQUE, NOCASE, PRIMARY, PRTNAME)              \
    K(PRT, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)                \
    K(PRT, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(PRT, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, PRTNAME) \
    K(PRT, IP_ADDRESS,   UNIQUE, NOCASE, NOPRIM,  IPADDRESS)            \
    K(PRT, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, PRTNAME)     \
    K(PRT, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, PRTNAME)      \
    /* Found by the department and customer cascades. */                \
    K(PRT, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)               \
    K(PRT, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CUSTNAME)             \
    K(PRT, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                \
    K(PRT, DP_FILTER,    INDEX,  CASE,   NOPRIM,  DEPTID)               \
    K(PRT, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTID)               \
    /* Found by the system cascades. */                                 \
    K(PRT, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)
FILEPRTR_TABLE(VLM_DECLARE_TABLE)

// FILEMODM: modems.
// Shared; no protection; structure version 2; 918 bytes.
#define FILEMODM_TABLE(T) \
    T(FILEMODM, MOD, FILEMODM_Record, FILEMODM_FIELDS, FILEMODM_KEYS, VLM_NO_MEMOS, SHARED, NONE, 2)
#define FILEMODM_FIELDS(F)              \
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
    F(CMPNUM,    SHORT)      /*  292 */ \
    F(CMPNAME,   STRING(40)) /*  294 */ \
    F(DEPTID,    SHORT)      /*  334 */ \
    F(DEPTNAME,  STRING(40)) /*  336 */ \
    F(CUSTID,    SHORT)      /*  376 */ \
    F(CUSTNAME,  STRING(40)) /*  378 */ \
    F(NETWORK,   STRING(1))  /*  418 */ \
    F(VNUM,      SHORT)      /*  419 */ \
    F(VNAME,     STRING(40)) /*  421 */ \
    F(NETNUM,    BYTE)       /*  461 */ \
    F(NETNAME,   STRING(20)) /*  462 */ \
    F(COST,      REAL)       /*  482 */ \
    F(ISDATE,    LONG)       /*  490 */ \
    F(LOCATION,  STRING(40)) /*  494 */ \
    F(COMMENTS,  STRING(60)) /*  534 */ \
    F(LMDATE,    LONG)       /*  594 */ \
    F(NMDATE,    LONG)       /*  598 */ \
    F(USERDEF1,  STRING(60)) /*  602 */ \
    F(USERDEF2,  STRING(60)) /*  662 */ \
    F(USERDEF3,  STRING(60)) /*  722 */ \
    F(USERDEF4,  STRING(60)) /*  782 */ \
    F(USERDEF5,  STRING(60)) /*  842 */ \
    F(USRDATE,   LONG)       /*  902 */ \
    F(USRTIME,   LONG)       /*  906 */ \
    F(USRID,     STRING(8))  /*  910 */
VLM_RECORD(FILEMODM_Record, FILEMODM_FIELDS)
#define FILEMODM_KEYS(K)                                                \
    K(MOD, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(MOD, NM_KEY,       UNIQUE, NOCASE, PRIMARY, MODNAME)              \
    K(MOD, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)                \
    K(MOD, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(MOD, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, MODNAME) \
    K(MOD, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)            \
    K(MOD, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, MODNAME)     \
    K(MOD, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, MODNAME)      \
    /* Found by the department and customer cascades. */                \
    K(MOD, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)               \
    K(MOD, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CUSTNAME)             \
    K(MOD, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                \
    K(MOD, DP_FILTER,    INDEX,  CASE,   NOPRIM,  DEPTID)               \
    K(MOD, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTID)               \
    /* Found by the system cascades. */                                 \
    K(MOD, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)
FILEMODM_TABLE(VLM_DECLARE_TABLE)

// FILEDEVC: other devices.
// Shared; no protection; structure version 5; 888 bytes.
#define FILEDEVC_TABLE(T) \
    T(FILEDEVC, DEV, FILEDEVC_Record, FILEDEVC_FIELDS, FILEDEVC_KEYS, VLM_NO_MEMOS, SHARED, NONE, 5)
#define FILEDEVC_FIELDS(F)              \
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
    F(CMPNUM,    SHORT)      /*  262 */ \
    F(CMPNAME,   STRING(40)) /*  264 */ \
    F(DEPTID,    SHORT)      /*  304 */ \
    F(DEPTNAME,  STRING(40)) /*  306 */ \
    F(CUSTID,    SHORT)      /*  346 */ \
    F(CUSTNAME,  STRING(40)) /*  348 */ \
    F(NETWORK,   STRING(1))  /*  388 */ \
    F(VNUM,      SHORT)      /*  389 */ \
    F(VNAME,     STRING(40)) /*  391 */ \
    F(NETNUM,    BYTE)       /*  431 */ \
    F(NETNAME,   STRING(20)) /*  432 */ \
    F(COST,      REAL)       /*  452 */ \
    F(ISDATE,    LONG)       /*  460 */ \
    F(TYPE,      STRING(40)) /*  464 */ \
    F(COMMENTS,  STRING(60)) /*  504 */ \
    F(LMDATE,    LONG)       /*  564 */ \
    F(NMDATE,    LONG)       /*  568 */ \
    F(USERDEF1,  STRING(60)) /*  572 */ \
    F(USERDEF2,  STRING(60)) /*  632 */ \
    F(USERDEF3,  STRING(60)) /*  692 */ \
    F(USERDEF4,  STRING(60)) /*  752 */ \
    F(USERDEF5,  STRING(60)) /*  812 */ \
    F(USRDATE,   LONG)       /*  872 */ \
    F(USRTIME,   LONG)       /*  876 */ \
    F(USRID,     STRING(8))  /*  880 */
VLM_RECORD(FILEDEVC_Record, FILEDEVC_FIELDS)
#define FILEDEVC_KEYS(K)                                                \
    K(DEV, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)              \
    K(DEV, NM_KEY,       DUPS,   NOCASE, NOPRIM,  DEVNAME)              \
    K(DEV, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)                \
    K(DEV, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(DEV, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, DEVNAME) \
    K(DEV, IP_KEY,       DUPS,   NOCASE, NOPRIM,  IPADDRESS)            \
    K(DEV, TY_KEY,       DUPS,   NOCASE, NOPRIM,  TYPE)                 \
    K(DEV, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, DEVNAME)     \
    K(DEV, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, DEVNAME)      \
    /* Found by the department and customer cascades. */                \
    K(DEV, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)               \
    K(DEV, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CUSTNAME)             \
    K(DEV, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                \
    K(DEV, DP_FILTER,    INDEX,  CASE,   NOPRIM,  DEPTID)               \
    K(DEV, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTID)               \
    /* Found by the system cascades. */                                 \
    K(DEV, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)
FILEDEVC_TABLE(VLM_DECLARE_TABLE)

// FILESWWK: workstation software.
// Shared; no protection; structure version 6; 691 bytes.
#define FILESWWK_TABLE(T) \
    T(FILESWWK, SWK, FILESWWK_Record, FILESWWK_FIELDS, FILESWWK_KEYS, VLM_NO_MEMOS, SHARED, NONE, 6)
#define FILESWWK_FIELDS(F)             \
    F(SWWKID,   SHORT)      /*    0 */ \
    F(SWWKNAME, STRING(40)) /*    2 */ \
    F(ASSETID,  LONG)       /*   42 */ \
    F(SERIALID, STRING(15)) /*   46 */ \
    F(MKNUM,    SHORT)      /*   61 */ \
    F(MAKE,     STRING(40)) /*   63 */ \
    F(VERSION,  STRING(10)) /*  103 */ \
    F(EXE,      STRING(20)) /*  113 */ \
    F(PATH,     STRING(60)) /*  133 */ \
    F(VERIFY,   STRING(10)) /*  193 */ \
    F(GROUP,    STRING(60)) /*  203 */ \
    F(SYSID,    SHORT)      /*  263 */ \
    F(SYSNAME,  STRING(20)) /*  265 */ \
    F(SRVID,    STRING(20)) /*  285 */ \
    F(SVRNAME,  STRING(20)) /*  305 */ \
    F(WKSID,    STRING(60)) /*  325 */ \
    F(WKSNAME,  STRING(20)) /*  385 */ \
    F(CMPNUM,   SHORT)      /*  405 */ \
    F(CMPNAME,  STRING(40)) /*  407 */ \
    F(DEPTID,   SHORT)      /*  447 */ \
    F(DEPTNAME, STRING(40)) /*  449 */ \
    F(CUSTID,   SHORT)      /*  489 */ \
    F(CUSTNAME, STRING(40)) /*  491 */ \
    F(NETWORK,  STRING(1))  /*  531 */ \
    F(VNUM,     SHORT)      /*  532 */ \
    F(VNAME,    STRING(40)) /*  534 */ \
    F(NETNUM,   BYTE)       /*  574 */ \
    F(NETNAME,  STRING(20)) /*  575 */ \
    F(COST,     REAL)       /*  595 */ \
    F(ISDATE,   LONG)       /*  603 */ \
    F(COMMENTS, STRING(60)) /*  607 */ \
    F(LMDATE,   LONG)       /*  667 */ \
    F(NMDATE,   LONG)       /*  671 */ \
    F(USRDATE,  LONG)       /*  675 */ \
    F(USRTIME,  LONG)       /*  679 */ \
    F(USRID,    STRING(8))  /*  683 */
VLM_RECORD(FILESWWK_Record, FILESWWK_FIELDS)
#define FILESWWK_KEYS(K)                                                       \
    K(SWK, AS_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)                     \
    K(SWK, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME)                    \
    K(SWK, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, SWWKNAME)              \
    K(SWK, EXE_KEY,      DUPS,   NOCASE, NOPRIM,  EXE)                         \
    K(SWK, WK_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME, WKSID)             \
    K(SWK, ID_KEY,       DUPS,   NOCASE, NOPRIM,  SWWKNAME, SERIALID)          \
    K(SWK, GP_KEY,       DUPS,   NOCASE, NOPRIM,  GROUP, SWWKNAME, WKSID)      \
    K(SWK, CM_KEY,       DUPS,   NOCASE, NOPRIM,  CMPNAME, SWWKNAME, SERIALID) \
    /* Found by the department and customer cascades. */                       \
    K(SWK, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)                       \
    K(SWK, WN_FILTER,    INDEX,  CASE,   NOPRIM,  WKSNAME)
FILESWWK_TABLE(VLM_DECLARE_TABLE)

// FILESWNT: network software.
// Shared; no protection; structure version 5; 363 bytes.
#define FILESWNT_TABLE(T) \
    T(FILESWNT, SNT, FILESWNT_Record, FILESWNT_FIELDS, FILESWNT_KEYS, VLM_NO_MEMOS, SHARED, NONE, 5)
#define FILESWNT_FIELDS(F)             \
    F(SWNTID,   SHORT)      /*    0 */ \
    F(SWNTNAME, STRING(40)) /*    2 */ \
    F(ASSETID,  LONG)       /*   42 */ \
    F(SERIALID, STRING(15)) /*   46 */ \
    F(MKNUM,    SHORT)      /*   61 */ \
    F(MAKE,     STRING(20)) /*   63 */ \
    F(VERSION,  STRING(10)) /*   83 */ \
    F(MAXUSERS, SHORT)      /*   93 */ \
    F(CRTUSERS, SHORT)      /*   95 */ \
    F(AVLUSERS, SHORT)      /*   97 */ \
    F(SYSID,    SHORT)      /*   99 */ \
    F(SYSNAME,  STRING(20)) /*  101 */ \
    F(SRVID,    STRING(20)) /*  121 */ \
    F(SVRNAME,  STRING(20)) /*  141 */ \
    F(NETWORK,  STRING(1))  /*  161 */ \
    F(VNUM,     SHORT)      /*  162 */ \
    F(VNAME,    STRING(40)) /*  164 */ \
    F(NETNUM,   BYTE)       /*  204 */ \
    F(NETNAME,  STRING(20)) /*  205 */ \
    F(COST,     REAL)       /*  225 */ \
    F(ISDATE,   LONG)       /*  233 */ \
    F(COMMENTS, STRING(60)) /*  237 */ \
    F(LMDATE,   LONG)       /*  297 */ \
    F(NMDATE,   LONG)       /*  301 */ \
    F(CMPNUM,   SHORT)      /*  305 */ \
    F(CMPNAME,  STRING(40)) /*  307 */ \
    F(USRDATE,  LONG)       /*  347 */ \
    F(USRTIME,  LONG)       /*  351 */ \
    F(USRID,    STRING(8))  /*  355 */
VLM_RECORD(FILESWNT_Record, FILESWNT_FIELDS)
#define FILESWNT_KEYS(K)                                                       \
    K(SNT, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)                     \
    K(SNT, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SWNTNAME, SERIALID)          \
    K(SNT, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SWNTNAME)                    \
    K(SNT, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSID)                       \
    K(SNT, CM_KEY,       DUPS,   NOCASE, NOPRIM,  CMPNAME, SWNTNAME, SERIALID)
FILESWNT_TABLE(VLM_DECLARE_TABLE)
