#pragma once
// The member types of record buffers. Every one is a plain byte array with
// alignment 1, so a record struct made of them has no gaps and each member
// sits at the offset of the stored format; values go in and out by memcpy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/values/fixed.h"

namespace dict {

// BYTE, SHORT, LONG, REAL.
template <class T>
class Num {
public:
    using value_type = T;
    operator T() const { return rt::load<T>(bytes_); }
    T get() const { return rt::load<T>(bytes_); }
    Num& operator=(T v) {
        rt::store(bytes_, v);
        return *this;
    }
    Num& operator+=(T v) { return *this = static_cast<T>(get() + v); }
    Num& operator-=(T v) { return *this = static_cast<T>(get() - v); }
    Num& operator++() { return *this += T(1); }
    Num& operator--() { return *this -= T(1); }

private:
    unsigned char bytes_[sizeof(T)];
};

using Byte = Num<std::uint8_t>;
using Short = Num<std::int16_t>;
using Long = Num<std::int32_t>;
using Real = Num<double>;

// STRING(n): n characters of the code page, padded with blanks.
template <std::size_t N>
class String {
public:
    static constexpr std::size_t size() { return N; }
    std::string_view raw() const { return std::string_view(chars_, N); }
    std::string_view clipped() const { return rt::clip(raw()); }
    std::string str() const { return std::string(clipped()); }
    bool blank() const { return rt::is_blank(raw()); }
    String& operator=(std::string_view s) {
        rt::put_string(chars_, N, s);
        return *this;
    }
    String& operator=(const char* s) { return *this = std::string_view(s); }
    template <std::size_t M>
    String& operator=(const String<M>& s) {
        return *this = s.raw();
    }
    // Trailing blanks do not count, as in the runtime's comparisons.
    friend bool operator==(const String& a, std::string_view b) { return rt::compare_padded(a.raw(), b) == 0; }
    char* data() { return chars_; }
    const char* data() const { return chars_; }

private:
    char chars_[N];
};

// DECIMAL(w,p): w bytes of packed BCD holding units of 10^-p.
template <int W, int P>
class Decimal {
public:
    static constexpr int width = W;
    static constexpr int places = P;
    std::int64_t units() const { return rt::unpack_decimal(bytes_, W); }
    bool set_units(std::int64_t u) { return rt::pack_decimal(bytes_, W, u); }

private:
    unsigned char bytes_[W];
};

// Bytes that no procedure reads or writes; they keep their width and offset.
template <std::size_t N>
struct Reserved {
    unsigned char bytes[N];
};

} // namespace dict
