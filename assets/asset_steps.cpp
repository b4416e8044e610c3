/*
 * Carries one asset's details into the tables that repeat them: the address and number registries,
 * stock, customers, profiles, hub assignments and workstation software. read_asset copies the
 * loaded row into an Asset, and the other steps work from that copy or from a bare id or name. The
 * steps share the tables' record buffers, so a lookup replaces whatever that table's buffer held
 * before. update_customer may change the Asset's customer number, so steps that store the number
 * belong after it. It also hands back the cache row as bytes, which write_customer_cache writes to
 * FILECUST as a separate step.
 */
#include "assets/asset_steps.h"

#include <cstring>
#include <utility>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/customer_numbers.h"
#include "common/dictionary/values.h"
#include "runtime/values/datetime.h"
#include "runtime/table/table.h"

namespace assets {
namespace {

rt::Table& T(const dict::TableDecl& d) { return dict::table(d); }

// Reads `t` whole in `key` order, calling `row` for each record.
template <class F>
void each(rt::Table& t, const dict::KeyRef& key, F row) {
    // Any table error ends the loop, the end of the table included, and the caller gets no sign of
    // which it was.
    t.clear();
    t.set(dict::layer_key(key));
    for (t.next(); rt::table_error() == 0; t.next()) row();
}

// Fills a registry entry (FILEIPAD or FILEINAS) from the asset.
void fill_entry(rt::Table& t, const Asset& a, bool ip) {
    t.field("DEVNAME").set(a.name);
    t.field("DEVTYPE").set(a.devtype);
    t.field("ASSETID").set(a.assetid);
    // The upper half of the number is dropped and the rest is read as signed: 1200 stays 1200, but
    // 40000 is stored as -25536.
    if (ip) {
        // The IP entry keeps the internal number in 16 bits.
        t.field("INASSET").set(static_cast<std::int64_t>(static_cast<std::int16_t>(a.inasset & 0xFFFF)));
        t.field("IPADDRESS").set(a.ipaddress);
    } else {
        t.field("INASSET").set(a.inasset);
        t.field("SERIALID").set(a.serial);
    }
    t.field("MAKE").set(a.make);
    t.field("MODEL").set(a.model);
    t.field("CNUM").set(a.custid);
    t.field("CNAME").set(a.custname);
    t.field("DNUM").set(a.deptid);
    t.field("DNAME").set(a.deptname);
}

// Looks the entry up by asset id, not by address or number, so an asset whose value changes keeps
// its one entry and has it rewritten in place. With no entry found, one is added.
void update_entry(const dict::TableDecl& decl, const dict::KeyRef& by_asset, const Asset& a, bool ip) {
    rt::Table& t = T(decl);
    t.clear();
    t.field("ASSETID").set(a.assetid);
    t.get(dict::layer_key(by_asset));
    if (rt::table_error() == 0) {
        fill_entry(t, a, ip);
        t.put();
    } else {
        // The lookup was made with ASSETID set in this buffer, so it is emptied again to keep the
        // new entry to what fill_entry sets.
        t.clear();
        fill_entry(t, a, ip);
        t.add();
    }
}

void remove_entry(const dict::TableDecl& decl, const dict::KeyRef& by_asset, std::int32_t assetid) {
    rt::Table& t = T(decl);
    t.clear();
    t.field("ASSETID").set(assetid);
    t.get(dict::layer_key(by_asset));
    if (rt::table_error() == 0) t.erase();
}

// Zero stands for no value, so many assets may have it at once. Otherwise a row holding the value
// blocks it, except when the asset being changed owns that row: with the value held by asset 12,
// changing asset 12 passes, while changing asset 15 or inserting any asset does not.
bool value_free(const dict::TableDecl& decl, const dict::KeyRef& by_value, const char* field, double value,
                std::int32_t assetid, bool inserting) {
    if (value == 0) return true;
    rt::Table& t = T(decl);
    t.clear();
    t.field(field).set(value);
    t.get(dict::layer_key(by_value));
    if (rt::table_error() != 0) return true;
    return !inserting && t.field("ASSETID").integer() == assetid;
}

}  // namespace

// Does no lookup of its own: the caller must already have the wanted row in the table's record
// buffer. The name's field differs between asset tables, so the caller passes it in, together with
// the device type.
Asset read_asset(const dict::TableDecl& table, const char* name, std::string devtype) {
    rt::Table& t = T(table);
    Asset a;
    a.devtype = std::move(devtype);
    a.assetid = static_cast<std::int32_t>(t.field("ASSETID").integer());
    a.name = t.field(name).text();
    a.make = t.field("MAKE").text();
    a.model = t.field("MODEL").text();
    a.serial = t.field("SERIALID").text();
    a.inasset = static_cast<std::int32_t>(t.field("INASSET").integer());
    a.ipaddress = t.field("IPADDRESS").real();
    a.custid = static_cast<std::int32_t>(t.field("CUSTID").integer());
    a.deptid = static_cast<std::int32_t>(t.field("DEPTID").integer());
    a.custname = t.field("CUSTNAME").text();
    a.deptname = t.field("DEPTNAME").text();
    return a;
}

bool ip_address_free(const Asset& a, bool inserting) {
    return value_free(FILEIPAD, IPA_IP_KEY, "IPADDRESS", a.ipaddress, a.assetid, inserting);
}

// The number passes through a double on its way to the lookup, which holds each 32-bit integer
// exactly.
bool internal_number_free(const Asset& a, bool inserting) {
    return value_free(FILEINAS, INA_IN_KEY, "INASSET", a.inasset, a.assetid, inserting);
}

// A zero address writes nothing and leaves an earlier entry standing; taking that one out is the
// work of remove_ip_address.
void update_ip_address(const Asset& a) {
    if (a.ipaddress != 0) update_entry(FILEIPAD, IPA_AS_KEY, a, true);
}

void update_internal_number(const Asset& a) {
    if (a.inasset != 0) update_entry(FILEINAS, INA_AS_KEY, a, false);
}

void remove_ip_address(std::int32_t assetid) { remove_entry(FILEIPAD, IPA_AS_KEY, assetid); }
void remove_internal_number(std::int32_t assetid) { remove_entry(FILEINAS, INA_AS_KEY, assetid); }

// Takes one unit off the item named like the model. The result is false when there is no such
// item, when none is left, or when the write fails.
bool take_stock(const std::string& model) {
    rt::Table& t = T(FILEIVHW);
    t.clear();
    t.field("ITMNAME").set(model);
    t.get(dict::layer_key(IHW_NM_KEY));
    if (rt::table_error() != 0 || t.field("ITMQTY").integer() <= 0) return false;
    const std::int64_t qty = t.field("ITMQTY").integer() - 1;
    t.field("ITMQTY").set(qty);
    // The total is worked out afresh from what remains: 5 in stock at 20.00 becomes 4 with a total
    // of 80.00.
    t.field("ITMTOTAL").set(static_cast<double>(qty) * t.field("ITMPRICE").real());
    t.put();
    return rt::table_error() == 0;
}

namespace {

// The length is passed explicitly because a record may contain zero bytes, at which a plain C
// string would stop.
std::string image(rt::Table& t) { return std::string(t.record(), static_cast<std::size_t>(t.record_length())); }

// The master row's audit fields follow the cache row's.
void master_audit_from(rt::Table& cdb, rt::Table& cus) {
    for (const char* f : {"USRDATE", "USRTIME"}) cdb.field(f).set(cus.field(f).integer());
    cdb.field("USRID").set(cus.field("USRID").text());
}

}  // namespace

// Tries three sources in turn: the cache by name, then the master by name, then a new customer
// built from the asset's department. The master is written here, but the cache row is only
// prepared in the buffer and returned in the step. An empty customer name does nothing.
CustomerStep update_customer(Asset& a) {
    CustomerStep s;
    if (a.custname.empty()) return s;
    rt::Table& cus = T(FILECUST);
    rt::Table& cdb = T(FILECSDB);
    cus.clear();
    cus.field("CNAME").set(a.custname);
    cus.get(dict::layer_key(CUS_NM_KEY));
    if (rt::table_error() == 0) {
        // Stamped before the image is taken and before the master copies the audit fields, so both
        // carry the same stamp.
        dict::stamp_audit(FILECUST, cus.record());
        cus.field("SWITCH01").set("Change Record");
        s.cache = true;
        s.row = image(cus);
        cdb.clear();
        cdb.field("CNAME").set(a.custname);
        cdb.get(dict::layer_key(CDB_NM_KEY));
        if (rt::table_error() == 0) {
            master_audit_from(cdb, cus);
            cdb.put();
        } else {
            cdb.clear();
            dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
            cdb.field("SWITCH01").set("");
            cdb.add();
        }
        return s;
    }
    // Known to the master but not active in this cache: taken over with its
    // number rather than created a second time.
    cdb.clear();
    cdb.field("CNAME").set(a.custname);
    cdb.get(dict::layer_key(CDB_NM_KEY));
    if (rt::table_error() == 0) {
        cus.clear();
        dict::copy_by_name(FILECUST, cus.record(), FILECSDB, cdb.record());
        dict::stamp_audit(FILECUST, cus.record());
        cus.field("SWITCH01").set("Change Record");
        s.cache = true;
        s.row = image(cus);
        // The asset takes the master's number, so later steps that store custid agree with the
        // existing customer.
        a.custid = static_cast<std::int32_t>(cdb.field("CNUM").integer());
        master_audit_from(cdb, cus);
        cdb.put();
        return s;
    }
    // A new customer borrows its address and account number from the department, so without one
    // nothing is created.
    if (a.deptid == 0) return s;
    rt::Table& dep = T(FILEDEPT);
    dep.clear();
    dep.field("DNUM").set(a.deptid);
    dep.get(dict::layer_key(DEP_DP_KEY));
    if (int e = rt::table_error()) {
        // The lookup's error code is kept, so the caller can tell why no customer was made.
        s.no_department = e;
        return s;
    }
    cus.clear();
    cus.field("CNAME").set(a.custname);
    const std::pair<const char*, const char*> address[] = {
        {"CADDR1", "DADDR1"}, {"CADDR2", "DADDR2"}, {"CCITY", "DCITY"}, {"CSTATE", "DSTATE"}};
    for (const auto& [to, from] : address) cus.field(to).set(dep.field(from).text());
    cus.field("CZIP").set(dep.field("DZIP").real());
    cus.field("CACCTNUM").set(dep.field("DACCTNUM").integer());
    cus.field("EDATE").set(static_cast<std::int64_t>(rt::today()));
    cus.field("ETIME").set(static_cast<std::int64_t>(rt::clock()));
    cus.field("DNUM").set(dep.field("DNUM").integer());
    cus.field("DNAME").set(dep.field("DNAME").text());
    dict::stamp_audit(FILECUST, cus.record());
    cus.field("SWITCH01").set("Add Record");
    cdb.clear();
    // The master row is filled before the numbering call, and the number is read back from this
    // same buffer afterwards.
    dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
    cdb.field("SWITCH01").set("");
    switch (services::add_numbered_customer()) {
    case services::Numbered::added:
        a.custid = static_cast<std::int32_t>(cdb.field("CNUM").integer());
        // The number must be in the cache buffer before the image is taken, or the returned row
        // would lack it.
        cus.field("CNUM").set(a.custid);
        s.cache = true;
        s.row = image(cus);
        break;
    case services::Numbered::refused:
        s.refused = true;
        break;
    case services::Numbered::failed:
        break;
    }
    return s;
}

void write_customer_cache(const CustomerStep& step) {
    if (!step.cache) return;
    rt::Table& cus = T(FILECUST);
    // The first copy serves only to read the name out of the raw bytes. The bytes must come from
    // image() on this same table, since the copy trusts their length.
    std::memcpy(cus.record(), step.row.data(), step.row.size());
    const std::string name = cus.field("CNAME").text();
    cus.clear();
    cus.field("CNAME").set(name);
    cus.get(dict::layer_key(CUS_NM_KEY));
    const bool found = rt::table_error() == 0;
    // The lookup has overwritten the buffer with the stored row, so the image is laid in again
    // before the write.
    std::memcpy(cus.record(), step.row.data(), step.row.size());
    if (found) cus.put();
    else cus.add();
}

void update_customer_profile(const Asset& a) {
    if (a.custname.empty()) return;
    rt::Table& t = T(FILECSAS);
    t.clear();
    t.field("CNAME").set(a.custname);
    t.get(dict::layer_key(CAS_NM_KEY));
    // An existing profile is left as it is, even if the asset now names another department; this
    // step only fills a gap.
    if (rt::table_error() == 0) return;
    t.clear();
    t.field("CNAME").set(a.custname);
    t.field("CNUM").set(a.custid);
    t.field("DNUM").set(a.deptid);
    t.field("DNAME").set(a.deptname);
    t.add();
}

void update_department_profile(const Asset& a) {
    if (a.deptname.empty()) return;
    rt::Table& t = T(FILEDPAS);
    t.clear();
    t.field("DNAME").set(a.deptname);
    t.get(dict::layer_key(DAS_NM_KEY));
    if (rt::table_error() == 0) return;
    t.clear();
    t.field("DNUM").set(a.deptid);
    t.field("DNAME").set(a.deptname);
    t.add();
}

void add_cpu(const std::string& cpu) {
    if (cpu.empty()) return;
    rt::Table& t = T(FILECCPU);
    t.clear();
    t.field("CATNAME").set(cpu);
    t.get(dict::layer_key(CPU_NM_KEY));
    if (rt::table_error() == 0) return;
    t.clear();
    t.field("CATNAME").set(cpu);
    t.add();
}

namespace {

// CHECK_SYSTEMS: the customer gets a system profile for the hub row's system.
void check_systems(rt::Table& hub) {
    if (hub.field("CNAME").blank()) return;
    // Taken after the blank-name return, so each path from here reaches the matching release
    // below.
    services::take_use(FILECSPF);
    rt::Table& t = T(FILECSPF);
    t.clear();
    t.field("CNAME").set(hub.field("CNAME").text());
    t.field("SYSID").set(hub.field("SYSID").integer());
    t.get(dict::layer_key(CPF_SYS_KEY));
    if (rt::table_error() != 0) {
        t.clear();
        t.field("SYSID").set(hub.field("SYSID").integer());
        t.field("SYSNAME").set(hub.field("SYSNAME").text());
        t.field("CNAME").set(hub.field("CNAME").text());
        t.field("CNUM").set(hub.field("CNUM").integer());
        t.field("DNUM").set(hub.field("DNUM").integer());
        t.field("DNAME").set(hub.field("DNAME").text());
        t.add();
    }
    services::release_use(FILECSPF);
}

}  // namespace

void update_hub_assignments(const Asset& a) {
    rt::Table& t = T(FILEHBAS);
    // Only this asset's rows, read by the asset-id key.
    t.clear();
    t.field("ASSETID").set(a.assetid);
    t.set_value(dict::layer_key(HBA_AS_KEY));
    // The key runs on into the next asset's rows, so the id is checked each time: with ids 7, 7, 9
    // the loop for 7 stops at 9. The rewritten fields leave ASSETID alone.
    for (t.next(); rt::table_error() == 0 && t.field("ASSETID").integer() == a.assetid; t.next()) {
        t.field("DEVNAME").set(a.name);
        t.field("MAKE").set(a.make);
        t.field("MODEL").set(a.model);
        t.field("CNUM").set(a.custid);
        t.field("CNAME").set(a.custname);
        t.field("DNUM").set(a.deptid);
        t.field("DNAME").set(a.deptname);
        t.field("IPADDRESS").set(a.ipaddress);
        t.put();
        // Runs after the row has its new customer, because the profile is looked up and filled
        // from the row's own fields.
        check_systems(t);
    }
}

void purge_hub_assignments(std::int32_t assetid) {
    rt::Table& t = T(FILEHBAS);
    t.clear();
    t.field("ASSETID").set(assetid);
    t.set_value(dict::layer_key(HBA_AS_KEY));
    for (t.next(); rt::table_error() == 0 && t.field("ASSETID").integer() == assetid; t.next()) t.erase();
}

void rename_workstation_software(const std::string& old_name, const std::string& new_name) {
    if (old_name == new_name) return;
    rt::Table& t = T(FILESWWK);
    each(t, SWK_WK_KEY, [&] {
        // A renamed row no longer matches the old name, so meeting it again in the walk does no
        // harm.
        if (t.field("WKSNAME").text() != old_name) return;
        t.field("WKSNAME").set(new_name);
        t.put();
    });
}

void purge_workstation_software(const std::string& name) {
    rt::Table& t = T(FILESWWK);
    each(t, SWK_WK_KEY, [&] {
        if (t.field("WKSNAME").text() == name) t.erase();
    });
}

void purge_client(const std::string& wksid) {
    // An empty id would match the devices that belong to no workstation and rewrite them all for
    // nothing.
    if (wksid.empty()) return;
    for (const dict::TableDecl* d : {&FILEMNTR, &FILEPRTR, &FILEMODM, &FILEDEVC}) {
        services::TableUses use{d};
        rt::Table& t = T(*d);
        t.clear();
        t.set();
        for (t.next(); rt::table_error() == 0; t.next()) {
            if (t.field("WKSID").text() != wksid) continue;
            // Only the link to the workstation is cleared; the device's row stays.
            t.field("WKSID").set("");
            t.put();
        }
    }
}

// Trailing blanks are ignored, but case and leading blanks count: "DISCOVER  " matches, "Discover"
// does not.
bool discovered(const std::string& sysname) {
    std::string s = sysname;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s == "DISCOVER";
}

}  // namespace assets
