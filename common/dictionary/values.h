#pragma once
// Value conventions shared by the tables: IP addresses held as twelve-digit
// REALs, phone, fax and zip numbers, and the audit stamp of a written record.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/dictionary/decl.h"

namespace dict {

// a.b.c.d is held as a*10^9 + b*10^6 + c*10^3 + d; 0 is no address.
inline constexpr const char* IP_PICTURE = "@P<<#.<<#.<<#.<<#P";
double ip_value(int a, int b, int c, int d);  // parts outside 0..255 give 0
// The four parts of a held value; nullopt for 0, fractions, negatives and
// values beyond 255.255.255.255.
std::optional<std::array<int, 4>> ip_parts(double value);
std::string ip_text(double value);               // "10.0.0.1"; "" for 0
std::optional<double> ip_from_text(std::string_view dotted);  // "10.0.0.1"; nullopt when not an address

// DECIMAL(6,0) phone and fax numbers of ten digits, DECIMAL(5,0) or LONG zip codes of nine.
inline constexpr const char* PHONE_PICTURE = "@P(###)###-####P";
inline constexpr const char* ZIP_PICTURE = "@P#####-####P";

// Sets the record's USRDATE and USRTIME to today and the clock and its USRID
// from the signed-on user (USER_GROUP): the user id where USRID is a
// STRING(8), the user's name where it is a longer string, and the user number
// where it is a SHORT, with the name in USRNAME beside it. Tables without
// audit fields are left as they are.
void stamp_audit(const rt::TableDecl& table, void* record);

} // namespace dict
