#include "runtime/values/decimal.h"

namespace rt {

Decimal Decimal::from_units(int digits, int places, std::int64_t units) {
    Decimal d(digits, places);
    d.units_ = units;
    return d;
}
Decimal Decimal::from_double(int digits, int places, double) { return Decimal(digits, places); }
Decimal Decimal::from_string(int digits, int places, std::string_view) { return Decimal(digits, places); }
double Decimal::to_double() const { return static_cast<double>(units_); }
std::string Decimal::to_string() const { return std::to_string(units_); }
Decimal& Decimal::assign(const Decimal&) { return *this; }
Decimal& Decimal::assign(double) { return *this; }
Decimal operator+(const Decimal& a, const Decimal&) { return a; }
Decimal operator-(const Decimal& a, const Decimal&) { return a; }
Decimal operator*(const Decimal& a, const Decimal&) { return a; }
Decimal operator/(const Decimal& a, const Decimal&) { return a; }
Decimal operator-(const Decimal& a) { return a; }
int compare(const Decimal&, const Decimal&) { return 0; }
Decimal Decimal::load(const void*, int, int places) { return Decimal(18, places); }
bool Decimal::store(void*, int) const { return true; }

}  // namespace rt
