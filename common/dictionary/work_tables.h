#pragma once
// Workstation work and analysis tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"
#include "common/dictionary/inventory.h"

// FILETMAS: company asset profile work table.
// Workstation; owner password; structure version 0; 122 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMAS_TABLE(T) \
    T(FILETMAS, TAS, FILETMAS_Record, FILETMAS_FIELDS, FILETMAS_KEYS, VLM_NO_MEMOS, WORKSTATION, PASSWORD, 0)
#define FILETMAS_FIELDS(F)               \
    F(CNUM,     LONG)         /*    0 */ \
    F(CNAME,    STRING(40))   /*    4 */ \
    F(COUNTSVR, WIDENED_LONG) /*   44 */ \
    F(COUNTHUB, WIDENED_LONG) /*   48 */ \
    F(COUNTWKS, WIDENED_LONG) /*   52 */ \
    F(COUNTMTR, WIDENED_LONG) /*   56 */ \
    F(COUNTPRT, WIDENED_LONG) /*   60 */ \
    F(COUNTMOD, WIDENED_LONG) /*   64 */ \
    F(COUNTDEV, WIDENED_LONG) /*   68 */ \
    F(USRDATE,  LONG)         /*   72 */ \
    F(USRTIME,  LONG)         /*   76 */ \
    F(USRID,    SHORT)        /*   80 */ \
    F(USRNAME,  STRING(40))   /*   82 */
VLM_RECORD(FILETMAS_Record, FILETMAS_FIELDS)
#define FILETMAS_KEYS(K)                                 \
    K(TAS, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CNAME) \
    K(TAS, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)
FILETMAS_TABLE(VLM_DECLARE_TABLE)

// FILETMHW: hardware asset summary work table.
// Workstation; owner password; structure version 2; 359 bytes.
// The inventory item's layout with ASGNQTY, SHORT in the shared layout,
// LONG here (see dict::widenings()); nothing copies records between them.
#define FILETMHW_TABLE(T) \
    T(FILETMHW, THI, FILETMHW_Record, FILETMHW_FIELDS, FILETMHW_KEYS, VLM_NO_MEMOS, WORKSTATION, PASSWORD, 2)
#define FILETMHW_FIELDS(F)               \
    F(ITMNUM,   SHORT)        /*    0 */ \
    F(ITMNAME,  STRING(40))   /*    2 */ \
    F(ITMQTY,   SHORT)        /*   42 */ \
    F(ITMPRICE, REAL)         /*   44 */ \
    F(ITMTOTAL, REAL)         /*   52 */ \
    F(MAKENUM,  SHORT)        /*   60 */ \
    F(MAKE,     STRING(40))   /*   62 */ \
    F(MDLNUM,   SHORT)        /*  102 */ \
    F(MODEL,    STRING(40))   /*  104 */ \
    F(ATNUM,    BYTE)         /*  144 */ \
    F(ATNAME,   STRING(20))   /*  145 */ \
    F(VNUM,     SHORT)        /*  165 */ \
    F(VNAME,    STRING(40))   /*  167 */ \
    F(VITMNUM,  STRING(15))   /*  207 */ \
    F(ASGNQTY,  WIDENED_LONG) /*  222 */ \
    F(YTDORDR,  LONG)         /*  226 */ \
    F(YTDCOST,  REAL)         /*  230 */ \
    F(YTDUSAGE, LONG)         /*  238 */ \
    F(EDATE,    LONG)         /*  242 */ \
    F(ETIME,    LONG)         /*  246 */ \
    F(USRDATE,  LONG)         /*  250 */ \
    F(USRTIME,  LONG)         /*  254 */ \
    F(USRID,    STRING(40))   /*  258 */ \
    F(COMMENTS, STRING(60))   /*  298 */ \
    F(STATUS,   BYTE)         /*  358 */
VLM_RECORD(FILETMHW_Record, FILETMHW_FIELDS)
#define FILETMHW_KEYS(K)                                          \
    K(THI, NM_KEY,       UNIQUE, NOCASE, PRIMARY, ITMNAME)        \
    K(THI, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, ITMNAME)  \
    K(THI, AT_KEY,       UNIQUE, NOCASE, NOPRIM,  ATNUM, ITMNAME) \
    K(THI, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME) \
    K(THI, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNUM)         \
    /* The summary by model with what it prints. */               \
    K(THI, NM_LIST,      INDEX,  NOCASE, NOPRIM,  ITMNAME, MAKE, ATNAME, ITMPRICE, ASGNQTY)
FILETMHW_TABLE(VLM_DECLARE_TABLE)

// FILETMSW: software asset summary work table.
// Workstation; owner password; structure version 1; 359 bytes.
// Same fields as FILETMHW, so records copy whole between them.
#define FILETMSW_TABLE(T) \
    T(FILETMSW, TSI, FILETMSW_Record, FILETMHW_FIELDS, FILETMSW_KEYS, VLM_NO_MEMOS, WORKSTATION, PASSWORD, 1)
using FILETMSW_Record = FILETMHW_Record;
#define FILETMSW_KEYS(K)                                          \
    K(TSI, NM_KEY,       UNIQUE, NOCASE, PRIMARY, ITMNAME)        \
    K(TSI, MK_KEY,       DUPS,   NOCASE, NOPRIM,  MAKE, ITMNAME)  \
    K(TSI, AT_KEY,       UNIQUE, NOCASE, NOPRIM,  ATNUM, ITMNAME) \
    K(TSI, VN_KEY,       DUPS,   NOCASE, NOPRIM,  VNAME, ITMNAME) \
    K(TSI, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  ITMNUM)
FILETMSW_TABLE(VLM_DECLARE_TABLE)

// FILETMCS: analysis by customer.
// Workstation; owner password, encrypted; structure version 1; 124 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMCS_TABLE(T) \
    T(FILETMCS, TCS, FILETMCS_Record, FILETMCS_FIELDS, FILETMCS_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMCS_FIELDS(F)                  \
    F(CNUM,       LONG)          /*    0 */ \
    F(CNAME,      STRING(40))    /*    4 */ \
    F(DNUM,       LONG)          /*   44 */ \
    F(DNAME,      STRING(40))    /*   48 */ \
    F(OPN_ISSUE,  WIDENED_LONG)  /*   88 */ \
    F(OPN_PRCNT,  DECIMAL(4, 2)) /*   92 */ \
    F(CLO_ISSUE,  WIDENED_LONG)  /*   96 */ \
    F(CLO_PRCNT,  DECIMAL(4, 2)) /*  100 */ \
    F(DISP1,      WIDENED_LONG)  /*  104 */ \
    F(DISP2,      WIDENED_LONG)  /*  108 */ \
    F(DISP3,      WIDENED_LONG)  /*  112 */ \
    F(DISP4,      WIDENED_LONG)  /*  116 */ \
    F(DISP5,      WIDENED_LONG)  /*  120 */
VLM_RECORD(FILETMCS_Record, FILETMCS_FIELDS)
#define FILETMCS_KEYS(K)                                        \
    K(TCS, ID_KEY,       UNIQUE, NOCASE, NOPRIM,  CNUM)         \
    K(TCS, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CNAME)        \
    K(TCS, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DNAME, CNAME) \
    K(TCS, PR_KEY,       DUPS,   NOCASE, NOPRIM,  -CLO_PRCNT)
FILETMCS_TABLE(VLM_DECLARE_TABLE)

// FILETMDP: analysis by department.
// Workstation; owner password, encrypted; structure version 1; 80 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMDP_TABLE(T) \
    T(FILETMDP, TDP, FILETMDP_Record, FILETMDP_FIELDS, FILETMDP_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMDP_FIELDS(F)                  \
    F(DNUM,       LONG)          /*    0 */ \
    F(DNAME,      STRING(40))    /*    4 */ \
    F(OPN_ISSUE,  WIDENED_LONG)  /*   44 */ \
    F(OPN_PRCNT,  DECIMAL(4, 2)) /*   48 */ \
    F(CLO_ISSUE,  WIDENED_LONG)  /*   52 */ \
    F(CLO_PRCNT,  DECIMAL(4, 2)) /*   56 */ \
    F(DISP1,      WIDENED_LONG)  /*   60 */ \
    F(DISP2,      WIDENED_LONG)  /*   64 */ \
    F(DISP3,      WIDENED_LONG)  /*   68 */ \
    F(DISP4,      WIDENED_LONG)  /*   72 */ \
    F(DISP5,      WIDENED_LONG)  /*   76 */
VLM_RECORD(FILETMDP_Record, FILETMDP_FIELDS)
#define FILETMDP_KEYS(K)                                      \
    K(TDP, DP_KEY,       UNIQUE, NOCASE, NOPRIM,  DNUM)       \
    K(TDP, NM_KEY,       UNIQUE, NOCASE, PRIMARY, DNAME)      \
    K(TDP, PR_KEY,       DUPS,   NOCASE, NOPRIM,  -CLO_PRCNT)
FILETMDP_TABLE(VLM_DECLARE_TABLE)

// FILETMCT: analysis by category.
// Workstation; owner password, encrypted; structure version 1; 80 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMCT_TABLE(T) \
    T(FILETMCT, TCT, FILETMCT_Record, FILETMCT_FIELDS, FILETMCT_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMCT_FIELDS(F)                 \
    F(CATNUM,    LONG)          /*    0 */ \
    F(CATNAME,   STRING(40))    /*    4 */ \
    F(OPN_ISSUE, WIDENED_LONG)  /*   44 */ \
    F(OPN_PRCNT, DECIMAL(4, 2)) /*   48 */ \
    F(CLO_ISSUE, WIDENED_LONG)  /*   52 */ \
    F(CLO_PRCNT, DECIMAL(4, 2)) /*   56 */ \
    F(DISP1,     WIDENED_LONG)  /*   60 */ \
    F(DISP2,     WIDENED_LONG)  /*   64 */ \
    F(DISP3,     WIDENED_LONG)  /*   68 */ \
    F(DISP4,     WIDENED_LONG)  /*   72 */ \
    F(DISP5,     WIDENED_LONG)  /*   76 */
VLM_RECORD(FILETMCT_Record, FILETMCT_FIELDS)
#define FILETMCT_KEYS(K)                                      \
    K(TCT, CAT_KEY,      UNIQUE, NOCASE, NOPRIM,  CATNUM)     \
    K(TCT, NM_KEY,       UNIQUE, NOCASE, PRIMARY, CATNAME)    \
    K(TCT, PR_KEY,       DUPS,   NOCASE, NOPRIM,  -CLO_PRCNT)
FILETMCT_TABLE(VLM_DECLARE_TABLE)

// FILETMUS: analysis by user.
// Workstation; owner password, encrypted; structure version 1; 88 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMUS_TABLE(T) \
    T(FILETMUS, TUS, FILETMUS_Record, FILETMUS_FIELDS, FILETMUS_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMUS_FIELDS(F)                 \
    F(USRNUM,    LONG)          /*    0 */ \
    F(USERID,    STRING(8))     /*    4 */ \
    F(UNAME,     STRING(40))    /*   12 */ \
    F(OPN_ISSUE, WIDENED_LONG)  /*   52 */ \
    F(OPN_PRCNT, DECIMAL(4, 2)) /*   56 */ \
    F(CLO_ISSUE, WIDENED_LONG)  /*   60 */ \
    F(CLO_PRCNT, DECIMAL(4, 2)) /*   64 */ \
    F(DISP1,     WIDENED_LONG)  /*   68 */ \
    F(DISP2,     WIDENED_LONG)  /*   72 */ \
    F(DISP3,     WIDENED_LONG)  /*   76 */ \
    F(DISP4,     WIDENED_LONG)  /*   80 */ \
    F(DISP5,     WIDENED_LONG)  /*   84 */
VLM_RECORD(FILETMUS_Record, FILETMUS_FIELDS)
#define FILETMUS_KEYS(K)                                      \
    K(TUS, NR_KEY,       UNIQUE, NOCASE, NOPRIM,  USRNUM)     \
    K(TUS, UR_KEY,       UNIQUE, NOCASE, PRIMARY, UNAME)      \
    K(TUS, PR_KEY,       DUPS,   NOCASE, NOPRIM,  -CLO_PRCNT)
FILETMUS_TABLE(VLM_DECLARE_TABLE)

// FILETMSM: analysis summary.
// Workstation; owner password, encrypted; structure version 1; 64 bytes.
// The counts: SHORT in the shared layout, LONG here (see dict::widenings()).
#define FILETMSM_TABLE(T) \
    T(FILETMSM, TSM, FILETMSM_Record, FILETMSM_FIELDS, FILETMSM_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define FILETMSM_FIELDS(F)                  \
    F(OPN_ISSUE,  WIDENED_LONG)  /*    0 */ \
    F(OPN_PRCNT,  DECIMAL(4, 2)) /*    4 */ \
    F(CLO_ISSUE,  WIDENED_LONG)  /*    8 */ \
    F(CLO_PRCNT,  DECIMAL(4, 2)) /*   12 */ \
    F(TOTAL_DAYS, WIDENED_LONG)  /*   16 */ \
    F(AVGDAYS,    DECIMAL(4, 2)) /*   20 */ \
    F(DISP1,      WIDENED_LONG)  /*   24 */ \
    F(DISP2,      WIDENED_LONG)  /*   28 */ \
    F(DISP3,      WIDENED_LONG)  /*   32 */ \
    F(DISP4,      WIDENED_LONG)  /*   36 */ \
    F(DISP5,      WIDENED_LONG)  /*   40 */ \
    F(DISP6,      WIDENED_LONG)  /*   44 */ \
    F(DISP7,      WIDENED_LONG)  /*   48 */ \
    F(DISP8,      WIDENED_LONG)  /*   52 */ \
    F(DISP9,      WIDENED_LONG)  /*   56 */ \
    F(DISP0,      WIDENED_LONG)  /*   60 */
VLM_RECORD(FILETMSM_Record, FILETMSM_FIELDS)
#define FILETMSM_KEYS(K)                                     \
    K(TSM, OP_KEY,       DUPS,   NOCASE, NOPRIM,  OPN_ISSUE)
FILETMSM_TABLE(VLM_DECLARE_TABLE)
