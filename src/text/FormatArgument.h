// One value handed to a composite format text ({0}, {1:F2} …), kept with its
// own type so numbers are written as numbers and floats keep their precision.
#pragma once

#include <array>
#include <concepts>
#include <string>
#include <string_view>
#include <variant>

namespace halden {

class FormatArgument {
  public:
    using Value = std::variant<std::string, long long, unsigned long long, double, float, bool>;

    FormatArgument(const char* text) : value_(std::string(text ? text : "")) {}  // NOLINT
    FormatArgument(std::string text) : value_(std::move(text)) {}                // NOLINT
    FormatArgument(std::string_view text) : value_(std::string(text)) {}         // NOLINT
    FormatArgument(bool flag) : value_(flag) {}                                  // NOLINT
    FormatArgument(float number) : value_(number) {}                             // NOLINT
    FormatArgument(double number) : value_(number) {}                            // NOLINT

    template <std::signed_integral T>
    requires(!std::same_as<T, char>) FormatArgument(T number)  // NOLINT
        : value_(static_cast<long long>(number)) {}

    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArgument(T number)  // NOLINT
        : value_(static_cast<unsigned long long>(number)) {}

    const Value& Get() const { return value_; }

  private:
    Value value_;
};

// The values of a variadic call as one list (for the span overloads).
template <class... Values>
std::array<FormatArgument, sizeof...(Values)> FormatArguments(const Values&... values) {
    return {FormatArgument(values)...};
}

}  // namespace halden
