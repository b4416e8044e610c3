/*
 * Describes the address, asset number, system, hub port, configuration and customer profile tables
 * with the same kind of macro lists as network_assets.h. That header has to come first, because
 * FILEPSVR takes its field list and record type from it. FILEPHUB has a list of its own: it leaves
 * out SVRID and SVRNAME, 2 + 20 = 22 bytes, so it is 743 bytes long against 765 for FILEHUBS. The
 * two hub layouts agree up to offset 160 and then part, so hub records must be copied field by
 * field, not as raw bytes. FILESYSM alone has a memo; FILECSPF allows one profile for each pair of
 * customer name and system.
 */
#pragma once
// Network registries and system configuration tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"
#include "common/dictionary/network_assets.h"

// FILEIPAD: IP address registry.
// Shared; owner password, encrypted; structure version 1; 389 bytes.
// INASSET: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILEIPAD_TABLE(T) \
    T(FILEIPAD, IPA, FILEIPAD_Record, FILEIPAD_FIELDS, FILEIPAD_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
// INASSET takes the four bytes of a LONG, from 46 up to MAKE at 50. As a SHORT it would take two:
// MAKE would start at 48, every later field would lie two bytes lower, and the record would have
// 387 bytes instead of 381 + 8 = 389. Raw bytes of one layout therefore cannot be read as the
// other beyond offset 46. FILEHBAS below has two such fields, and their shifts add up: DEVNAME
// starts at 4 instead of 2, and HUBNAME, after the second, at 164 instead of 160.
#define FILEIPAD_FIELDS(F)                \
    F(DEVID,     SHORT)        /*    0 */ \
    F(DEVNAME,   STRING(20))   /*    2 */ \
    F(DEVTYPE,   STRING(20))   /*   22 */ \
    F(ASSETID,   LONG)         /*   42 */ \
    F(INASSET,   WIDENED_LONG) /*   46 */ \
    F(MAKE,      STRING(40))   /*   50 */ \
    F(MODEL,     STRING(40))   /*   90 */ \
    F(SYSID,     SHORT)        /*  130 */ \
    F(SYSNAME,   STRING(20))   /*  132 */ \
    F(IPADDRESS, REAL)         /*  152 */ \
    F(HUBID,     SHORT)        /*  160 */ \
    F(HUBNAME,   STRING(20))   /*  162 */ \
    F(HUBPORT,   BYTE)         /*  182 */ \
    F(CNUM,      LONG)         /*  183 */ \
    F(CNAME,     STRING(40))   /*  187 */ \
    F(DNUM,      LONG)         /*  227 */ \
    F(DNAME,     STRING(40))   /*  231 */ \
    F(CMPNUM,    SHORT)        /*  271 */ \
    F(CMPNAME,   STRING(40))   /*  273 */ \
    F(COMMENTS,  STRING(60))   /*  313 */ \
    F(USRDATE,   LONG)         /*  373 */ \
    F(USRTIME,   LONG)         /*  377 */ \
    F(USRID,     STRING(8))    /*  381 */
// Makes the record type that the table line after the keys names. Among those keys, HB_KEY joins
// HUBID and HUBPORT, so port 7 of hub 4 can stand in one record only, while port 7 of hub 5 is
// free for another. IP_LIST and NM_LIST begin with their sort fields and then carry the other
// columns the list shows; a column added to that list belongs in both, or the index alone no
// longer supplies it. DEPT_IX goes by the number DNUM but CUST_IX by the name CNAME, so a
// customer's rows are found through the name they hold.
VLM_RECORD(FILEIPAD_Record, FILEIPAD_FIELDS)
#define FILEIPAD_KEYS(K)                                              \
    K(IPA, IP_KEY,       UNIQUE, NOCASE, PRIMARY, IPADDRESS)          \
    K(IPA, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)            \
    K(IPA, HB_KEY,       UNIQUE, NOCASE, NOPRIM,  HUBID, HUBPORT)     \
    K(IPA, NM_KEY,       DUPS,   NOCASE, NOPRIM,  DEVNAME)            \
    K(IPA, TY_KEY,       DUPS,   NOCASE, NOPRIM,  DEVTYPE, DEVNAME)   \
    K(IPA, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, IPADDRESS) \
    /* The IP address list's first two orders with what it shows. */  \
    K(IPA, IP_LIST,      INDEX,  NOCASE, NOPRIM,  IPADDRESS, DEVNAME, DEVTYPE, ASSETID, MODEL, CNAME, DNAME) \
    K(IPA, NM_LIST,      INDEX,  NOCASE, NOPRIM,  DEVNAME, IPADDRESS, DEVTYPE, ASSETID, MODEL, CNAME, DNAME) \
    /* Found by the department and customer cascades. */              \
    K(IPA, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DNUM)               \
    K(IPA, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CNAME)
FILEIPAD_TABLE(VLM_DECLARE_TABLE)

// FILEINAS: internal asset numbers.
// Shared; owner password, encrypted; structure version 3; 349 bytes.
#define FILEINAS_TABLE(T) \
    T(FILEINAS, INA, FILEINAS_Record, FILEINAS_FIELDS, FILEINAS_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 3)
#define FILEINAS_FIELDS(F)             \
    F(INASSET,  LONG)       /*    0 */ \
    F(DEVNAME,  STRING(20)) /*    4 */ \
    F(DEVTYPE,  STRING(20)) /*   24 */ \
    F(ASSETID,  LONG)       /*   44 */ \
    F(SERIALID, STRING(15)) /*   48 */ \
    F(MAKE,     STRING(40)) /*   63 */ \
    F(MODEL,    STRING(40)) /*  103 */ \
    F(CNUM,     LONG)       /*  143 */ \
    F(CNAME,    STRING(40)) /*  147 */ \
    F(DNUM,     LONG)       /*  187 */ \
    F(DNAME,    STRING(40)) /*  191 */ \
    F(CMPNUM,   SHORT)      /*  231 */ \
    F(CMPNAME,  STRING(40)) /*  233 */ \
    F(COMMENTS, STRING(60)) /*  273 */ \
    F(USRDATE,  LONG)       /*  333 */ \
    F(USRTIME,  LONG)       /*  337 */ \
    F(USRID,    STRING(8))  /*  341 */
VLM_RECORD(FILEINAS_Record, FILEINAS_FIELDS)
#define FILEINAS_KEYS(K)                                            \
    K(INA, IN_KEY,       UNIQUE, NOCASE, NOPRIM,  INASSET)          \
    K(INA, NM_KEY,       DUPS,   NOCASE, NOPRIM,  DEVNAME)          \
    K(INA, TY_KEY,       DUPS,   NOCASE, NOPRIM,  DEVTYPE, DEVNAME) \
    K(INA, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)          \
    K(INA, CM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME, INASSET) \
    /* Found by the department and customer cascades. */            \
    K(INA, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DNUM)             \
    K(INA, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CNAME)
FILEINAS_TABLE(VLM_DECLARE_TABLE)

// FILESYSM: systems.
// Shared; no protection; structure version 1; 333 bytes.
#define FILESYSM_TABLE(T) \
    T(FILESYSM, SYS, FILESYSM_Record, FILESYSM_FIELDS, FILESYSM_KEYS, FILESYSM_MEMOS, SHARED, NONE, 1)
#define FILESYSM_FIELDS(F)                \
    F(SYSID,    SHORT)         /*    0 */ \
    F(SYSNAME,  STRING(40))    /*    2 */ \
    F(NETID,    SHORT)         /*   42 */ \
    F(NETNAME,  STRING(40))    /*   44 */ \
    F(ADPHONE,  DECIMAL(6, 0)) /*   84 */ \
    F(ADMIN,    STRING(30))    /*   90 */ \
    F(COUNTSRV, SHORT)         /*  120 */ \
    F(COUNTHUB, SHORT)         /*  122 */ \
    F(COUNTWKS, SHORT)         /*  124 */ \
    F(COUNTPRT, SHORT)         /*  126 */ \
    F(COUNTMOD, SHORT)         /*  128 */ \
    F(COUNTDEV, SHORT)         /*  130 */ \
    F(PRIMDEPT, STRING(40))    /*  132 */ \
    F(OSNAME,   STRING(40))    /*  172 */ \
    F(OSVER,    STRING(10))    /*  212 */ \
    F(OSUPDATE, LONG)          /*  222 */ \
    F(BKDATE,   LONG)          /*  226 */ \
    F(BKUPID,   BYTE)          /*  230 */ \
    F(BKTYPE,   STRING(10))    /*  231 */ \
    F(CMPNUM,   SHORT)         /*  241 */ \
    F(CMPNAME,  STRING(40))    /*  243 */ \
    F(USRDATE,  LONG)          /*  283 */ \
    F(USRTIME,  LONG)          /*  287 */ \
    F(USRID,    SHORT)         /*  291 */ \
    F(USRNAME,  STRING(40))    /*  293 */
VLM_RECORD(FILESYSM_Record, FILESYSM_FIELDS)
#define FILESYSM_KEYS(K)                                            \
    K(SYS, SYS_KEY,      UNIQUE, NOCASE, NOPRIM,  SYSID)            \
    K(SYS, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  SYSNAME)          \
    K(SYS, CM_KEY,       DUPS,   NOCASE, NOPRIM,  CMPNAME, SYSNAME) \
    /* Found by the department and customer cascades. */            \
    K(SYS, PRIM_IX,      INDEX,  NOCASE, NOPRIM,  PRIMDEPT)
#define FILESYSM_MEMOS(M) \
    M(NOTES, 250)
FILESYSM_TABLE(VLM_DECLARE_TABLE)

// FILEHBAS: hub port assignments.
// Shared; owner password, encrypted; structure version 0; 349 bytes.
// DEVID, HUBID: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILEHBAS_TABLE(T) \
    T(FILEHBAS, HBA, FILEHBAS_Record, FILEHBAS_FIELDS, FILEHBAS_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILEHBAS_FIELDS(F)                \
    F(DEVID,     WIDENED_LONG) /*    0 */ \
    F(DEVNAME,   STRING(20))   /*    4 */ \
    F(DEVTYPE,   STRING(20))   /*   24 */ \
    F(ASSETID,   LONG)         /*   44 */ \
    F(INASSET,   SHORT)        /*   48 */ \
    F(MAKE,      STRING(40))   /*   50 */ \
    F(MODEL,     STRING(40))   /*   90 */ \
    F(SYSID,     SHORT)        /*  130 */ \
    F(SYSNAME,   STRING(20))   /*  132 */ \
    F(IPADDRESS, REAL)         /*  152 */ \
    F(HUBID,     WIDENED_LONG) /*  160 */ \
    F(HUBNAME,   STRING(20))   /*  164 */ \
    F(HUBPORT,   BYTE)         /*  184 */ \
    F(CNUM,      LONG)         /*  185 */ \
    F(CNAME,     STRING(40))   /*  189 */ \
    F(DNUM,      LONG)         /*  229 */ \
    F(DNAME,     STRING(40))   /*  233 */ \
    F(COMMENTS,  STRING(60))   /*  273 */ \
    F(USRDATE,   LONG)         /*  333 */ \
    F(USRTIME,   LONG)         /*  337 */ \
    F(USRID,     STRING(8))    /*  341 */
VLM_RECORD(FILEHBAS_Record, FILEHBAS_FIELDS)
#define FILEHBAS_KEYS(K)                                            \
    K(HBA, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID, SYSID)   \
    K(HBA, HB_KEY,       UNIQUE, NOCASE, NOPRIM,  HUBID, HUBPORT)   \
    K(HBA, ID_KEY,       DUPS,   NOCASE, NOPRIM,  DEVNAME)          \
    K(HBA, NM_KEY,       DUPS,   NOCASE, NOPRIM,  HUBNAME)          \
    K(HBA, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSNAME)          \
    /* Found by the cascades and by the profiles' device counts. */ \
    K(HBA, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DNUM)             \
    K(HBA, CUST_IX,      INDEX,  NOCASE, NOPRIM,  CNAME)            \
    K(HBA, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)            \
    /* A customer system's device lists filter on both. */          \
    K(HBA, CS_FILTER,    INDEX,  CASE,   NOPRIM,  CNAME, SYSID)     \
    K(HBA, CN_FILTER,    INDEX,  CASE,   NOPRIM,  CNUM, SYSID)      \
    /* The device reports by hub: one type in hub and port order. */ \
    K(HBA, TY_HB_FILTER, INDEX,  CASE,   NOPRIM,  DEVTYPE, HUBID, HUBPORT)
FILEHBAS_TABLE(VLM_DECLARE_TABLE)

// FILEPSVR: configuration database: servers.
// Shared; no protection; structure version 1; 827 bytes.
// Same fields as FILESRVR, so records copy whole between them.
#define FILEPSVR_TABLE(T) \
    T(FILEPSVR, PSV, FILEPSVR_Record, FILESRVR_FIELDS, FILEPSVR_KEYS, VLM_NO_MEMOS, SHARED, NONE, 1)
using FILEPSVR_Record = FILESRVR_Record;
// The record is the one of FILESRVR, but the keys are looser, because here a server may appear
// once for each system. AS_KEY is unique on ASSETID with SYSID: asset 500 can be in systems 3 and
// 4 as two records, but not twice in system 3. The address, the name and the asset number alone
// repeat in such records, so IP_KEY, NM_KEY and ID_KEY allow duplicates, and ID_KEY reaches all
// records of one asset. None of the keys is primary. In SYS_LIST, SYSID and SVRNAME give the
// order; the fields after them are there to be printed.
#define FILEPSVR_KEYS(K)                                          \
    K(PSV, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID, SYSID) \
    K(PSV, IP_KEY,       DUPS,   NOCASE, NOPRIM,  IPADDRESS)      \
    K(PSV, ID_KEY,       DUPS,   NOCASE, NOPRIM,  ASSETID)        \
    K(PSV, NM_KEY,       DUPS,   NOCASE, NOPRIM,  SVRNAME)        \
    K(PSV, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSID)          \
    /* The report by system with what it prints: read in order, no row looked up. */ \
    K(PSV, SYS_LIST,     INDEX,  NOCASE, NOPRIM,  SYSID, SVRNAME, MODEL, ASSETID, SERIALID, IPADDRESS, SYSNAME, LOCATION)
// No VLM_RECORD precedes this line, since FILEPSVR_Record is an alias and FILEPSVR_TABLE passes
// FILESRVR_FIELDS. Because both names mean one type, a plain assignment copies a server between
// the two tables; with a separate record type it would have to go field by field. The price is
// that the layouts move together: one more LONG in FILESRVR_FIELDS would make both records 827 + 4
// = 831 bytes. The structure versions stay separate, 3 for FILESRVR and 1 here, so a change to the
// shared list concerns both table macros.
FILEPSVR_TABLE(VLM_DECLARE_TABLE)

// FILEPHUB: configuration database: hubs.
// Shared; no protection; structure version 1; 743 bytes.
#define FILEPHUB_TABLE(T) \
    T(FILEPHUB, PHB, FILEPHUB_Record, FILEPHUB_FIELDS, FILEPHUB_KEYS, VLM_NO_MEMOS, SHARED, NONE, 1)
#define FILEPHUB_FIELDS(F)              \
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
    F(CMPNUM,    SHORT)      /*  160 */ \
    F(CMPNAME,   STRING(40)) /*  162 */ \
    F(DEPTID,    SHORT)      /*  202 */ \
    F(DEPTNAME,  STRING(40)) /*  204 */ \
    F(VNUM,      SHORT)      /*  244 */ \
    F(VNAME,     STRING(40)) /*  246 */ \
    F(NETNUM,    BYTE)       /*  286 */ \
    F(NETNAME,   STRING(20)) /*  287 */ \
    F(COST,      REAL)       /*  307 */ \
    F(ISDATE,    LONG)       /*  315 */ \
    F(LOCATION,  STRING(40)) /*  319 */ \
    F(COMMENTS,  STRING(60)) /*  359 */ \
    F(LMDATE,    LONG)       /*  419 */ \
    F(NMDATE,    LONG)       /*  423 */ \
    F(USERDEF1,  STRING(60)) /*  427 */ \
    F(USERDEF2,  STRING(60)) /*  487 */ \
    F(USERDEF3,  STRING(60)) /*  547 */ \
    F(USERDEF4,  STRING(60)) /*  607 */ \
    F(USERDEF5,  STRING(60)) /*  667 */ \
    F(USRDATE,   LONG)       /*  727 */ \
    F(USRTIME,   LONG)       /*  731 */ \
    F(USRID,     STRING(8))  /*  735 */
VLM_RECORD(FILEPHUB_Record, FILEPHUB_FIELDS)
#define FILEPHUB_KEYS(K)                                          \
    K(PHB, AS_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID, SYSID) \
    K(PHB, IP_KEY,       UNIQUE, NOCASE, NOPRIM,  IPADDRESS)      \
    K(PHB, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ASSETID)        \
    K(PHB, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  HUBNAME)        \
    K(PHB, SYS_KEY,      DUPS,   NOCASE, NOPRIM,  SYSID)
FILEPHUB_TABLE(VLM_DECLARE_TABLE)

// FILECSPF: customer system profiles.
// Shared; owner password; structure version 0; 218 bytes.
#define FILECSPF_TABLE(T) \
    T(FILECSPF, CPF, FILECSPF_Record, FILECSPF_FIELDS, FILECSPF_KEYS, VLM_NO_MEMOS, SHARED, PASSWORD, 0)
#define FILECSPF_FIELDS(F)             \
    F(CNUM,     LONG)       /*    0 */ \
    F(CNAME,    STRING(40)) /*    4 */ \
    F(DNUM,     LONG)       /*   44 */ \
    F(DNAME,    STRING(40)) /*   48 */ \
    F(SYSID,    SHORT)      /*   88 */ \
    F(SYSNAME,  STRING(40)) /*   90 */ \
    F(LOGID,    STRING(20)) /*  130 */ \
    F(PASSWRD,  STRING(10)) /*  150 */ \
    F(COUNTWKS, SHORT)      /*  160 */ \
    F(COUNTPRT, SHORT)      /*  162 */ \
    F(COUNTMOD, SHORT)      /*  164 */ \
    F(COUNTDEV, SHORT)      /*  166 */ \
    F(USRDATE,  LONG)       /*  168 */ \
    F(USRTIME,  LONG)       /*  172 */ \
    F(USRID,    SHORT)      /*  176 */ \
    F(USRNAME,  STRING(40)) /*  178 */
VLM_RECORD(FILECSPF_Record, FILECSPF_FIELDS)
#define FILECSPF_KEYS(K)                                                 \
    K(CPF, NM_KEY,       DUPS,   NOCASE, NOPRIM,  CNAME)                 \
    K(CPF, SN_KEY,       DUPS,   NOCASE, NOPRIM,  SYSNAME)               \
    K(CPF, DP_KEY,       DUPS,   NOCASE, NOPRIM,  DNAME, CNAME, SYSNAME) \
    K(CPF, SYS_KEY,      UNIQUE, NOCASE, NOPRIM,  CNAME, SYSID)          \
    /* Found by the department, customer and system cascades. */         \
    K(CPF, DEPT_IX,      INDEX,  NOCASE, NOPRIM,  DNUM)                  \
    K(CPF, SYSID_IX,     INDEX,  NOCASE, NOPRIM,  SYSID)
FILECSPF_TABLE(VLM_DECLARE_TABLE)
