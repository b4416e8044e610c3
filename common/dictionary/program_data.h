#pragma once
// Program-wide data that goes with the dictionary. It exists once per
// process and all threads share it; threads are fibers on one OS thread, so
// no locking is needed.
#include <cstdint>

#include "common/dictionary/decl.h"
#include "common/dictionary/declare.h"

// USER_GROUP: the signed-on user, 70 bytes. The sign-on copies the first 70
// bytes of the user record into it; only USRNUM, USERID, PASSWRD and UNAME
// line up with the user record's fields, so rights are re-read from FILEUSER.
#define USER_GROUP_FIELDS(F)      \
    F(USRNUM,  SHORT)      /*  0 */ \
    F(USERID,  STRING(8))  /*  2 */ \
    F(PASSWRD, STRING(8))  /* 10 */ \
    F(UNAME,   STRING(25)) /* 18 */ \
    F(ADMGRP,  STRING(1))  /* 43 */ \
    F(APRGRP,  STRING(1))  /* 44 */ \
    F(SYSGRP,  STRING(1))  /* 45 */ \
    F(OPRGRP,  STRING(1))  /* 46 */ \
    F(PROGRP,  STRING(1))  /* 47 */ \
    F(RESGRP,  STRING(1))  /* 48 */ \
    F(MATGRP,  STRING(1))  /* 49 */ \
    F(TECGRP,  STRING(1))  /* 50 */ \
    F(SVCGRP,  STRING(1))  /* 51 */ \
    F(HUMGRP,  STRING(1))  /* 52 */ \
    F(SPRGRP,  STRING(1))  /* 53 */ \
    F(USRDATE, LONG)       /* 54 */ \
    F(USRTIME, LONG)       /* 58 */ \
    F(USRID,   STRING(8))  /* 62 */
VLM_RECORD(UserGroup, USER_GROUP_FIELDS)
static_assert(sizeof(UserGroup) == 70);

// UGP:PASSWRD holds no secret: passwords live only in the credentials table.
extern UserGroup USER_GROUP;
inline UserGroup& UGP = USER_GROUP;

// Holds through which a procedure hands a chosen value to those it calls or starts.
extern dict::String<40> UNAME_HLD;
extern dict::String<60> CLIENTID;
extern dict::String<40> CLIENTHLD;
extern dict::String<60> COMPNAME;  // the company name, set at sign-on
extern dict::String<40> DEPTNAME;
extern dict::String<40> CUSTNAME;
extern dict::String<40> SYS_NAME;
extern std::int16_t CUSTNUM;
extern std::int16_t DEPTNUM;
// The department whose customers the customer master lists and adds to.
extern std::int16_t DEPTHOLD;
extern dict::String<40> ASSIGN_HLD;
extern dict::String<60> RPT_TITLE1;
extern dict::String<60> RPT_TITLE2;
extern dict::String<40> USERNAME;
extern dict::String<40> CATNAME;
// The category a category form hands to its solutions.
extern std::int16_t CATHOLD1;

// The day and time the sign-on window opened.
extern std::int32_t SYS_DATE;
extern std::int32_t SYS_TIME;

// The asset a form hands to the lists and prints it opens: its id and kind.
extern std::int32_t ASIDHOLD;
extern std::uint8_t ASTYHOLD;
extern std::int16_t SYSNHOLD;  // the system open in a profile form, or of an assignment being deleted
// A system profile's counts while they are made.
extern std::int16_t SRVNHOLD, HUBNHOLD, WKSNHOLD, PRTNHOLD, MODNHOLD, DEVNHOLD;
// The windows open that change systems or hub ports (the system profiles
// list, the hub-port assignment lists): while any is, the hub lists and the
// system profiles list refuse to open.
extern std::uint8_t OPN_FLAG1;

// The resource request a procedure hands to the item lists, the purchase
// step and the prints it calls; the purchase request a form hands to its
// print; whether the purchase step made at least one purchase request.
extern std::int32_t REQNHOLD;
extern std::int32_t PRQTHOLD;
extern std::uint8_t GFLAG1;
// The archived call or ticket a view hands to its print.
extern std::int32_t CALNHOLD;
extern std::int32_t SUPTHOLD;

// A list and the form it calls talk through these.
extern std::int32_t GLOBALREQUEST;
extern std::int32_t GLOBALRESPONSE;
extern std::int32_t VCRREQUEST;

// What GLOBALREQUEST and LOCALREQUEST ask of a form or list, and what it
// answers in GLOBALRESPONSE and LOCALRESPONSE.
namespace request {
inline constexpr std::int32_t Insert = 1, Change = 2, Delete = 3, Select = 4;
}
namespace response {
inline constexpr std::int32_t Completed = 1, Cancelled = 2;
}

namespace dict {

// The use counter of a table (FILEUSER::USED): how many procedures of this
// process have it open. Starts at 0.
std::int32_t& USED(const rt::TableDecl& table);

// The start of the process: holds and USER_GROUP's strings blank, numbers
// and use counters 0.
void clear_program_data();

// The descriptor of USER_GROUP, for copies by field name.
const rt::TableDecl& user_group_decl();

} // namespace dict
