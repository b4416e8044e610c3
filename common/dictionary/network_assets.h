/*
 * Describes four shared, unprotected tables of network equipment as macro lists, so that one list
 * can serve several expansions. A table macro passes its name, record prefix, record type, field
 * list, key list, memo list, sharing, protection and structure version to whichever macro it is
 * given. VLM_RECORD first makes the record type from the field list; the table macro then runs
 * with VLM_DECLARE_TABLE. Each record keeps names beside numbers, such as SYSNAME beside SYSID, so
 * a renamed system, department or company has copies here to bring up to date. The prefix in a key
 * entry tells keys apart, since names such as AS_KEY recur in all four tables.
 */
#pragma once
// Server, hub, workstation and monitor tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILESRVR: network servers.
// Shared; no protection; structure version 3; 827 bytes.
#define FILESRVR_TABLE(T) \
    T(FILESRVR, SVR, FILESRVR_Record, FILESRVR_FIELDS, FILESRVR_KEYS, VLM_NO_MEMOS, SHARED, NONE, 3)
// The offsets follow from packed widths: SHORT takes 2 bytes, LONG 4, REAL 8, BYTE 1, STRING(n) n,
// and DECIMAL(4, 2) 4, as STORAGE at 176 and MEMORY at 180 show. Nothing is padded: SERIALID
// starts at 52 and is 15 long, so ASSETID starts at the odd offset 67. The last field closes the
// sum, 819 + 8 = 827 bytes. A field inserted or widened moves every later one, and the offset
// comments have to be worked out again by hand. FILEPSVR in registries.h expands this same list,
// so a change here alters the layout of both tables.
#define FILESRVR_FIELDS(F)                 \
    F(SVRID,     SHORT)         /*    0 */ \
    F(SVRNAME,   STRING(20))    /*    2 */ \
    F(SYSID,     SHORT)         /*   22 */ \
    F(SYSNAME,   STRING(20))    /*   24 */ \
    F(IPADDRESS, REAL)          /*   44 */ \
    F(SERIALID,  STRING(15))    /*   52 */ \
    F(ASSETID,   LONG)          /*   67 */ \
    F(INASSET,   LONG)          /*   71 */ \
    F(MKNUM,     SHORT)         /*   75 */ \
    F(MAKE,      STRING(40))    /*   77 */ \
    F(MDLNUM,    SHORT)         /*  117 */ \
    F(MODEL,     STRING(40))    /*  119 */ \
    F(CPU,       STRING(15))    /*  159 */ \
    F(CLOCK,     SHORT)         /*  174 */ \
    F(STORAGE,   DECIMAL(4, 2)) /*  176 */ \
    F(MEMORY,    SHORT)         /*  180 */ \
    F(STUSAGE,   DECIMAL(4, 2)) /*  182 */ \
    F(STAVAIL,   DECIMAL(4, 2)) /*  186 */ \
    F(CMPNUM,    SHORT)         /*  190 */ \
    F(CMPNAME,   STRING(40))    /*  192 */ \
    F(DEPTID,    SHORT)         /*  232 */ \
    F(DEPTNAME,  STRING(40))    /*  234 */ \
    F(VNUM,      SHORT)         /*  274 */ \
    F(VNAME,     STRING(40))    /*  276 */ \
    F(OSNAME,    STRING(20))    /*  316 */ \
    F(OSVER,     STRING(10))    /*  336 */ \
    F(OSUPDATE,  LONG)          /*  346 */ \
    F(BKDATE,    LONG)          /*  350 */ \
    F(BKTYPE,    BYTE)          /*  354 */ \
    F(BKDESC,    STRING(15))    /*  355 */ \
    F(NETNUM,    BYTE)          /*  370 */ \
    F(NETNAME,   STRING(20))    /*  371 */ \
    F(COST,      REAL)          /*  391 */ \
    F(ISDATE,    LONG)          /*  399 */ \
    F(LOCATION,  STRING(40))    /*  403 */ \
    F(COMMENTS,  STRING(60))    /*  443 */ \
    F(LMDATE,    LONG)          /*  503 */ \
    F(NMDATE,    LONG)          /*  507 */ \
    F(USERDEF1,  STRING(60))    /*  511 */ \
    F(USERDEF2,  STRING(60))    /*  571 */ \
    F(USERDEF3,  STRING(60))    /*  631 */ \
    F(USERDEF4,  STRING(60))    /*  691 */ \
    F(USERDEF5,  STRING(60))    /*  751 */ \
    F(USRDATE,   LONG)          /*  811 */ \
    F(USRTIME,   LONG)          /*  815 */ \
    F(USRID,     STRING(8))     /*  819 */
// The record type has to exist before FILESRVR_TABLE is expanded below, since that expansion names
// it; FILESRVR_KEYS may come after it, because a macro only has to be defined by the time it is
// expanded. registries.h uses this same type as FILEPSVR_Record. In the keys that follow, the
// order of the fields matters: MK_KEY runs by MAKE, then MODEL, then SVRNAME, so servers of one
// make and model come in name order. CM_KEY and CN_KEY end in SVRNAME, which lets one company have
// many servers while each pair of company and server name stays unique.
VLM_RECORD(FILESRVR_Record, FILESRVR_FIELDS)
#define FILESRVR_KEYS(K)                                                \
    K(SVR, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(SVR, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)            \
    K(SVR, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(SVR, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, SVRNAME) \
    K(SVR, NM_KEY,       UNIQUE, NOCASE, PRIMARY, SVRNAME)              \
    K(SVR, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSID)                \
    K(SVR, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, SVRNAME)     \
    K(SVR, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, SVRNAME)
FILESRVR_TABLE(VLM_DECLARE_TABLE)

// FILEHUBS: network hubs.
// Shared; no protection; structure version 1; 765 bytes.
#define FILEHUBS_TABLE(T) \
    T(FILEHUBS, HUB, FILEHUBS_Record, FILEHUBS_FIELDS, FILEHUBS_KEYS, VLM_NO_MEMOS, SHARED, NONE, 1)
#define FILEHUBS_FIELDS(F)              \
    F(HUBID,     SHORT)      /*    0 */ \
    F(HUBNAME,   STRING(20)) /*    2 */ \
    F(HUBCAP,    BYTE)       /*   22 */ \
    F(SERIALID,  STRING(15)) /*   23 */ \
    F(ASSETID,   LONG)       /*   38 */ \
    F(INASSET,   LONG)       /*   42 */ \
    F(MKNUM,     SHORT)      /*   46 */ \
    F(MAKE,      STRING(40)) /*   48 */ \
    F(MDLNUM,    SHORT)      /*   88 */ \
    F(MODEL,     STRING(40)) /*   90 */ \
    F(SYSID,     SHORT)      /*  130 */ \
    F(SYSNAME,   STRING(20)) /*  132 */ \
    F(IPADDRESS, REAL)       /*  152 */ \
    F(SVRID,     SHORT)      /*  160 */ \
    F(SVRNAME,   STRING(20)) /*  162 */ \
    F(CMPNUM,    SHORT)      /*  182 */ \
    F(CMPNAME,   STRING(40)) /*  184 */ \
    F(DEPTID,    SHORT)      /*  224 */ \
    F(DEPTNAME,  STRING(40)) /*  226 */ \
    F(VNUM,      SHORT)      /*  266 */ \
    F(VNAME,     STRING(40)) /*  268 */ \
    F(NETNUM,    BYTE)       /*  308 */ \
    F(NETNAME,   STRING(20)) /*  309 */ \
    F(COST,      REAL)       /*  329 */ \
    F(ISDATE,    LONG)       /*  337 */ \
    F(LOCATION,  STRING(40)) /*  341 */ \
    F(COMMENTS,  STRING(60)) /*  381 */ \
    F(LMDATE,    LONG)       /*  441 */ \
    F(NMDATE,    LONG)       /*  445 */ \
    F(USERDEF1,  STRING(60)) /*  449 */ \
    F(USERDEF2,  STRING(60)) /*  509 */ \
    F(USERDEF3,  STRING(60)) /*  569 */ \
    F(USERDEF4,  STRING(60)) /*  629 */ \
    F(USERDEF5,  STRING(60)) /*  689 */ \
    F(USRDATE,   LONG)       /*  749 */ \
    F(USRTIME,   LONG)       /*  753 */ \
    F(USRID,     STRING(8))  /*  757 */
VLM_RECORD(FILEHUBS_Record, FILEHUBS_FIELDS)
#define FILEHUBS_KEYS(K)                                                \
    K(HUB, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(HUB, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)            \
    K(HUB, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(HUB, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, HUBNAME) \
    K(HUB, NM_KEY,       UNIQUE, NOCASE, PRIMARY, HUBNAME)              \
    K(HUB, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSID)                \
    K(HUB, CM_KEY,       DUPS,   NOCASE, NOPRIM,  CMPNAME, HUBNAME)     \
    K(HUB, CN_KEY,       DUPS,   NOCASE, NOPRIM,  CMPNUM, HUBNAME)
FILEHUBS_TABLE(VLM_DECLARE_TABLE)

// FILEWKST: workstations.
// Shared; no protection; structure version 2; 1162 bytes.
#define FILEWKST_TABLE(T) \
    T(FILEWKST, WKS, FILEWKST_Record, FILEWKST_FIELDS, FILEWKST_KEYS, VLM_NO_MEMOS, SHARED, NONE, 2)
#define FILEWKST_FIELDS(F)                   \
    F(WKSID,       STRING(60))    /*    0 */ \
    F(WKSNAME,     STRING(20))    /*   60 */ \
    F(SYSID,       SHORT)         /*   80 */ \
    F(SYSNAME,     STRING(20))    /*   82 */ \
    F(IPADDRESS,   REAL)          /*  102 */ \
    F(SERIALID,    STRING(15))    /*  110 */ \
    F(ASSETID,     LONG)          /*  125 */ \
    F(INASSET,     LONG)          /*  129 */ \
    F(MKNUM,       SHORT)         /*  133 */ \
    F(MAKE,        STRING(40))    /*  135 */ \
    F(MDLNUM,      SHORT)         /*  175 */ \
    F(MODEL,       STRING(40))    /*  177 */ \
    F(BIOSMAKE,    STRING(50))    /*  217 */ \
    F(BIOSVERSION, STRING(50))    /*  267 */ \
    F(STORAGE,     REAL)          /*  317 */ \
    F(MEMORY,      SHORT)         /*  325 */ \
    F(CPU,         STRING(15))    /*  327 */ \
    F(CLOCK,       SHORT)         /*  342 */ \
    F(STUSAGE,     DECIMAL(4, 2)) /*  344 */ \
    F(STAVAIL,     DECIMAL(4, 2)) /*  348 */ \
    F(MTRID,       SHORT)         /*  352 */ \
    F(MTRNAME,     STRING(20))    /*  354 */ \
    F(PRTID,       SHORT)         /*  374 */ \
    F(PRTNAME,     STRING(20))    /*  376 */ \
    F(MODID,       SHORT)         /*  396 */ \
    F(MODNAME,     STRING(20))    /*  398 */ \
    F(HUBID,       SHORT)         /*  418 */ \
    F(HUBNAME,     STRING(20))    /*  420 */ \
    F(HUBPORT,     BYTE)          /*  440 */ \
    F(SRVID,       STRING(20))    /*  441 */ \
    F(SVRNAME,     STRING(20))    /*  461 */ \
    F(CMPNUM,      SHORT)         /*  481 */ \
    F(CMPNAME,     STRING(40))    /*  483 */ \
    F(DEPTID,      SHORT)         /*  523 */ \
    F(DEPTNAME,    STRING(40))    /*  525 */ \
    F(CUSTID,      SHORT)         /*  565 */ \
    F(CUSTNAME,    STRING(40))    /*  567 */ \
    F(NETWORK,     STRING(1))     /*  607 */ \
    F(NETPRINT,    STRING(1))     /*  608 */ \
    F(VNUM,        SHORT)         /*  609 */ \
    F(VNAME,       STRING(40))    /*  611 */ \
    F(OSNAME,      STRING(20))    /*  651 */ \
    F(OSVER,       STRING(10))    /*  671 */ \
    F(OSUPDATE,    LONG)          /*  681 */ \
    F(BKDATE,      LONG)          /*  685 */ \
    F(BKTYPE,      BYTE)          /*  689 */ \
    F(BKDESC,      STRING(15))    /*  690 */ \
    F(NETNUM,      BYTE)          /*  705 */ \
    F(NETNAME,     STRING(20))    /*  706 */ \
    F(COST,        REAL)          /*  726 */ \
    F(ISDATE,      LONG)          /*  734 */ \
    F(LOCATION,    STRING(40))    /*  738 */ \
    F(COMMENTS,    STRING(60))    /*  778 */ \
    F(LMDATE,      LONG)          /*  838 */ \
    F(NMDATE,      LONG)          /*  842 */ \
    F(USERDEF1,    STRING(60))    /*  846 */ \
    F(USERDEF2,    STRING(60))    /*  906 */ \
    F(USERDEF3,    STRING(60))    /*  966 */ \
    F(USERDEF4,    STRING(60))    /* 1026 */ \
    F(USERDEF5,    STRING(60))    /* 1086 */ \
    F(USRDATE,     LONG)          /* 1146 */ \
    F(USRTIME,     LONG)          /* 1150 */ \
    F(USRID,       STRING(8))     /* 1154 */
VLM_RECORD(FILEWKST_Record, FILEWKST_FIELDS)
#define FILEWKST_KEYS(K)                                                \
    K(WKS, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(WKS, NM_KEY,       UNIQUE, NOCASE, PRIMARY, WKSNAME)              \
    K(WKS, WK_KEY,       UNIQUE, NOCASE, NOPRIM,  WKSID)                \
    K(WKS, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(WKS, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, WKSNAME) \
    K(WKS, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)            \
    K(WKS, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, WKSNAME)     \
    K(WKS, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, WKSNAME)      \
    /* Found by the department and customer cascades. */                \
    K(WKS, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)               \
    K(WKS, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CUSTNAME)             \
    K(WKS, DP_FILTER,    INDEX,  CASE,   NOPRIM,  DEPTID)               \
    K(WKS, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTID)               \
    /* Found by the system cascades. */                                 \
    K(WKS, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)
FILEWKST_TABLE(VLM_DECLARE_TABLE)

// FILEMNTR: monitors.
// Shared; no protection; structure version 2; 860 bytes.
#define FILEMNTR_TABLE(T) \
    T(FILEMNTR, MTR, FILEMNTR_Record, FILEMNTR_FIELDS, FILEMNTR_KEYS, VLM_NO_MEMOS, SHARED, NONE, 2)
#define FILEMNTR_FIELDS(F)             \
    F(MTRID,    SHORT)      /*    0 */ \
    F(MTRNAME,  STRING(20)) /*    2 */ \
    F(WKSID,    STRING(60)) /*   22 */ \
    F(WKSNAME,  STRING(20)) /*   82 */ \
    F(SYSID,    SHORT)      /*  102 */ \
    F(SYSNAME,  STRING(20)) /*  104 */ \
    F(SERIALID, STRING(15)) /*  124 */ \
    F(ASSETID,  LONG)       /*  139 */ \
    F(INASSET,  LONG)       /*  143 */ \
    F(MKNUM,    SHORT)      /*  147 */ \
    F(MAKE,     STRING(40)) /*  149 */ \
    F(MDLNUM,   SHORT)      /*  189 */ \
    F(MODEL,    STRING(40)) /*  191 */ \
    F(DISPLAY,  STRING(25)) /*  231 */ \
    F(CMPNUM,   SHORT)      /*  256 */ \
    F(CMPNAME,  STRING(40)) /*  258 */ \
    F(DEPTID,   SHORT)      /*  298 */ \
    F(DEPTNAME, STRING(40)) /*  300 */ \
    F(CUSTID,   SHORT)      /*  340 */ \
    F(CUSTNAME, STRING(40)) /*  342 */ \
    F(VNUM,     SHORT)      /*  382 */ \
    F(VNAME,    STRING(40)) /*  384 */ \
    F(COST,     REAL)       /*  424 */ \
    F(ISDATE,   LONG)       /*  432 */ \
    F(LOCATION, STRING(40)) /*  436 */ \
    F(COMMENTS, STRING(60)) /*  476 */ \
    F(LMDATE,   LONG)       /*  536 */ \
    F(NMDATE,   LONG)       /*  540 */ \
    F(USERDEF1, STRING(60)) /*  544 */ \
    F(USERDEF2, STRING(60)) /*  604 */ \
    F(USERDEF3, STRING(60)) /*  664 */ \
    F(USERDEF4, STRING(60)) /*  724 */ \
    F(USERDEF5, STRING(60)) /*  784 */ \
    F(USRDATE,  LONG)       /*  844 */ \
    F(USRTIME,  LONG)       /*  848 */ \
    F(USRID,    STRING(8))  /*  852 */
VLM_RECORD(FILEMNTR_Record, FILEMNTR_FIELDS)
#define FILEMNTR_KEYS(K)                                                \
    K(MTR, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)              \
    K(MTR, NM_KEY,       UNIQUE, NOCASE, PRIMARY, MTRNAME)              \
    K(MTR, WK_KEY,       DUPS,   NOCASE, NOPRIM,  WKSID)                \
    K(MTR, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  SERIALID, MODEL)      \
    K(MTR, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, MODEL, MTRNAME) \
    K(MTR, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, MTRNAME)     \
    K(MTR, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM, MTRNAME)      \
    /* Found by the department and customer cascades. */                \
    K(MTR, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DEPTID)               \
    K(MTR, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CUSTNAME)             \
    K(MTR, WK_FILTER,    INDEX,  CASE,   NOPRIM,  WKSID)                \
    K(MTR, DP_FILTER,    INDEX,  CASE,   NOPRIM,  DEPTID)               \
    K(MTR, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CUSTID)
FILEMNTR_TABLE(VLM_DECLARE_TABLE)
