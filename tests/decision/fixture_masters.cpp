// Departments, customers, the IP address registry and the internal number
// registry. Customers whose department number names no department follow
// one whose department is found; one keeps a department name that is not
// its department's current name.
#include <cstdint>
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "runtime/table/table.h"
#include "runtime/values/codepage.h"
#include "tests/decision/fixture.h"

namespace decisiontest {

// customers() refers to these departments by number, so renumbering or renaming one changes which
// of its cases hold.
void departments() {
    struct Row {
        std::int32_t number;
        const char* name;
        const char* contact;
        // Ten digits as one number: 8005551212 is past the 32-bit limit of 2147483647. A 0 means
        // no phone.
        std::int64_t phone;
    };
    // Number order and name order differ: Archives is number 4 but comes second by name, after
    // Accounting.
    const Row rows[] = {
        {1, "Accounting", "Ann Arbor", 2175550100},
        {2, "Buildings", "Bill Baker of the Facilities Management Office", 3125551234},  // contact over 25
        {3, "facilities and Grounds Maintenance Division", "Fred Fisher", 0},             // name over 40
        {4, "Archives", "Ari Ames", 8005551212},
    };
    for (const Row& r : rows)
        add(FILEDEPT, [&] {
            DEP->DNUM = r.number;
            DEP->DNAME = r.name;
            DEP->DCONTACT = r.contact;
            rt::field(DEP.DPHONE).set(r.phone);
        });
}

// The department number and the kept department name are stored side by side without being checked
// against each other, which lets a row contradict the department table.
void customers() {
    struct Row {
        std::int32_t number;
        const char* name;
        // Departments 1 to 4 exist; 9 and 99 must stay unused there for the failed lookups to
        // happen.
        std::int32_t department;
        const char* kept;  // the department name kept with the customer
        std::int64_t phone;
    };
    // Customer 1 fails its lookup before any has succeeded, and customer 3 fails right after
    // customer 2 found Accounting, so details left over from the earlier lookup would show.
    // Customer 4 points at Buildings but keeps Archives. Customers 5 and 6 keep their department's
    // name in another case.
    const Row rows[] = {
        {1, "Aaron Abbott", 9, "Zeta Division", 2175550199},  // first by name, no such department
        {2, "Bella Brown", 1, "Accounting", 2175550101},
        {3, "carl cole", 99, "Accounting", 3125550000},        // none, after one that was found
        {4, "Dana Diaz", 2, "Archives", 3125559999},           // kept name not the current one
        {5, "EVE EVANS", 3, "FACILITIES AND GROUNDS MAINTENANCE DIVISION", 4155550199},
        {6, "Frank Fuller-Featherstonehaugh Associates", 4, "archives", 0},  // name over 40, no phone
    };
    for (const Row& r : rows)
        add(FILECSDB, [&] {
            CDB->CNUM = r.number;
            CDB->CNAME = r.name;
            CDB->DNUM = r.department;
            CDB->DNAME = r.kept;
            rt::field(CDB.CPHONE).set(r.phone);
        });
}

// The three printers repeat name, model, asset number and address from the printer rows, and "web"
// repeats the server of that name. Change both places together to keep them in step.
void ip_addresses() {
    struct Row {
        double address;
        const char* name;
        const char* model;
        const char* type;
        std::int32_t asset;
        const char* customer;
        const char* department;
    };
    // Written out of address order: sorted by number, the third row comes first, then the second,
    // the first and the last.
    const Row rows[] = {
        {ip(10, 2, 0, 1), "gamma", "imageCLASS", "Printer", 4004, "Carol Jones", "Accounting"},
        {ip(10, 1, 10, 1), "alpha", "HL-L2350DW", "Printer", 4002, "Ada Lane", "Accounting"},
        {ip(10, 1, 2, 3), "Front-Office-Unit-01", "LaserJet 1010 flat-bed scanner unit", "Printer", 4001,
         "International Freight Forwarding Bureau", "Department of Internal Audit Affairs"},
        {ip(192, 168, 0, 10), "web", "Edge 1", "Server", 1005, "", ""},
    };
    for (const Row& r : rows)
        add(FILEIPAD, [&] {
            IPA->IPADDRESS = r.address;
            IPA->DEVNAME = r.name;
            IPA->MODEL = r.model;
            IPA->DEVTYPE = r.type;
            IPA->ASSETID = r.asset;
            IPA->CNAME = r.customer;
            IPA->DNAME = r.department;
        });
}

void internal_numbers() {
    struct Row {
        std::int32_t number;
        const char* name;
        const char* model;
        const char* type;
        std::int32_t asset;
        const char* customer;
        const char* department;
    };
    // Rows 5001 and 5002 have the same type and names that differ only in case, while 5004 repeats
    // the name under another type, so it groups apart when type is compared first.
    const Row rows[] = {
        {5003, "Front-Office-Unit-01", "LaserJet 1010 flat-bed scanner unit", "Printer", 4001,
         "International Freight Forwarding Bureau and Partners", "ÉTUDES ET AUDIT DES AFFAIRES INTERNES"},
        {5001, "Scanner", "Perfection V39", "Device", 4100, "Dan Dodd", "Buildings"},
        {5002, "scanner", "Perfection V39", "Device", 4101, "Eve Evans", "Accounting"},  // equal type and name
        {0, "Loaner", "ThinkPad T14", "Workstation", 0, "Ada Lane", "Accounting"},       // numbers 0
        {5004, "Scanner", "Perfection V39", "Printer", 4102, "Fay Fox", "Sales"},
    };
    for (const Row& r : rows)
        add(FILEINAS, [&] {
            INA->INASSET = r.number;
            INA->DEVNAME = r.name;
            INA->MODEL = r.model;
            INA->DEVTYPE = r.type;
            INA->ASSETID = r.asset;
            INA->CNAME = r.customer;
            // The source text is UTF-8, where the É of row 5003 takes two bytes, so it is
            // converted before it is stored. The result is dereferenced at once, so each
            // department text here must be one the conversion accepts.
            rt::field(INA.DNAME).set(*rt::from_utf8(r.department));
        });
}

}  // namespace decisiontest
