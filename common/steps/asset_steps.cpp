/*
 * Keeps the tables that repeat an asset's data in step with the asset: the address and
 * internal-number registries, stock, customers, profiles, hub rows and software rows. read_asset
 * turns a device record into an Asset, and most other steps look rows up from it or from its id
 * and then refill, add or erase them. The steps share one record buffer per table and one error
 * state, so a lookup replaces what a buffer held and its outcome must be tested at once. Customers
 * take two phases: update_customer prepares the cache row, and write_customer_cache stores it.
 */
#include "common/steps/asset_steps.h"

#include <cstring>
#include <utility>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/values.h"
#include "common/services/checkopen.h"
#include "common/services/customer_numbers.h"
#include "common/steps/asset_tables.h"
#include "runtime/table/table.h"
#include "runtime/values/convert.h"
#include "runtime/values/datetime.h"

namespace steps {
namespace {

bool ok() { return rt::table_error() == 0; }

// Reads the key's table whole in its order, calling `row` for each record;
// false when a read or a write of `row` failed.
template <class F>
bool each(const rt::Key& key, F row) {
    rt::Table& t = rt::table(*key.table);
    t.clear();
    t.set(key);
    for (t.next(); ok(); t.next()) {
        row(t);
        // A failed write has to be caught here, before next() replaces the error state. For the
        // same reason a row callback must not end on a lookup that found nothing, or the walk
        // stops as failed.
        if (!ok()) return false;
    }
    // Running out of records is the one good ending; any other error means the table was not read
    // to its end.
    return rt::table_error() == rt::code::end_of_records;
}

// What both registries (FILEIPAD, FILEINAS) hold of an asset.
template <class Registry>
void fill_entry(const Registry& r, const Asset& a) {
    // Fills the record buffer only; the put or add is left to the caller. It is a template because
    // the two registries are different record types with the same field names.
    r->DEVNAME = a.name;
    r->DEVTYPE = a.devtype;
    r->ASSETID = a.assetid;
    r->MAKE = a.make;
    r->MODEL = a.model;
    r->CNUM = a.custid;
    r->CNAME = a.custname;
    r->DNUM = a.deptid;
    r->DNAME = a.deptname;
}

void fill_ip_entry(const Asset& a) {
    fill_entry(IPA, a);
    IPA->INASSET = a.inasset;
    IPA->IPADDRESS = a.ipaddress;
}

void fill_inasset_entry(const Asset& a) {
    fill_entry(INA, a);
    INA->INASSET = a.inasset;
    INA->SERIALID = a.serial;
}

// The asset's one entry of a registry, read by `by_asset`: refilled, or added.
template <class Registry>
void update_entry(const Registry& r, const rt::Key& by_asset, const Asset& a, void (*fill)(const Asset&)) {
    rt::Table& t = rt::table(*by_asset.table);
    t.clear();
    r->ASSETID = a.assetid;
    t.get(by_asset);
    // On a hit the buffer holds the stored row, so fields that fill does not set keep their
    // values. Otherwise the buffer is cleared again first, so that nothing left in it reaches the
    // new row.
    if (ok()) {
        fill(a);
        t.put();
    } else {
        t.clear();
        fill(a);
        t.add();
    }
}

// An asset without an entry counts as done, so only a read error other than not_found, or a failed
// erase, gives false.
template <class Registry>
bool remove_entry(const Registry& r, const rt::Key& by_asset, std::int32_t assetid) {
    rt::Table& t = rt::table(*by_asset.table);
    t.clear();
    r->ASSETID = assetid;
    t.get(by_asset);
    if (!ok()) return rt::table_error() == rt::code::not_found;
    // A row found under id 0 is left in place and counted, and the step still succeeds.
    if (assetid == 0) {
        ++unowned_rows_left();
        return true;
    }
    t.erase();
    return ok();
}

// After the value was put in the cleared buffer: free unless another asset's
// entry holds it.
template <class Registry>
bool free_for(const Registry& r, const rt::Key& by_value, const Asset& a, bool inserting) {
    rt::table(*by_value.table).get(by_value);
    if (!ok()) return true;
    // An asset being changed may keep its own value, while one being inserted cannot own an entry
    // yet. With the value held by asset 7, a change to asset 7 passes; a change to asset 8 or any
    // insert does not.
    return !inserting && r->ASSETID == a.assetid;
}

}  // namespace

// One running count for the whole process, shared by the purge steps that leave rows of id 0 in
// place. Nothing in these steps resets it; a caller can do so through the reference.
std::int64_t& unowned_rows_left() {
    static std::int64_t left = 0;
    return left;
}

// Reads whatever record is in the table's buffer, so the caller must have loaded it. The field map
// hides the different field names of the device tables, and the device type comes from the map,
// not from the record.
Asset read_asset(const rt::TableDecl& table) {
    const AssetFields& m = asset_fields(table);
    auto text = [](const rt::FieldRef& f) { return rt::field(f).text(); };
    auto number = [](const rt::FieldRef& f) { return static_cast<std::int32_t>(rt::field(f).integer()); };
    Asset a;
    a.devtype = m.kind;
    a.assetid = number(m.ASSETID);
    a.name = text(m.NAME);
    a.make = text(m.MAKE);
    a.model = text(m.MODEL);
    a.serial = text(m.SERIALID);
    a.inasset = number(m.INASSET);
    // Not each device table has this field; where the map lacks it, the Asset keeps its default.
    // The same goes for the customer id and name below.
    if (m.IPADDRESS) a.ipaddress = rt::field(*m.IPADDRESS).real();
    if (m.CUSTID) a.custid = number(*m.CUSTID);
    a.deptid = number(m.DEPTID);
    if (m.CUSTNAME) a.custname = text(*m.CUSTNAME);
    a.deptname = text(m.DEPTNAME);
    return a;
}

// Address 0 stands for none and is free for any number of assets. For other values the check
// overwrites the FILEIPAD buffer.
bool ip_address_free(const Asset& a, bool inserting) {
    if (a.ipaddress == 0) return true;
    rt::table(FILEIPAD).clear();
    IPA->IPADDRESS = a.ipaddress;
    return free_for(IPA, IPA_IP_KEY, a, inserting);
}

bool internal_number_free(const Asset& a, bool inserting) {
    if (a.inasset == 0) return true;
    rt::table(FILEINAS).clear();
    INA->INASSET = a.inasset;
    return free_for(INA, INA_IN_KEY, a, inserting);
}

// An address of 0 leaves an existing entry as it is; taking the entry away is the job of
// remove_ip_address.
void update_ip_address(const Asset& a) {
    if (a.ipaddress != 0) update_entry(IPA, IPA_AS_KEY, a, fill_ip_entry);
}

void update_internal_number(const Asset& a) {
    if (a.inasset != 0) update_entry(INA, INA_AS_KEY, a, fill_inasset_entry);
}

bool remove_ip_address(std::int32_t assetid) { return remove_entry(IPA, IPA_AS_KEY, assetid); }
bool remove_internal_number(std::int32_t assetid) { return remove_entry(INA, INA_AS_KEY, assetid); }

// False means that the item exists but none is left, or that the lowered quantity could not be
// written.
bool take_stock(const rt::TableDecl& inventory, const std::string& item) {
    // Both inventories share one layout; each is read by its own name key.
    const rt::Key& by_name = &inventory == &FILEIVSW ? ISW_NM_KEY : IHW_NM_KEY;
    rt::Table& t = rt::table(*by_name.table);
    auto* r = reinterpret_cast<FILEIVHW_Record*>(t.record());
    t.clear();
    r->ITMNAME = item;
    t.get(by_name);
    if (!ok()) return true;  // no such item: no stock to take
    if (r->ITMQTY <= 0) return false;
    --r->ITMQTY;
    // The total follows the new quantity: 3 items at 20 become 2 with a total of 40.
    r->ITMTOTAL = r->ITMQTY * r->ITMPRICE;
    t.put();
    return ok();
}

namespace {

// Copies by record length and not as a C string, because a record may hold zero bytes.
std::string image(rt::Table& t) { return std::string(t.record(), static_cast<std::size_t>(t.record_length())); }

// The master row's audit fields follow the cache row's.
void master_audit_from_cache() {
    // The cache row has to be stamped before this runs, or the master would take over its old
    // audit values.
    CDB->USRDATE = CUS->USRDATE;
    CDB->USRTIME = CUS->USRTIME;
    CDB->USRID = CUS->USRID;
}

// The master row of the customer named `name` in its buffer; false when none.
bool get_master(const std::string& name) {
    // Overwrites the FILECSDB buffer. After a true result callers edit or copy the row found
    // there.
    rt::table(FILECSDB).clear();
    CDB->CNAME = name;
    rt::table(FILECSDB).get(CDB_NM_KEY);
    return ok();
}

}  // namespace

CustomerStep update_customer(Asset& a, const std::function<void()>& auto_update) {
    CustomerOptions o;
    o.auto_update = auto_update;
    return update_customer(a, o);
}

// Tries three sources in turn: the cache, the master, and last a new customer built from the
// asset's department. The cache row is never written here but returned in the step; the master is
// written at once when the options ask for it.
CustomerStep update_customer(Asset& a, const CustomerOptions& o) {
    CustomerStep s;
    if (a.custname.empty()) return s;
    // Runs the caller's hook, if there is one, at most once per call and before any write to the
    // master.
    auto master = [&] {
        if (o.auto_update) o.auto_update();
    };
    rt::Table& cus = rt::table(FILECUST);
    rt::Table& cdb = rt::table(FILECSDB);
    auto phone = [&o](auto& buffer) {
        if (o.phone) buffer->CPHONE.set_units(*o.phone);
    };
    auto write_master = [&](bool add) {
        if (add) cdb.add();
        else cdb.put();
        // Kept at once, since the next table call replaces the error state.
        s.master_error = rt::table_error();
    };
    cus.clear();
    CUS->CNAME = a.custname;
    cus.get(CUS_NM_KEY);
    if (ok()) {
        phone(CUS);
        dict::stamp_audit(FILECUST, cus.record());
        CUS->SWITCH01 = "Change Record";
        s.cache = true;
        // The image is taken now because the FILECUST buffer is shared and may hold another row by
        // the time write_customer_cache runs.
        s.row = image(cus);
        if (!o.master) return s;
        master();
        if (get_master(a.custname)) {
            phone(CDB);
            master_audit_from_cache();
            write_master(false);
        } else {
            // The missing master row is built from the cache fields of the same name. SWITCH01 is
            // then blanked, because its change mark is meant for the cache row.
            cdb.clear();
            dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
            CDB->SWITCH01 = "";
            write_master(true);
        }
        return s;
    }
    // Known to the master but not active in this cache: taken over with its
    // number rather than created a second time.
    if (get_master(a.custname)) {
        if (o.master) master();
        cus.clear();
        dict::copy_by_name(FILECUST, cus.record(), FILECSDB, cdb.record());
        phone(CUS);
        dict::stamp_audit(FILECUST, cus.record());
        CUS->SWITCH01 = "Change Record";
        s.cache = true;
        s.row = image(cus);
        // The number goes back into the caller's asset, so steps that run later with the same
        // asset store the master's number.
        a.custid = CDB->CNUM;
        if (o.master) {
            phone(CDB);
            master_audit_from_cache();
            write_master(false);
        }
        return s;
    }
    // A new customer takes its address and account from a department, so without one nothing is
    // created and the step comes back empty.
    if (a.deptid == 0) return s;
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = a.deptid;
    dep.get(DEP_DP_KEY);
    // The lookup's error code is handed back as the reason, and neither the cache nor the master
    // is touched.
    if (int e = rt::table_error()) {
        s.no_department = e;
        return s;
    }
    cus.clear();
    CUS->CNAME = a.custname;
    CUS->CADDR1 = DEP->DADDR1;
    CUS->CADDR2 = DEP->DADDR2;
    CUS->CCITY = DEP->DCITY;
    CUS->CSTATE = DEP->DSTATE;
    CUS->CZIP = DEP->DZIP;
    CUS->CACCTNUM = DEP->DACCTNUM;
    CUS->EDATE = rt::today();
    CUS->ETIME = rt::clock();
    CUS->DNUM = DEP->DNUM;
    CUS->DNAME = DEP->DNAME;
    phone(CUS);
    dict::stamp_audit(FILECUST, cus.record());
    CUS->SWITCH01 = "Add Record";
    if (!o.master || !o.number_new) {
        // Numbered when the cache is merged into the master.
        s.cache = true;
        s.row = image(cus);
        return s;
    }
    cdb.clear();
    dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
    CDB->SWITCH01 = "";
    master();
    // The new row is taken from the FILECSDB buffer, and its number is read back from there. When
    // it is refused or fails, cache stays false, so write_customer_cache later stores nothing.
    switch (services::add_numbered_customer()) {
    case services::Numbered::added:
        a.custid = CDB->CNUM;
        s.created = a.custid;
        CUS->CNUM = a.custid;
        s.cache = true;
        s.row = image(cus);
        break;
    case services::Numbered::refused:
        s.refused = true;
        break;
    case services::Numbered::failed:
        s.master_error = rt::table_error();
        break;
    }
    return s;
}

int write_customer_cache(const CustomerStep& step) {
    if (!step.cache) return 0;
    rt::Table& cus = rt::table(FILECUST);
    // The row is loaded once just to learn its name, for the key lookup that follows.
    std::memcpy(cus.record(), step.row.data(), step.row.size());
    const std::string name = CUS->CNAME.str();
    cus.clear();
    CUS->CNAME = name;
    cus.get(CUS_NM_KEY);
    const bool found = ok();
    // The lookup replaced the buffer, so the prepared row is loaded again. The lookup decides
    // between put and add, as the row may have appeared or gone since the step was prepared.
    std::memcpy(cus.record(), step.row.data(), step.row.size());
    if (found) cus.put();
    else cus.add();
    return rt::table_error();
}

void update_customer_profile(const Asset& a) {
    if (a.custname.empty()) return;
    rt::Table& t = rt::table(FILECSAS);
    t.clear();
    CAS->CNAME = a.custname;
    t.get(CAS_NM_KEY);
    // An existing profile is left unchanged, even if its number or department differs from the
    // asset's.
    if (ok()) return;
    t.clear();
    CAS->CNAME = a.custname;
    CAS->CNUM = a.custid;
    CAS->DNUM = a.deptid;
    CAS->DNAME = a.deptname;
    t.add();
}

void update_department_profile(const Asset& a) {
    if (a.deptname.empty()) return;
    rt::Table& t = rt::table(FILEDPAS);
    t.clear();
    DAS->DNAME = a.deptname;
    t.get(DAS_NM_KEY);
    if (ok()) return;
    t.clear();
    DAS->DNUM = a.deptid;
    DAS->DNAME = a.deptname;
    t.add();
}

void add_cpu(const std::string& cpu) {
    if (cpu.empty()) return;
    rt::Table& t = rt::table(FILECCPU);
    rt::Transaction tx({&t});
    if (!tx) return;
    t.clear();
    CPU->CATNAME = cpu;
    t.get(CPU_NM_KEY);
    if (!ok()) {
        t.clear();
        CPU->CATNAME = cpu;
        t.add();  // a name another station added first is refused by its key: nothing to add
    }
    tx.commit();
}

// Makes sure that the system named in the current FILEHBAS record has a FILECSPF row for its
// customer. True when there is no customer, when the row exists or when it was added; a read error
// other than not_found gives false.
bool CHECK_SYSTEMS() {
    if (HBA->CNAME.blank()) return true;
    services::TableUses use{&FILECSPF};
    rt::Table& t = rt::table(FILECSPF);
    t.clear();
    CPF->CNAME = HBA->CNAME;
    CPF->SYSID = HBA->SYSID;
    t.get(CPF_SYS_KEY);
    if (ok()) return true;
    if (rt::table_error() != rt::code::not_found) return false;
    t.clear();
    CPF->SYSID = HBA->SYSID;
    CPF->SYSNAME = HBA->SYSNAME;
    CPF->CNAME = HBA->CNAME;
    CPF->CNUM = HBA->CNUM;
    CPF->DNUM = HBA->DNUM;
    CPF->DNAME = HBA->DNAME;
    t.add();
    return ok();
}

namespace {

// The hub rows of the asset, read by the asset-id key, each given to `row`.
template <class F>
void each_hub_row(std::int32_t assetid, F row) {
    rt::Table& t = rt::table(FILEHBAS);
    t.clear();
    HBA->ASSETID = assetid;
    t.set_value(HBA_AS_KEY);
    // Ends at the first row of another asset, at the end of the records or on an error, without
    // saying which. Errors inside row are not looked at, so row must note them itself.
    for (t.next(); ok() && HBA->ASSETID == assetid; t.next()) row(t);
}

}  // namespace

void update_hub_assignments(const Asset& a) {
    each_hub_row(a.assetid, [&](rt::Table& t) {
        HBA->DEVNAME = a.name;
        HBA->MAKE = a.make;
        HBA->MODEL = a.model;
        HBA->CNUM = a.custid;
        HBA->CNAME = a.custname;
        HBA->DNUM = a.deptid;
        HBA->DNAME = a.deptname;
        HBA->IPADDRESS = a.ipaddress;
        t.put();
        // Runs after the new values are in the buffer, so the system is looked up under the
        // asset's new customer name.
        CHECK_SYSTEMS();
    });
}

bool purge_hub_assignments(std::int32_t assetid) {
    bool written = true;
    each_hub_row(assetid, [&](rt::Table& t) {
        if (assetid == 0) return void(++unowned_rows_left());
        t.erase();
        // Once a write has failed the result stays false, though the remaining rows are still
        // visited.
        written = written && ok();
    });
    return written;
}

namespace {

// The rows of `key` whose first component, a number, is `value`; each given
// to `row`, which may put or erase it. False when a read or a write failed.
template <class F>
bool each_of(const rt::Key& key, const rt::Field& first, std::int32_t value, F row) {
    rt::Table& t = rt::table(*key.table);
    t.clear();
    first.set(std::int64_t{value});
    t.set_value(key);
    for (t.next(); ok() && first.integer() == value; t.next()) {
        row(t);
        if (!ok()) return false;
    }
    // Still ok means that the walk stopped at a row with another value, which is as good an ending
    // as the end of the records.
    return ok() || rt::table_error() == rt::code::end_of_records;
}

// SRVID is text and is compared as a number; a text that does not read as one matches no asset.
bool serves(std::int32_t assetid) {
    const std::optional<double> n = rt::read_number(SNT->SRVID.str());
    return n && *n == assetid;
}

// A purge's erase of the row in `t`, unless the owner is 0: then counted.
void erase_owned(rt::Table& t, std::int32_t owner) {
    if (owner == 0) ++unowned_rows_left();
    else t.erase();
}

}  // namespace

// The new values come from the FILESRVR-side buffer SVR, so the server's record must be loaded
// there before the call.
bool update_server_profiles(std::int32_t assetid) {
    services::TableUses use{&FILEPSVR};
    return each_of(PSV_ID_KEY, rt::field(PSV.ASSETID), assetid, [](rt::Table& t) {
        PSV->SVRNAME = SVR->SVRNAME;
        PSV->SERIALID = SVR->SERIALID;
        PSV->ASSETID = SVR->ASSETID;
        PSV->MKNUM = SVR->MKNUM;
        PSV->MAKE = SVR->MAKE;
        PSV->MDLNUM = SVR->MDLNUM;
        PSV->MODEL = SVR->MODEL;
        PSV->STORAGE = SVR->STORAGE;
        PSV->MEMORY = SVR->MEMORY;
        PSV->CPU = SVR->CPU;
        PSV->CLOCK = SVR->CLOCK;
        PSV->COST = SVR->COST;
        PSV->ISDATE = SVR->ISDATE;
        PSV->LOCATION = SVR->LOCATION;
        PSV->COMMENTS = SVR->COMMENTS;
        PSV->DEPTID = SVR->DEPTID;
        PSV->DEPTNAME = SVR->DEPTNAME;
        t.put();
    });
}

// The software's server is text, so its rows are read through.
bool rename_server_software(std::int32_t assetid, const std::string& name) {
    services::TableUses use{&FILESWNT};
    return each(SNT_AS_KEY, [&](rt::Table& t) {
        // Rows that already carry the name are skipped, which saves a write.
        if (!serves(assetid) || SNT->SVRNAME == name) return;
        SNT->SVRNAME = name;
        t.put();
    });
}

bool purge_server_profiles(std::int32_t assetid) {
    services::TableUses use{&FILEPSVR};
    return each_of(PSV_ID_KEY, rt::field(PSV.ASSETID), assetid, [&](rt::Table& t) { erase_owned(t, assetid); });
}

bool purge_server_software(std::int32_t assetid) {
    services::TableUses use{&FILESWNT};
    return each(SNT_AS_KEY, [&](rt::Table& t) {
        if (serves(assetid)) erase_owned(t, assetid);
    });
}

bool update_hub_profile(std::int32_t assetid) {
    services::TableUses use{&FILEPHUB};
    return each_of(PHB_ID_KEY, rt::field(PHB.ASSETID), assetid, [](rt::Table& t) {
        // The profile's own system id and name are set aside, because the copy fills fields by
        // name from the hub record; they are put back before the write. The hub's record must be
        // in the FILEHUBS buffer.
        const auto sysid = PHB->SYSID;
        const std::string sysname = PHB->SYSNAME.str();
        dict::copy_by_name(FILEPHUB, t.record(), FILEHUBS, rt::table(FILEHUBS).record());
        PHB->SYSID = sysid;
        PHB->SYSNAME = sysname;
        t.put();
    });
}

bool rename_hub_ports(std::int32_t assetid, const std::string& name) {
    services::TableUses use{&FILEHBAS};
    // Walks by HUBID, the hub a row belongs to, whereas update_hub_assignments walks the same
    // table by the asset id.
    return each_of(HBA_HB_KEY, rt::field(HBA.HUBID), assetid, [&](rt::Table& t) {
        HBA->HUBNAME = name;
        t.put();
    });
}

bool purge_hub_profile(std::int32_t assetid) {
    services::TableUses use{&FILEPHUB};
    return each_of(PHB_ID_KEY, rt::field(PHB.ASSETID), assetid, [&](rt::Table& t) { erase_owned(t, assetid); });
}

bool purge_hub_ports(std::int32_t assetid) {
    services::TableUses use{&FILEHBAS};
    return each_of(HBA_HB_KEY, rt::field(HBA.HUBID), assetid, [&](rt::Table& t) { erase_owned(t, assetid); });
}

void rename_workstation_software(const std::string& old_name, const std::string& new_name) {
    if (old_name == new_name) return;
    each(SWK_WK_KEY, [&](rt::Table& t) {
        if (!(SWK->WKSNAME == old_name)) return;
        SWK->WKSNAME = new_name;
        t.put();
    });
}

bool purge_workstation_software(const std::string& name) {
    return each(SWK_WK_KEY, [&](rt::Table& t) {
        if (SWK->WKSNAME == name) t.erase();
    });
}

bool purge_client(const std::string& wksid) {
    // An empty id would match each device that has no workstation.
    if (wksid.empty()) return true;
    for (const rt::TableDecl* d : {&FILEMNTR, &FILEPRTR, &FILEMODM, &FILEDEVC}) {
        // value() throws when a table's map has no workstation field, so a table added to this
        // list must have one.
        const rt::Field link = rt::field(asset_fields(*d).WKSID.value());
        services::TableUses use{d};
        rt::Table& t = rt::table(*d);
        t.clear();
        t.set();
        for (t.next(); ok(); t.next()) {
            if (link.text() != wksid) continue;
            // The device itself stays; only its link to the workstation is emptied.
            link.set("");
            t.put();
            if (!ok()) return false;
        }
        // A failure stops here, and links already emptied, in this table or an earlier one, stay
        // empty.
        if (rt::table_error() != rt::code::end_of_records) return false;
    }
    return true;
}

bool discovered(const std::string& sysname) {
    std::string s = sysname;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // Trailing blanks do not matter but case does: "DISCOVER  " matches and "Discover" does not.
    return s == "DISCOVER";
}

}  // namespace steps
