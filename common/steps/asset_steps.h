#pragma once
// Consistency steps shared by the asset update forms. Each works on the
// values of one asset as the form's record buffer holds them, read through
// its table's map (asset_tables.h); the tables the steps write are each one
// table and are written through their own record buffers.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace rt {
class TableDecl;
}
namespace dict {
using TableDecl = rt::TableDecl;
}

namespace steps {

// One asset's values as the steps need them.
struct Asset {
    std::string devtype;  // "Workstation"
    std::int32_t assetid = 0;
    std::string name, make, model, serial;
    std::int32_t inasset = 0;
    double ipaddress = 0;
    std::int32_t custid = 0, deptid = 0;
    std::string custname, deptname;
};

// Reads the asset from the running thread's record buffer of an asset table;
// the fields the table lacks read as 0 or blank.
Asset read_asset(const rt::TableDecl& table);

// FIND_IPADDR / FIND_INASSET: true when the value is free for the asset
// (0, unregistered, or registered to the asset itself when changing).
bool ip_address_free(const Asset& a, bool inserting);
bool internal_number_free(const Asset& a, bool inserting);

// UPD_IPADDR / UPD_INASSET: the asset's one registry entry written
// (added, or moved to the new value).
void update_ip_address(const Asset& a);
void update_internal_number(const Asset& a);

// Removal of a cleared value (change) and the purge after a delete. The
// purges answer false when a row could not be written (the table error says
// why); a missing row is no failure.
//
// An asset id of 0 names no asset: the rows that read as owner 0 (a blank
// owner included) are nobody's, so no purge below touches them for it; each
// adds what it left to this count.
std::int64_t& unowned_rows_left();
bool remove_ip_address(std::int32_t assetid);
bool remove_internal_number(std::int32_t assetid);

// Stock of the item of `inventory` (FILEIVHW, FILEIVSW) named `item`: one
// unit taken. False when the item has none left or could not be written;
// nothing is written for an item the inventory lacks.
bool take_stock(const rt::TableDecl& inventory, const std::string& item);

// UPD_CUSTS with AUTO_UPDATE, inside the save's transaction: the asset's
// customer gets its master row (a new one numbered through the one
// routine) and `a.custid` its number. The cache row is on the workstation's
// own database and is written by write_customer_cache after the commit.
struct CustomerStep {
    bool cache = false;       // a cache row to write
    std::string row;          // its record image
    bool refused = false;     // no number left for a new customer
    int no_department = 0;    // the department's read error: not created
    std::int32_t created = 0; // the number of a customer new to the master
    int master_error = 0;     // the master row's failed write
};
// Where a form's customer step differs from the assets'.
struct CustomerOptions {
    bool master = true;  // the master row written ("Auto Update"); else the cache row only
    bool number_new = true;  // with `master`: a customer new to the master gets its numbered row
    // The customer's phone (units of CPHONE) for the cache and master rows;
    // none leaves theirs.
    std::optional<std::int64_t> phone{};
    std::function<void()> auto_update{};  // called before the master is written
};
CustomerStep update_customer(Asset& a, const CustomerOptions& options = {});
CustomerStep update_customer(Asset& a, const std::function<void()>& auto_update);
// Answers the write's table error (0 when written or nothing to write).
int write_customer_cache(const CustomerStep& step);

// UPD_CUSTASST / UPD_DEPTASST: the profile rows exist.
void update_customer_profile(const Asset& a);
void update_department_profile(const Asset& a);

// ADD_CPU: a typed CPU name joins the catalogue, in a transaction of its
// own or the caller's.
void add_cpu(const std::string& cpu);

// CHECK_SYSTEMS: the customer of the hub-port row in FILEHBAS's buffer has
// a system profile for the row's system (added when missing). False when a
// read or the add failed.
bool CHECK_SYSTEMS();

// CHG_PROFILE's hub step with CHECK_SYSTEMS, and the purge of the hub rows.
void update_hub_assignments(const Asset& a);
bool purge_hub_assignments(std::int32_t assetid);

// The workstation software rows named `old_name` follow the new name, or go.
void rename_workstation_software(const std::string& old_name, const std::string& new_name);
bool purge_workstation_software(const std::string& name);

// A server's configuration rows (FILEPSVR) take the fields of the server in
// FILESRVR's buffer and keep their system; its network software (FILESWNT
// rows whose SRVID reads as its asset id; text that is not a number belongs
// to no server) takes its name. The purges delete them. False when a row
// could not be written (the table error says why).
bool update_server_profiles(std::int32_t assetid);
bool rename_server_software(std::int32_t assetid, const std::string& name);
bool purge_server_profiles(std::int32_t assetid);
bool purge_server_software(std::int32_t assetid);

// A hub's configuration row (FILEPHUB) takes the fields of the hub in
// FILEHUBS's buffer and keeps its system; the port rows of the devices
// plugged into it (FILEHBAS by HUBID, the whole asset id) take its name.
bool update_hub_profile(std::int32_t assetid);
bool rename_hub_ports(std::int32_t assetid, const std::string& name);
bool purge_hub_profile(std::int32_t assetid);
bool purge_hub_ports(std::int32_t assetid);

// PURGE_CLIENT: peripherals linked to the discovered workstation by its
// text id lose the link.
bool purge_client(const std::string& wksid);

// "DISCOVER", trailing blanks ignored, exactly.
bool discovered(const std::string& sysname);
// Why a list of a workstation's discovered devices is refused otherwise.
inline constexpr const char* kUndiscovered = "only a workstation added by discovery (system DISCOVER) has this list";

}  // namespace steps
