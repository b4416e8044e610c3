/*
 * Describes the inventory, catalogue and vendor tables as macro lists, from which VLM_RECORD gets
 * the record types and VLM_DECLARE_TABLE the tables. FILEIVSW and FILETYSW take over the field
 * list and record type of FILEIVHW and FILETYHW, so a field change in either list alters two
 * tables at once. The CATNUM and CATNAME tables look alike but each has its own list and its own
 * record type, so a change to one leaves the others as they are. The three-letter prefix in a
 * table line is repeated in each of its keys and tells apart key names, such as NM_KEY, that recur
 * from table to table.
 */
#pragma once
// Inventory, catalogue and vendor tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILEIVHW: hardware inventory.
// Shared; owner password, encrypted; structure version 1; 357 bytes.
#define FILEIVHW_TABLE(T) \
    T(FILEIVHW, IHW, FILEIVHW_Record, FILEIVHW_FIELDS, FILEIVHW_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
// The fields are packed without gaps: ATNAME at 145 takes 20 bytes, so VNUM starts at the odd
// offset 165, and the REAL at 44 is not on a multiple of 8. That works because the member types
// are byte arrays read and written by copying; a plain double in this place would normally be
// padded to 48. FILEIVTY follows the same order but has no ATNUM, ATNAME or ASGNQTY, which is 1 +
// 20 + 2 = 23 bytes less, 334 against 357. The two agree only up to MODEL, so a whole-record copy
// between them is not possible.
#define FILEIVHW_FIELDS(F)             \
    F(ITMNUM,   SHORT)      /*    0 */ \
    F(ITMNAME,  STRING(40)) /*    2 */ \
    F(ITMQTY,   SHORT)      /*   42 */ \
    F(ITMPRICE, REAL)       /*   44 */ \
    F(ITMTOTAL, REAL)       /*   52 */ \
    F(MAKENUM,  SHORT)      /*   60 */ \
    F(MAKE,     STRING(40)) /*   62 */ \
    F(MDLNUM,   SHORT)      /*  102 */ \
    F(MODEL,    STRING(40)) /*  104 */ \
    F(ATNUM,    BYTE)       /*  144 */ \
    F(ATNAME,   STRING(20)) /*  145 */ \
    F(VNUM,     SHORT)      /*  165 */ \
    F(VNAME,    STRING(40)) /*  167 */ \
    F(VITMNUM,  STRING(15)) /*  207 */ \
    F(ASGNQTY,  SHORT)      /*  222 */ \
    F(YTDORDR,  LONG)       /*  224 */ \
    F(YTDCOST,  REAL)       /*  228 */ \
    F(YTDUSAGE, LONG)       /*  236 */ \
    F(EDATE,    LONG)       /*  240 */ \
    F(ETIME,    LONG)       /*  244 */ \
    F(USRDATE,  LONG)       /*  248 */ \
    F(USRTIME,  LONG)       /*  252 */ \
    F(USRID,    STRING(40)) /*  256 */ \
    F(COMMENTS, STRING(60)) /*  296 */ \
    F(STATUS,   BYTE)       /*  356 */
// This one type serves both the hardware and the software table, and FILEIVSW_Record is an alias
// of it. Code that takes the record type accepts either table's buffer without complaint from the
// compiler, so the table itself has to be named wherever the difference matters.
VLM_RECORD(FILEIVHW_Record, FILEIVHW_FIELDS)
#define FILEIVHW_KEYS(K)                                          \
    K(IHW, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNUM)         \
    K(IHW, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME) \
    K(IHW, NM_KEY,       UNIQUE, NOCASE, PRIMARY, ITMNAME)        \
    K(IHW, AT_KEY,       UNIQUE, NOCASE, NOPRIM,  ATNUM, ITMNAME)
FILEIVHW_TABLE(VLM_DECLARE_TABLE)

// FILEIVSW: software inventory.
// Shared; owner password, encrypted; structure version 1; 357 bytes.
// Same fields as FILEIVHW, so records copy whole between them.
#define FILEIVSW_TABLE(T) \
    T(FILEIVSW, ISW, FILEIVSW_Record, FILEIVHW_FIELDS, FILEIVSW_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
using FILEIVSW_Record = FILEIVHW_Record;
// The keys have the names and components of those in FILEIVHW, but the PRIMARY one is AT_KEY here
// and NM_KEY there, so code that goes by the primary key sees this table grouped by ATNUM first
// and the hardware table by ITMNAME alone. NM_KEY is still UNIQUE and is the stricter of the two:
// an item "Editor" under ATNUM 1 and another under ATNUM 2 would both fit AT_KEY, but NM_KEY
// allows the name once in the whole table, whatever its case. VN_KEY is the only one that admits
// duplicates.
#define FILEIVSW_KEYS(K)                                          \
    K(ISW, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNUM)         \
    K(ISW, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME) \
    K(ISW, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNAME)        \
    K(ISW, AT_KEY,       UNIQUE, NOCASE, PRIMARY, ATNUM, ITMNAME)
// The table line passes FILEIVHW_FIELDS itself and not a copy of it, so the two layouts cannot
// come apart and copy_whole can take a record from one table to the other. Keys are not part of a
// record: after such a copy the ITMNUM and ITMNAME brought along must still be unused in the
// receiving table, since ID_KEY and NM_KEY are UNIQUE there as well.
FILEIVSW_TABLE(VLM_DECLARE_TABLE)

// FILEIVTY: general inventory.
// Shared; owner password, encrypted; structure version 0; 334 bytes.
#define FILEIVTY_TABLE(T) \
    T(FILEIVTY, IVT, FILEIVTY_Record, FILEIVTY_FIELDS, FILEIVTY_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILEIVTY_FIELDS(F)             \
    F(ITMNUM,   SHORT)      /*    0 */ \
    F(ITMNAME,  STRING(40)) /*    2 */ \
    F(ITMQTY,   SHORT)      /*   42 */ \
    F(ITMPRICE, REAL)       /*   44 */ \
    F(ITMTOTAL, REAL)       /*   52 */ \
    F(MAKENUM,  SHORT)      /*   60 */ \
    F(MAKE,     STRING(40)) /*   62 */ \
    F(MDLNUM,   SHORT)      /*  102 */ \
    F(MODEL,    STRING(40)) /*  104 */ \
    F(VNUM,     SHORT)      /*  144 */ \
    F(VNAME,    STRING(40)) /*  146 */ \
    F(VITMNUM,  STRING(15)) /*  186 */ \
    F(YTDORDR,  LONG)       /*  201 */ \
    F(YTDCOST,  REAL)       /*  205 */ \
    F(YTDUSAGE, LONG)       /*  213 */ \
    F(EDATE,    LONG)       /*  217 */ \
    F(ETIME,    LONG)       /*  221 */ \
    F(USRDATE,  LONG)       /*  225 */ \
    F(USRTIME,  LONG)       /*  229 */ \
    F(USRID,    STRING(40)) /*  233 */ \
    F(COMMENTS, STRING(60)) /*  273 */ \
    F(STATUS,   BYTE)       /*  333 */
VLM_RECORD(FILEIVTY_Record, FILEIVTY_FIELDS)
#define FILEIVTY_KEYS(K)                                          \
    K(IVT, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNUM)         \
    K(IVT, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME) \
    K(IVT, NM_KEY,       UNIQUE, NOCASE, PRIMARY, ITMNAME)
FILEIVTY_TABLE(VLM_DECLARE_TABLE)

// FILEVNDR: vendors.
// Shared; owner password, encrypted; structure version 0; 172 bytes.
#define FILEVNDR_TABLE(T) \
    T(FILEVNDR, VNR, FILEVNDR_Record, FILEVNDR_FIELDS, FILEVNDR_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILEVNDR_FIELDS(F)                \
    F(VNUM,     LONG)          /*    0 */ \
    F(VNAME,    STRING(40))    /*    4 */ \
    F(VADDR1,   STRING(20))    /*   44 */ \
    F(VADDR2,   STRING(20))    /*   64 */ \
    F(VCITY,    STRING(20))    /*   84 */ \
    F(VSTATE,   STRING(2))     /*  104 */ \
    F(VZIP,     DECIMAL(5, 0)) /*  106 */ \
    F(VPHONE,   DECIMAL(6, 0)) /*  111 */ \
    F(VFAX,     DECIMAL(6, 0)) /*  117 */ \
    F(VCONTACT, STRING(25))    /*  123 */ \
    F(EDATE,    LONG)          /*  148 */ \
    F(ETIME,    LONG)          /*  152 */ \
    F(USRDATE,  LONG)          /*  156 */ \
    F(USRTIME,  LONG)          /*  160 */ \
    F(USRID,    STRING(8))     /*  164 */
VLM_RECORD(FILEVNDR_Record, FILEVNDR_FIELDS)
#define FILEVNDR_KEYS(K)                                 \
    K(VNR, ID_KEY,       UNIQUE, NOCASE, PRIMARY, VNUM)  \
    K(VNR, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  VNAME)
FILEVNDR_TABLE(VLM_DECLARE_TABLE)

// FILECTHW: hardware manufacturers.
// Shared; no protection; structure version 0; 44 bytes.
#define FILECTHW_TABLE(T) \
    T(FILECTHW, CHW, FILECTHW_Record, FILECTHW_FIELDS, FILECTHW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILECTHW_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */
VLM_RECORD(FILECTHW_Record, FILECTHW_FIELDS)
#define FILECTHW_KEYS(K)                                   \
    K(CHW, CAT_KEY,      UNIQUE, NOCASE, PRIMARY, CATNUM)  \
    K(CHW, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CATNAME)
FILECTHW_TABLE(VLM_DECLARE_TABLE)

// FILECTSW: software manufacturers.
// Shared; no protection; structure version 0; 44 bytes.
#define FILECTSW_TABLE(T) \
    T(FILECTSW, CSW, FILECTSW_Record, FILECTSW_FIELDS, FILECTSW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILECTSW_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */
VLM_RECORD(FILECTSW_Record, FILECTSW_FIELDS)
#define FILECTSW_KEYS(K)                                   \
    K(CSW, CAT_KEY,      UNIQUE, NOCASE, PRIMARY, CATNUM)  \
    K(CSW, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CATNAME)
FILECTSW_TABLE(VLM_DECLARE_TABLE)

// FILECTIV: general inventory manufacturers.
// Shared; no protection; structure version 0; 44 bytes.
#define FILECTIV_TABLE(T) \
    T(FILECTIV, CIV, FILECTIV_Record, FILECTIV_FIELDS, FILECTIV_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILECTIV_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */
VLM_RECORD(FILECTIV_Record, FILECTIV_FIELDS)
#define FILECTIV_KEYS(K)                                   \
    K(CIV, CAT_KEY,      UNIQUE, NOCASE, PRIMARY, CATNUM)  \
    K(CIV, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CATNAME)
FILECTIV_TABLE(VLM_DECLARE_TABLE)

// FILECCPU: CPU types.
// Shared; owner password, encrypted; structure version 0; 44 bytes.
#define FILECCPU_TABLE(T) \
    T(FILECCPU, CPU, FILECCPU_Record, FILECCPU_FIELDS, FILECCPU_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILECCPU_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */
VLM_RECORD(FILECCPU_Record, FILECCPU_FIELDS)
#define FILECCPU_KEYS(K)                                   \
    K(CPU, CAT_KEY,      UNIQUE, NOCASE, PRIMARY, CATNUM)  \
    K(CPU, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CATNAME)
FILECCPU_TABLE(VLM_DECLARE_TABLE)

// FILECDEV: device types.
// Shared; owner password, encrypted; structure version 0; 44 bytes.
#define FILECDEV_TABLE(T) \
    T(FILECDEV, CDV, FILECDEV_Record, FILECDEV_FIELDS, FILECDEV_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILECDEV_FIELDS(F)            \
    F(CATNUM,  LONG)       /*    0 */ \
    F(CATNAME, STRING(40)) /*    4 */
VLM_RECORD(FILECDEV_Record, FILECDEV_FIELDS)
#define FILECDEV_KEYS(K)                                   \
    K(CDV, CAT_KEY,      UNIQUE, NOCASE, PRIMARY, CATNUM)  \
    K(CDV, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CATNAME)
FILECDEV_TABLE(VLM_DECLARE_TABLE)

// FILETYHW: hardware models.
// Shared; no protection; structure version 0; 67 bytes.
#define FILETYHW_TABLE(T) \
    T(FILETYHW, THW, FILETYHW_Record, FILETYHW_FIELDS, FILETYHW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILETYHW_FIELDS(F)           \
    F(CATNUM, LONG)       /*    0 */ \
    F(TYNUM,  SHORT)      /*    4 */ \
    F(TYNAME, STRING(40)) /*    6 */ \
    F(ATNUM,  BYTE)       /*   46 */ \
    F(ATNAME, STRING(20)) /*   47 */
VLM_RECORD(FILETYHW_Record, FILETYHW_FIELDS)
#define FILETYHW_KEYS(K)                                          \
    K(THW, CAT_KEY,      DUPS,   NOCASE, NOPRIM,  CATNUM)         \
    K(THW, TY_KEY,       UNIQUE, NOCASE, PRIMARY, CATNUM, TYNAME) \
    K(THW, MT_KEY,       DUPS,   NOCASE, NOPRIM,  CATNUM, ATNUM)
FILETYHW_TABLE(VLM_DECLARE_TABLE)

// FILETYSW: software titles.
// Shared; no protection; structure version 0; 67 bytes.
// Same fields as FILETYHW, so records copy whole between them.
#define FILETYSW_TABLE(T) \
    T(FILETYSW, TSW, FILETYSW_Record, FILETYHW_FIELDS, FILETYSW_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
using FILETYSW_Record = FILETYHW_Record;
// CATNUM leads all three keys, so the rows of one manufacturer number lie together, and TY_KEY
// sorts them by TYNAME. A title may recur under another CATNUM: (7, "Editor") and (8, "Editor")
// both fit, while a second (7, "EDITOR") does not, because the key is UNIQUE and NOCASE. MT_KEY
// narrows a CATNUM to one ATNUM and allows duplicates, since many titles can share that pair.
// TYNUM is in none of the keys, so none of them orders the rows by it or keeps it unique. In
// FILESSDB the primary key has the two components the other way round, with TYNAME first.
#define FILETYSW_KEYS(K)                                          \
    K(TSW, CAT_KEY,      DUPS,   NOCASE, NOPRIM,  CATNUM)         \
    K(TSW, TY_KEY,       UNIQUE, NOCASE, PRIMARY, CATNUM, TYNAME) \
    K(TSW, MT_KEY,       DUPS,   NOCASE, NOPRIM,  CATNUM, ATNUM)
// Declared on the record type of FILETYHW, whose 67 bytes are 4 + 2 + 40 + 1 + 20. The general
// inventory models that follow have the same first three fields but stop after TYNAME, at 46
// bytes, and therefore need a list and a record type of their own.
FILETYSW_TABLE(VLM_DECLARE_TABLE)

// FILETYIV: general inventory models.
// Shared; no protection; structure version 0; 46 bytes.
#define FILETYIV_TABLE(T) \
    T(FILETYIV, TIV, FILETYIV_Record, FILETYIV_FIELDS, FILETYIV_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
#define FILETYIV_FIELDS(F)           \
    F(CATNUM, LONG)       /*    0 */ \
    F(TYNUM,  SHORT)      /*    4 */ \
    F(TYNAME, STRING(40)) /*    6 */
VLM_RECORD(FILETYIV_Record, FILETYIV_FIELDS)
#define FILETYIV_KEYS(K)                                          \
    K(TIV, CAT_KEY,      DUPS,   NOCASE, NOPRIM,  CATNUM)         \
    K(TIV, TY_KEY,       UNIQUE, NOCASE, PRIMARY, CATNUM, TYNAME)
FILETYIV_TABLE(VLM_DECLARE_TABLE)
