/*
 * Describes users, the signed-on user, the company profile, log-on records and discovery settings
 * as macro lists that become record structs and table declarations. All five tables are encrypted
 * and have no memos, so a struct holds a full row. One record type serves both the shared FILEUSER
 * and the workstation's FILETMUR, so a user's row can be assigned across. Reserved fields keep
 * later offsets in place: 19 bytes at 181 bring CUSTDAYS to 200. RESERVED_KEY makes the first four
 * bytes of an ILNDLGCL record unique, while FILEDISC has an empty key list and offers no key to
 * look up by.
 */
#pragma once
// Users, company profile and session tables.
// Each table: its place, protection and structure version, its fields in
// order (offsets in the comments), its keys, then its memos.
#include "common/dictionary/declare.h"

// FILEUSER: users.
// Shared; owner password, encrypted; structure version 1; 120 bytes.
#define FILEUSER_TABLE(T) \
    T(FILEUSER, USR, FILEUSER_Record, FILEUSER_FIELDS, FILEUSER_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
// The nineteen one-byte fields from ADMGRP at 43 to USRGRP5 at 61 lie side by side, so a new one
// among them moves CMPNUM and all that follows, in FILETMUR too. USERID at 2 and USRID at 112 are
// separate fields of the same width, so a mix-up of the two names still compiles. Offsets add up
// from the widths: UNAME at 18 takes 25 bytes, which gives 43 for ADMGRP.
#define FILEUSER_FIELDS(F)            \
    F(USRNUM,  SHORT)      /*    0 */ \
    F(USERID,  STRING(8))  /*    2 */ \
    F(PASSWRD, STRING(8))  /*   10 */ \
    F(UNAME,   STRING(25)) /*   18 */ \
    F(ADMGRP,  STRING(1))  /*   43 */ \
    F(APRGRP,  STRING(1))  /*   44 */ \
    F(SYSGRP,  STRING(1))  /*   45 */ \
    F(OPRGRP,  STRING(1))  /*   46 */ \
    F(PROGRP,  STRING(1))  /*   47 */ \
    F(INFOGRP, STRING(1))  /*   48 */ \
    F(ASSTGRP, STRING(1))  /*   49 */ \
    F(RESGRP,  STRING(1))  /*   50 */ \
    F(MNTGRP,  STRING(1))  /*   51 */ \
    F(SVCGRP,  STRING(1))  /*   52 */ \
    F(HLPGRP,  STRING(1))  /*   53 */ \
    F(SUPGRP,  STRING(1))  /*   54 */ \
    F(HUMGRP,  STRING(1))  /*   55 */ \
    F(SPRGRP,  STRING(1))  /*   56 */ \
    F(USRGRP1, STRING(1))  /*   57 */ \
    F(USRGRP2, STRING(1))  /*   58 */ \
    F(USRGRP3, STRING(1))  /*   59 */ \
    F(USRGRP4, STRING(1))  /*   60 */ \
    F(USRGRP5, STRING(1))  /*   61 */ \
    F(CMPNUM,  SHORT)      /*   62 */ \
    F(CMPNAME, STRING(40)) /*   64 */ \
    F(USRDATE, LONG)       /*  104 */ \
    F(USRTIME, LONG)       /*  108 */ \
    F(USRID,   STRING(8))  /*  112 */
// A text field takes just its stated width: USERID fills bytes 2 to 9 and PASSWRD starts at 10. An
// eight-character USERID leaves no room for a closing zero, so code that reads it must stop at the
// width. The struct has to exist before the FILETMUR_Record alias. In the keys below, UNAME and
// USERID compare by case, so Anna and ANNA count as two different names.
VLM_RECORD(FILEUSER_Record, FILEUSER_FIELDS)
#define FILEUSER_KEYS(K)                                  \
    K(USR, UR_KEY,       UNIQUE, CASE,   NOPRIM,  UNAME)  \
    K(USR, UN_KEY,       UNIQUE, CASE,   NOPRIM,  USERID) \
    K(USR, NR_KEY,       UNIQUE, NOCASE, NOPRIM,  USRNUM)
FILEUSER_TABLE(VLM_DECLARE_TABLE)

// FILETMUR: signed-on user of the workstation.
// Workstation; owner password, encrypted; structure version 2; 120 bytes.
// Same fields as FILEUSER, so records copy whole between them.
#define FILETMUR_TABLE(T) \
    T(FILETMUR, TUR, FILETMUR_Record, FILEUSER_FIELDS, FILETMUR_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 2)
using FILETMUR_Record = FILEUSER_Record;
// The list repeats the FILEUSER keys because each entry names its prefix, TUR here and USR there,
// and so cannot be borrowed as the field list is. Keep both lists in step, or a lookup that works
// on one table has no match in the other. All three keys are unique: a second copy of the same
// user is refused while the first is still stored, so the old row has to be overwritten or removed
// first.
#define FILETMUR_KEYS(K)                                  \
    K(TUR, UR_KEY,       UNIQUE, CASE,   NOPRIM,  UNAME)  \
    K(TUR, UN_KEY,       UNIQUE, CASE,   NOPRIM,  USERID) \
    K(TUR, NR_KEY,       UNIQUE, NOCASE, NOPRIM,  USRNUM)
// The version belongs to the table and not to the record: FILETMUR is at 2 and FILEUSER at 1,
// though both use FILEUSER_FIELDS. A change to that list alters two stored layouts, each with its
// own number. As both record names mean the same type, the compiler cannot catch a record meant
// for the other table.
FILETMUR_TABLE(VLM_DECLARE_TABLE)

// FILESTUP: company profile.
// Shared; owner password, encrypted; structure version 1; 310 bytes.
#define FILESTUP_TABLE(T) \
    T(FILESTUP, STP, FILESTUP_Record, FILESTUP_FIELDS, FILESTUP_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
#define FILESTUP_FIELDS(F)                    \
    F(CMPNUM,       SHORT)         /*    0 */ \
    F(CMPNAME,      STRING(40))    /*    2 */ \
    F(CMPADDR1,     STRING(40))    /*   42 */ \
    F(CMPADDR2,     STRING(40))    /*   82 */ \
    F(CMPCITY,      STRING(30))    /*  122 */ \
    F(CMPSTATE,     STRING(2))     /*  152 */ \
    F(CMPZIP,       LONG)          /*  154 */ \
    F(CMPPHONE,     DECIMAL(6, 0)) /*  158 */ \
    F(CMPFAX,       DECIMAL(6, 0)) /*  164 */ \
    F(RESERVED_170, RESERVED(1))   /*  170 */ \
    F(SWITCH1,      STRING(1))     /*  171 */ \
    F(SWITCH2,      STRING(1))     /*  172 */ \
    F(SWITCH3,      STRING(1))     /*  173 */ \
    F(SWITCH4,      STRING(1))     /*  174 */ \
    F(SWITCH5,      STRING(1))     /*  175 */ \
    F(SWITCH6,      STRING(1))     /*  176 */ \
    F(SWITCH7,      STRING(1))     /*  177 */ \
    F(SWITCH8,      STRING(1))     /*  178 */ \
    F(SWITCH9,      STRING(1))     /*  179 */ \
    F(SWITCH10,     STRING(1))     /*  180 */ \
    F(RESERVED_181, RESERVED(19))  /*  181 */ \
    F(CUSTDAYS,     SHORT)         /*  200 */ \
    F(COUNTIDS,     LONG)          /*  202 */ \
    F(RESERVED_206, RESERVED(28))  /*  206 */ \
    F(COUNTCSR,     LONG)          /*  234 */ \
    F(COUNTRQT,     LONG)          /*  238 */ \
    F(COUNTORD,     LONG)          /*  242 */ \
    F(COUNTITM,     LONG)          /*  246 */ \
    F(COUNTBIL,     LONG)          /*  250 */ \
    F(COUNTVNR,     LONG)          /*  254 */ \
    F(COUNTDEP,     LONG)          /*  258 */ \
    F(COUNTCUS,     LONG)          /*  262 */ \
    F(COUNTAST,     LONG)          /*  266 */ \
    F(COUNTGNR,     LONG)          /*  270 */ \
    F(COUNT1,       LONG)          /*  274 */ \
    F(COUNT2,       LONG)          /*  278 */ \
    F(COUNT3,       LONG)          /*  282 */ \
    F(COUNT4,       LONG)          /*  286 */ \
    F(COUNT5,       LONG)          /*  290 */ \
    F(USRDATE,      LONG)          /*  294 */ \
    F(USRTIME,      LONG)          /*  298 */ \
    F(USRID,        STRING(8))     /*  302 */
VLM_RECORD(FILESTUP_Record, FILESTUP_FIELDS)
#define FILESTUP_KEYS(K)                                   \
    K(STP, NM_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNAME) \
    K(STP, CN_KEY,       UNIQUE, NOCASE, NOPRIM,  CMPNUM)
FILESTUP_TABLE(VLM_DECLARE_TABLE)

// ILNDLGCL: help-desk log-on record.
// Workstation; owner password, encrypted; structure version 1; 243 bytes.
#define ILNDLGCL_TABLE(T) \
    T(ILNDLGCL, ILC, ILNDLGCL_Record, ILNDLGCL_FIELDS, ILNDLGCL_KEYS, VLM_NO_MEMOS, WORKSTATION, ENCRYPTED, 1)
#define ILNDLGCL_FIELDS(F)                \
    F(RESERVED_0, RESERVED(4)) /*    0 */ \
    F(WKSID,      STRING(60))  /*    4 */ \
    F(WKSNAME,    STRING(20))  /*   64 */ \
    F(USRNUM,     SHORT)       /*   84 */ \
    F(USERID,     STRING(8))   /*   86 */ \
    F(USRNAME,    STRING(25))  /*   94 */ \
    F(LOGDATE,    LONG)        /*  119 */ \
    F(LOGTIME,    LONG)        /*  123 */ \
    F(OFFDATE,    LONG)        /*  127 */ \
    F(OFFTIME,    LONG)        /*  131 */ \
    F(USRDATE,    LONG)        /*  135 */ \
    F(USRTIME,    LONG)        /*  139 */ \
    F(USRID,      STRING(40))  /*  143 */ \
    F(COMMENTS,   STRING(60))  /*  183 */
VLM_RECORD(ILNDLGCL_Record, ILNDLGCL_FIELDS)
#define ILNDLGCL_KEYS(K)                                      \
    K(ILC, RESERVED_KEY, UNIQUE, NOCASE, NOPRIM,  RESERVED_0) \
    K(ILC, US_KEY,       DUPS,   NOCASE, NOPRIM,  USRNAME)    \
    K(ILC, NM_KEY,       DUPS,   CASE,   NOPRIM,  WKSNAME)    \
    K(ILC, ID_KEY,       DUPS,   CASE,   NOPRIM,  WKSID)
ILNDLGCL_TABLE(VLM_DECLARE_TABLE)

// FILEDISC: discovery settings.
// Shared; owner password, encrypted; structure version 1; 255 bytes.
#define FILEDISC_TABLE(T) \
    T(FILEDISC, DIS, FILEDISC_Record, FILEDISC_FIELDS, FILEDISC_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 1)
#define FILEDISC_FIELDS(F)                 \
    F(RESERVED_0, RESERVED(12)) /*    0 */ \
    F(INTERVAL,   SHORT)        /*   12 */ \
    F(SWITCH1,    STRING(1))    /*   14 */ \
    F(SWITCH2,    STRING(1))    /*   15 */ \
    F(SWITCH3,    STRING(1))    /*   16 */ \
    F(SWITCH4,    STRING(1))    /*   17 */ \
    F(SWITCH5,    STRING(1))    /*   18 */ \
    F(PURGE,      SHORT)        /*   19 */ \
    F(COUNT1,     SHORT)        /*   21 */ \
    F(COUNT2,     SHORT)        /*   23 */ \
    F(COUNT3,     SHORT)        /*   25 */ \
    F(COUNT4,     SHORT)        /*   27 */ \
    F(COUNT5,     SHORT)        /*   29 */ \
    F(STRING1,    STRING(40))   /*   31 */ \
    F(STRING2,    STRING(40))   /*   71 */ \
    F(STRING3,    STRING(40))   /*  111 */ \
    F(STRING4,    STRING(40))   /*  151 */ \
    F(STRING5,    STRING(40))   /*  191 */ \
    F(EDATE,      LONG)         /*  231 */ \
    F(ETIME,      LONG)         /*  235 */ \
    F(USRDATE,    LONG)         /*  239 */ \
    F(USRTIME,    LONG)         /*  243 */ \
    F(USRID,      STRING(8))    /*  247 */
VLM_RECORD(FILEDISC_Record, FILEDISC_FIELDS)
#define FILEDISC_KEYS(K)
FILEDISC_TABLE(VLM_DECLARE_TABLE)
