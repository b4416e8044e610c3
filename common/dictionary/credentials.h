#pragma once
// Credentials of the suite's users, kept apart from the user records: one
// salted Argon2id hash per user number. `password.h` is the only code that
// reads or writes this table.
#include "common/dictionary/declare.h"

// FILECRED: password hashes by user number.
// Shared; owner password, encrypted; structure version 0; 130 bytes.
#define FILECRED_TABLE(T) \
    T(FILECRED, CRD, FILECRED_Record, FILECRED_FIELDS, FILECRED_KEYS, VLM_NO_MEMOS, SHARED, ENCRYPTED, 0)
#define FILECRED_FIELDS(F)           \
    F(USRNUM, SHORT)      /*    0 */ \
    F(HASH,   STRING(128)) /*   2 */
VLM_RECORD(FILECRED_Record, FILECRED_FIELDS)
#define FILECRED_KEYS(K) \
    K(CRD, NR_KEY, UNIQUE, NOCASE, PRIMARY, USRNUM)
FILECRED_TABLE(VLM_DECLARE_TABLE)
