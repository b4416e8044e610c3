#pragma once
// Removes the item lines of one resource request: every hardware line in
// FILERRHW and every software line in FILERRSW carrying its number. It runs
// on its caller's thread with the number given, so each archived request
// cleans its own lines; inside the caller's transaction it joins it, and a
// failure there makes the caller's commit fail. False when a line could not
// be read or deleted, or the commit failed (nothing is reported).
#include <cstdint>

bool SYSRRCLN(std::int64_t request);
