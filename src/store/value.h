#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace tav::store {

// One database value: null, whole number, real number or UTF-8 text.
class Value {
  public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(std::int64_t v) : v_(v) {}
    Value(int v) : v_(static_cast<std::int64_t>(v)) {}
    Value(double v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isReal() const { return std::holds_alternative<double>(v_); }
    bool isText() const { return std::holds_alternative<std::string>(v_); }

    // Null gives empty text; numbers give their plain text (100000, 150.5), as the screens show them.
    std::string asText() const;
    // Null gives 0; text must be a number (blanks around it allowed), else std::invalid_argument.
    double asDouble() const;
    // Null gives 0; a real is cut toward zero; text as for asDouble.
    std::int64_t asInt64() const;

    friend bool operator==(const Value&, const Value&) = default;

  private:
    std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

}  // namespace tav::store
