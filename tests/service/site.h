#pragma once
// A help-desk site for the tests of vlmservc, written with the table layer
// directly, and the steps a person takes at its frame.
#include <string>
#include <vector>

#include "common/dictionary/users.h"

namespace rt::testing {
class Driver;
}

namespace site {

// The first-run user VLMAN (every right) with password "Secret1", the
// company "Acme Support", a department and a support category.
void prepare();
// `prepare` for a case of the help desk, no list an earlier case left open
// and no hand-over: departments ACCOUNTING and SHIPPING, categories
// HARDWARE and PRINTING, two cached customers and one only in the master, a
// Technician with the service flag and a Clerk without it.
void prepare_desk();
// A user with its help-desk and supervisor flags.
void user(int number, const char* id, const char* password, const char* name, const char* service_flag,
          const char* supervisor_flag = " ");
void set_user_flags(const char* id, const char* service_flag, const char* supervisor_flag);
// "Auto Notify" of the company profile.
void set_auto_notify(const char* value);
void empty_table(const char* label);
// The session record of this workstation: a copy of the user's record.
void session(const char* id, const char* handover_flag = " ");
// Runs SQL on the workstation's own database.
void workstation_sql(const std::string& sql);

void add_category(int number, const char* name);
// A hardware and a software upload message of the discovery client.
void add_upload_messages();
// A master solution, and a row of this workstation's cache.
void add_solution(int category, const char* text, int last_use, int mark = 0);
void add_cached(int category, const char* text, int last_use, int mark);
struct Category {
    int number = 0;
    std::string name;
    bool operator==(const Category&) const = default;
};
std::vector<Category> categories();
struct Solution {
    int category = 0;
    std::string text;
    int mark = 0;
    int last_use = 0;
    std::string user;
    bool operator==(const Solution&) const = default;
};
std::vector<Solution> solutions();  // the master's, in text order
std::vector<Solution> cached();     // this workstation's cache, in text order
void set_auto_purge(const char* value);

// The help desk's data: departments with an address and phone, customers
// in the workstation cache and in the master only, users who may take
// tickets, systems, the document counters and the company switches.
void add_department(int number, const char* name, const char* address, long long phone);
void add_cached_customer(int number, const char* name, int department, const char* department_name);
void add_master_customer(int number, const char* name, int department, const char* department_name,
                         long long phone);
void add_system(int number, const char* name);
void set_company(rt::FieldRef field, const std::string& value);  // STP.SWITCH1, STP.COUNTCSR ...
struct Call {
    int number = 0, opened = 0, days_open = 0, closed = 0;
    std::string status, customer, department, category, incident, opened_by, solution;
    int custid = 0, probid = 0;
    int closed_at = 0;  // CLSTIME
};
std::vector<Call> calls();     // open, by number
std::vector<Call> archived();  // by number
void add_call(int number, const char* status, int opened, const char* customer = "Ada Moss");
// Gives an open call to another assignee.
void assign_call(int number, int assid, const char* assignee);
struct Ticket {
    int number = 0, call = 0, assid = 0, orid = 0;
    std::string status, assignee, originator, customer, category;
    int opened = 0, opened_at = 0, days_open = 0, closed = 0, task = 0;
    std::string incident, solution;
    long long phone = 0;
};
std::vector<Ticket> tickets();           // open, by number
std::vector<Ticket> archived_tickets();  // by number
// An open ticket of a cached customer, assigned to a user.
void add_ticket(int number, int opened, int assid, const char* assignee, const char* incident = "Printer jams");
// The support-group flag USR:SUPGRP of a user.
void set_support_group(const char* id, const char* flag);
struct Customer {
    int number = 0, department = 0;
    std::string name, state, address;
};
std::vector<Customer> cached_customers();
std::vector<Customer> master_customers();
// The cache rows hold the marks they held (`cached`, read before) and the
// master holds `masters` customers.
void expect_customers_untouched(const std::vector<Customer>& cached, std::size_t masters);
void shared_sql(const std::string& sql);

struct Logon {
    std::string wksid, wksname, userid, usrname, usrid, comments;
    int usrnum = 0;
    int logdate = 0, logtime = 0, offdate = 0, offtime = 0, usrdate = 0, usrtime = 0;
};
std::vector<Logon> logons();

// vlmservc started under the driver.
void start(rt::testing::Driver& d);
void sign_on(rt::testing::Driver& d, const char* user, const char* password);
// Signs on and lets the title card close.
void enter(rt::testing::Driver& d, const char* user = "VLMAN", const char* password = "Secret1");

}  // namespace site
