#pragma once
// A control's use variable, bound by reference: a std::string, an integer, a
// double, or a fixed-width field inside a packed record buffer. Controls read
// and write the variable through it and show it through their picture.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Picture;

enum class UseType : std::uint8_t { None, StdString, Int, Double, String, Byte, Short, Long, Real, Decimal };

class Use {
public:
    Use() = default;
    Use(std::string& s) : p_(&s), type_(UseType::StdString) {}
    Use(int& v) : p_(&v), type_(UseType::Int) {}
    Use(double& v) : p_(&v), type_(UseType::Double) {}

    // Fields of packed records: STRING(width), BYTE, SHORT, LONG, REAL at any
    // offset; DECIMAL(width, places) packed.
    static Use string(char* p, int width) { return Use(p, UseType::String, width, 0); }
    static Use byte(void* p) { return Use(p, UseType::Byte, 1, 0); }
    static Use short_(void* p) { return Use(p, UseType::Short, 2, 0); }
    static Use long_(void* p) { return Use(p, UseType::Long, 4, 0); }
    static Use real(void* p) { return Use(p, UseType::Real, 8, 0); }
    static Use decimal(void* p, int width, int places) { return Use(p, UseType::Decimal, width, places); }

    bool bound() const { return p_ != nullptr; }
    bool numeric() const;
    UseType type() const { return type_; }
    int width() const { return width_; }
    const void* address() const { return p_; }

    double number() const;          // text variables read as a number (0 when not one)
    std::string text() const;       // strings as they stand (STRING(n) clipped of trailing blanks)
    bool blank() const;             // empty text or zero
    // Stores; answers false when the value does not fit the field (it is then
    // clipped or reduced to what fits, as the field allows).
    bool set_number(double v) const;
    // Whether the variable can hold the number (its whole part within the
    // range of a BYTE, SHORT, LONG or int; the digits of a DECIMAL; the text
    // of a STRING); what set_number() would store otherwise is not it.
    bool holds(double v) const;
    bool set_text(std::string_view s) const;  // numbers are parsed; non-numeric text gives 0
    void clear() const;

    // Through a picture (the control's): the shown text, and reading back what
    // a person typed. False when the picture refuses the text or the variable
    // cannot hold its value; nothing changes then.
    std::string shown(const Picture* pic) const;
    bool accept(const Picture* pic, std::string_view typed) const;
    // Whether accept() would take the text; nothing is stored.
    bool takes(const Picture* pic, std::string_view typed) const;

    friend bool operator==(const Use& a, const Use& b) { return a.p_ == b.p_ && a.type_ == b.type_; }

private:
    bool take(const Picture* pic, std::string_view typed, bool store) const;
    bool exact() const;
    std::string decimal_text() const;
    Use(void* p, UseType t, int w, int places) : p_(p), type_(t), width_(w), places_(places) {}
    void* p_ = nullptr;
    UseType type_ = UseType::None;
    int width_ = 0;
    int places_ = 0;
};

}  // namespace rt
