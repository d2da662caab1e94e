/*
 * Holds nothing, a bool, an int, a float or a string, and converts on reading. Numbers and bools
 * stand in for one another; text is not parsed, so asInt on "5" gives 0.
 */
#pragma once
// The argument of a named operation reached by message, schedule or UI binding.
#include <string>
#include <variant>

namespace platform {

struct Value {
    std::variant<std::monostate, bool, int, float, std::string> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    // Without this overload a string literal would pick the bool constructor, since a pointer
    // converts to bool.
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}

    bool empty() const { return v.index() == 0; }
    int asInt() const {
        if (auto p = std::get_if<int>(&v)) return *p;
        if (auto p = std::get_if<float>(&v)) return static_cast<int>(*p);
        if (auto p = std::get_if<bool>(&v)) return *p ? 1 : 0;
        return 0;
    }
    float asFloat() const {
        if (auto p = std::get_if<float>(&v)) return *p;
        if (auto p = std::get_if<int>(&v)) return static_cast<float>(*p);
        if (auto p = std::get_if<bool>(&v)) return *p ? 1.f : 0.f;
        return 0.f;
    }
    bool asBool() const {
        if (auto p = std::get_if<bool>(&v)) return *p;
        // Floats are truncated on the way: 0.5 reads as false, 1.5 as true.
        return asInt() != 0;
    }
    std::string asString() const {
        if (auto p = std::get_if<std::string>(&v)) return *p;
        return {};
    }
};

}  // namespace platform
