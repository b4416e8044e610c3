/*
 * Writes and reads test data through the table layer. The functions share the global record
 * buffers USR, TUR and STP: each row is built by clearing the buffer, setting fields and then
 * adding. A session row is a byte copy of a user row, so session() needs that user to exist first,
 * and sessions() can compare the two.
 */
#include "tests/programs/seed.h"

#include <cstring>
#include <string_view>

#include "common/dictionary/layer.h"
#include "common/dictionary/password.h"
#include "common/dictionary/users.h"
#include "programs/vlmasset/setup.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "tests/support/tables.h"

namespace seed {
namespace {

using testsupport::opened;

}  // namespace

void first_run(const char* company, const char* password) {
    std::string error;
    vlmasset::setup::prepare(company, password, error);
}

void user(int number, const char* id, const char* password, const char* name, const char* asset_flag) {
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USRNUM = static_cast<std::int16_t>(number);
    USR->USERID = id;
    USR->UNAME = name;
    USR->ASSTGRP = asset_flag;
    t.add();
    t.close();
    dict::password::set(static_cast<std::int16_t>(number), password);
}

void session(const char* id, const char* handover_flag) {
    rt::Table& u = opened(FILEUSER);
    u.clear();
    USR->USERID = id;
    u.get(USR_UN_KEY);
    u.close();
    rt::Table& t = opened(FILETMUR);
    // Copies the whole user record; only USRGRP2 is then changed, so a flag other than the user's
    // own makes same_as_user false.
    std::memcpy(&*TUR, &*USR, sizeof(FILEUSER_Record));
    TUR->USRGRP2 = handover_flag;
    t.add();
    t.close();
}

void blank_company() {
    rt::Table& t = opened(FILESTUP);
    t.clear();
    // set() and next() bring the first profile row into STP, so that put() rewrites that row with
    // only the name changed.
    t.set();
    t.next();
    STP->CMPNAME = "";
    t.put();
    t.close();
}

void user_without_id() {
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USRNUM = 9;
    USR->UNAME = "Nobody";
    t.add();
    t.close();
}

std::vector<Session> sessions() {
    std::vector<Session> out;
    rt::Table& t = opened(FILETMUR);
    rt::Table& u = opened(FILEUSER);
    t.set();
    // The error is read straight after t.next(), so a failed user lookup in the body does not end
    // the loop.
    for (t.next(); rt::table_error() == rt::code::none; t.next()) {
        Session s{TUR->USERID.str(), TUR->USRGRP2.str(), TUR->PASSWRD.str(), false};
        FILEUSER_Record copy;
        std::memcpy(&copy, &*TUR, sizeof copy);
        u.clear();
        USR->USERID = TUR->USERID;
        u.get(USR_UN_KEY);
        s.same_as_user = rt::table_error() == rt::code::none && std::memcmp(&copy, &*USR, sizeof copy) == 0;
        out.push_back(s);
    }
    return out;
}

bool password_is(int user, const char* password) {
    return dict::password::verify(static_cast<std::int16_t>(user), password);
}

}  // namespace seed
