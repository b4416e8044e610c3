#pragma once
// Data for the program tests, written with the table layer directly.
#include <string>
#include <vector>

namespace seed {

// The built-in user VLMAN with password `password` and the company `company`,
// as the first-run set-up leaves them.
void first_run(const char* company = "Acme Support", const char* password = "Secret1");
// Another user; `asset_flag` is its USR:ASSTGRP.
void user(int number, const char* id, const char* password, const char* name, const char* asset_flag);
// The session record of this workstation: a copy of the user's record.
void session(const char* id, const char* handover_flag = " ");
// A company profile whose name is blank, and an empty user table.
void blank_company();
void user_without_id();

struct Session {
    std::string userid, usrgrp2, passwrd;
    bool same_as_user = false;  // equal to the user's FILEUSER record
};
std::vector<Session> sessions();
bool password_is(int user, const char* password);

}  // namespace seed
