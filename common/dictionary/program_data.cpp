/*
 * Holds the one copy of the values that procedures pass to each other through globals, together
 * with the signed-on user's record and the use counters of the tables. All of it starts blank or
 * zero, because clear_program_data runs once during static initialisation, and a later call puts
 * it back to that state. The holds are read and written directly; the counters and the descriptor
 * of USER_GROUP are reached through functions.
 */
#include "common/dictionary/program_data.h"

#include <unordered_map>

#include "common/dictionary/catalog.h"

#define USER_GROUP_TABLE(T) \
    T(USER_GROUP, UGP, UserGroup, USER_GROUP_FIELDS, USER_GROUP_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
// The table macro takes a key list by name, so a record without keys still needs this empty one.
#define USER_GROUP_KEYS(K)
namespace vlm_ugp {
// The namespace keeps the descriptor apart from the global record, which is also called
// USER_GROUP; user_group_decl hands the descriptor out.
USER_GROUP_TABLE(VLM_DEFINE_TABLE)
}

UserGroup USER_GROUP;
dict::String<40> UNAME_HLD;
dict::String<60> CLIENTID;
dict::String<40> CLIENTHLD;
dict::String<60> COMPNAME;
dict::String<40> DEPTNAME;
dict::String<40> CUSTNAME;
dict::String<40> SYS_NAME;
std::int16_t CUSTNUM = 0;
std::int16_t DEPTNUM = 0;
std::int16_t DEPTHOLD = 0;
dict::String<40> ASSIGN_HLD;
dict::String<60> RPT_TITLE1;
dict::String<60> RPT_TITLE2;
dict::String<40> USERNAME;
dict::String<40> CATNAME;
std::int16_t CATHOLD1 = 0;
std::int32_t SYS_DATE = 0;
std::int32_t SYS_TIME = 0;
std::int32_t ASIDHOLD = 0;
std::uint8_t ASTYHOLD = 0;
std::int16_t SYSNHOLD = 0;
std::int16_t SRVNHOLD = 0, HUBNHOLD = 0, WKSNHOLD = 0, PRTNHOLD = 0, MODNHOLD = 0, DEVNHOLD = 0;
std::uint8_t OPN_FLAG1 = 0;
std::int32_t REQNHOLD = 0;
std::int32_t PRQTHOLD = 0;
std::uint8_t GFLAG1 = 0;
std::int32_t CALNHOLD = 0;
std::int32_t SUPTHOLD = 0;
std::int32_t GLOBALREQUEST = 0;
std::int32_t GLOBALRESPONSE = 0;
std::int32_t VCRREQUEST = 0;

namespace dict {

namespace {

// The map is built at the first call, so start-up code can use it whatever order static
// initialisation takes.
std::unordered_map<const rt::TableDecl*, std::int32_t>& counters() {
    static std::unordered_map<const rt::TableDecl*, std::int32_t> map;
    return map;
}

// Globals of namespace scope are zero before any code runs; the strings
// still need their blanks, as the process start gives them.
[[maybe_unused]] const bool blanked_at_start = [] {
    // Objects of one source file are initialised in the order they are defined, so the strings,
    // USER_GROUP and its descriptor are complete by now. This has to stay below them.
    clear_program_data();
    return true;
}();

} // namespace

// The key is the descriptor's address, so callers must pass the same object each time. A table not
// seen before gets an entry of 0, and adding others does not invalidate the reference returned.
std::int32_t& USED(const rt::TableDecl& table) { return counters()[&table]; }

const rt::TableDecl& user_group_decl() { return vlm_ugp::USER_GROUP; }

// A global added above needs its line here too, or a second call would leave its old value
// standing.
void clear_program_data() {
    for (auto* hold : {&UNAME_HLD, &CLIENTHLD, &DEPTNAME, &CUSTNAME, &SYS_NAME, &ASSIGN_HLD, &USERNAME, &CATNAME})
        *hold = "";
    // These are 60 wide, not 40, and a braced list must hold pointers of one type, hence a second
    // loop.
    for (auto* hold : {&CLIENTID, &COMPNAME, &RPT_TITLE1, &RPT_TITLE2}) *hold = "";
    SYS_DATE = 0;
    SYS_TIME = 0;
    CATHOLD1 = 0;
    CUSTNUM = 0;
    DEPTNUM = 0;
    DEPTHOLD = 0;
    ASIDHOLD = 0;
    ASTYHOLD = 0;
    SYSNHOLD = 0;
    SRVNHOLD = HUBNHOLD = WKSNHOLD = PRTNHOLD = MODNHOLD = DEVNHOLD = 0;
    OPN_FLAG1 = 0;
    REQNHOLD = 0;
    PRQTHOLD = 0;
    GFLAG1 = 0;
    CALNHOLD = 0;
    SUPTHOLD = 0;
    clear_record(user_group_decl(), &USER_GROUP);
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;
    VCRREQUEST = 0;
    // This drops the entries instead of zeroing them, so a reference obtained from USED earlier
    // must not be used afterwards.
    counters().clear();
}

} // namespace dict
