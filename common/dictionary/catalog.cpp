/*
 * Keeps the dictionary's tables in one list, each_table, and derives from it at compile time both
 * the array of declarations and the array that pairs each table with its audit function.
 * stamp_audit looks a table up by address and lets that function write date, time and user into
 * the record, while find_table goes by label. widenings gathers the widened fields of these and
 * the export tables on its first call.
 */
#include "common/dictionary/catalog.h"

#include <array>
#include <type_traits>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/exports.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "runtime/values/datetime.h"

namespace dict {

namespace {

constexpr rt::TableDecl::Field marker_fields[] = {{"MARKER", rt::FieldType::RESERVED, 1, 0, 0, false}};

// Every table by its handle, in the order of its domain. The typed handles
// give both the list of declarations and each table's audit stamp.
template <class F>
constexpr auto each_table(F f) {
    return f(USR, TUR, STP, ILC, DIS,
             SVR, HUB, WKS, MTR,
             PRT, MOD, DEV, SWK, SNT,
             IPA, INA, SYS, HBA, PSV, PHB, CPF,
             CUS, CDB, DEP, CAS, DAS, TMC,
             IHW, ISW, IVT, VNR, CHW, CSW, CIV,
             CPU, CDV, THW, TSW, TIV,
             RQT, CLQ, RHW, RSW, PSM, PDT,
             CSR, CLV, CSP, CLP, CSS, SDB, TSS,
             TAS, THI, TSI, TCS, TDP, TCT, TUS, TSM,
             EHW, ESW, VHW, IVS, IWS, ISF, IUS,
             IMN, IMO, IPT, IDV);
}

constexpr auto tables = each_table([](const auto&... h) { return std::array<const rt::TableDecl*, sizeof...(h)>{h.vlm_decl...}; });

// Declared without a body: it is named inside decltype alone, to get the record type out of a
// handle.
template <class Record>
Record record_of(const Buffer<Record>&);

// The audit stamp of one table's record, by its own typed fields.
template <class Record>
void stamp(void* record) {
    // The cast is unchecked, so record must be a buffer of this very table; audited pairs each
    // function with the table of the same handle.
    Record& r = *static_cast<Record*>(record);
    static_assert(std::is_same_v<decltype(r.USRDATE), Long> && std::is_same_v<decltype(r.USRTIME), Long>);
    r.USRDATE = rt::today();
    r.USRTIME = rt::clock();
    using Id = decltype(r.USRID);
    // The type of USRID decides what identifies the user. A Short takes the user's number, with
    // the name beside it where the record has USRNAME; a field of up to 8 bytes takes USERID; a
    // longer one, say 20 bytes, takes the user's name.
    if constexpr (std::is_same_v<Id, Short>) {
        r.USRID = USER_GROUP.USRNUM;
        if constexpr (requires { r.USRNAME; }) r.USRNAME = USER_GROUP.UNAME.raw();
    } else if constexpr (sizeof(Id) <= 8) {
        r.USRID = USER_GROUP.USERID.raw();
    } else {
        r.USRID = USER_GROUP.UNAME.clipped();
    }
}

struct Audited {
    const rt::TableDecl* table;
    void (*stamp)(void* record);  // none: the table has no audit fields
};

// A record lacking one of the three fields gets a null function, and stamp is then not
// instantiated for it.
template <class Handle>
constexpr Audited audited(const Handle& h) {
    using Record = decltype(record_of(h));
    if constexpr (requires(Record& r) {
                      r.USRDATE;
                      r.USRTIME;
                      r.USRID;
                  })
        return {h.vlm_decl, &stamp<Record>};
    else
        return {h.vlm_decl, nullptr};
}

constexpr auto audits = each_table([](const auto&... h) { return std::array<Audited, sizeof...(h)>{audited(h)...}; });

const FormerName former[] = {
    {&FILEDEVC, "TYPE", "LOCATION"},
};

} // namespace

constinit const rt::TableDecl GFLATFILE{
    {.label = "GFLATFILE", .prefix = "GFL", .driver = rt::Driver::flat}, marker_fields, {}, 1};
constinit const rt::TableDecl GINDEXFILE{
    {.label = "GINDEXFILE", .prefix = "GIX", .driver = rt::Driver::indexed}, marker_fields, {}, 1};

std::span<const rt::TableDecl* const> all_tables() { return tables; }

const rt::TableDecl* find_table(std::string_view label) {
    // The match is exact, case included. The marker and export tables are not in this list, so
    // they are not searched.
    for (const rt::TableDecl* t : tables)
        if (label == t->label()) return t;
    return nullptr;
}

std::span<const FormerName> former_names() { return former; }

// Compares addresses, so the caller must pass the declaration itself and not a copy. A table that
// is not listed, or has no audit fields, leaves the record as it was.
void stamp_audit(const rt::TableDecl& table, void* record) {
    for (const Audited& a : audits)
        if (a.table == &table) {
            if (a.stamp) a.stamp(record);
            return;
        }
}

// Built once and not altered afterwards, which keeps the returned span valid. The entries point
// into the table declarations rather than copying the fields.
std::span<const Widening> widenings() {
    static const std::vector<Widening> list = [] {
        std::vector<Widening> v;
        auto add = [&](const rt::TableDecl* t) {
            for (const rt::TableDecl::Field& f : t->fields())
                if (f.widened) v.push_back({t, &f});
        };
        for (const rt::TableDecl* t : tables) add(t);
        for (const rt::TableDecl* t : export_tables()) add(t);
        return v;
    }();
    return list;
}

} // namespace dict
