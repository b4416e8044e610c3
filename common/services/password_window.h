#pragma once
// "Change Password": the signed-on user (USER_GROUP) sets a new password,
// kept by the password module.
void SYSPASSW();
