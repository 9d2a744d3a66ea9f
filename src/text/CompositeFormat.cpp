// Positional composite formatting with locale-independent numbers.
#include "text/CompositeFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace halden {

namespace {

// A number as exact decimal digits: integer part and fraction, no sign.
struct Decimal {
    bool negative = false;
    std::string integer;
    std::string fraction;
};

template <class T>
std::string IntegerText(T number) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    return std::string(buffer.data(), end);
}

template <class T>
std::string ShortestText(T number) {
    if (std::isnan(number)) {
        return "NaN";
    }
    if (std::isinf(number)) {
        return number < 0 ? "-Infinity" : "Infinity";
    }
    // The shortest digits that read back as the number, written out in full
    // for exponents from -5 to 14 (a time stamp is 1700000000, not 1.7e+09),
    // as mantissa and "E+NN" beyond.
    std::array<char, 64> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                      std::chars_format::scientific);
    const std::string scientific(buffer.data(), end);
    const size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    if (exponent >= -5 && exponent < 15) {
        auto fixed = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number,
                                   std::chars_format::fixed);
        return std::string(buffer.data(), fixed.ptr);
    }
    const char sign = exponent < 0 ? '-' : '+';
    return scientific.substr(0, e) + "E" + sign + std::to_string(std::abs(exponent));
}

std::string PlainText(const FormatArgument::Value& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "True" : "False";
            } else if constexpr (std::is_floating_point_v<T>) {
                return ShortestText(held);
            } else {
                return IntegerText(held);
            }
        },
        value);
}

// The exact decimal expansion of a finite double. A double is a 53-bit
// integer times 2^(exponent - 53), so it has at most 53 - exponent fraction
// digits (1074 at the very least), and that precision loses nothing.
Decimal ExactDecimal(double number) {
    int exponent = 0;
    std::frexp(number, &exponent);
    const int fractionDigits = std::clamp(53 - exponent, 0, 1074);
    std::string buffer(fractionDigits + 320, '\0');
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                      std::fabs(number), std::chars_format::fixed, fractionDigits);
    buffer.resize(end - buffer.data());
    Decimal decimal;
    decimal.negative = std::signbit(number);
    const size_t point = buffer.find('.');
    decimal.integer = buffer.substr(0, point);
    decimal.fraction = point == std::string::npos ? "" : buffer.substr(point + 1);
    decimal.fraction.erase(decimal.fraction.find_last_not_of('0') + 1);
    return decimal;
}

template <class T>
Decimal IntegerDecimal(T number) {
    Decimal decimal;
    decimal.negative = number < 0;
    std::string digits = IntegerText(number);
    decimal.integer = decimal.negative ? digits.substr(1) : digits;
    return decimal;
}

// Empty for values that are no finite number (texts, flags, NaN).
std::optional<Decimal> ToDecimal(const FormatArgument::Value& value) {
    return std::visit(
        [](const auto& held) -> std::optional<Decimal> {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, bool>) {
                return std::nullopt;
            } else if constexpr (std::is_floating_point_v<T>) {
                if (!std::isfinite(held)) {
                    return std::nullopt;
                }
                return ExactDecimal(static_cast<double>(held));
            } else {
                return IntegerDecimal(held);
            }
        },
        value);
}

// Rounds half away from zero to `decimals` fraction digits (padding with
// zeros), as the usual display formats do.
void RoundTo(Decimal& decimal, size_t decimals) {
    if (decimal.fraction.size() <= decimals) {
        decimal.fraction.append(decimals - decimal.fraction.size(), '0');
        return;
    }
    const bool up = decimal.fraction[decimals] >= '5';
    decimal.fraction.resize(decimals);
    if (!up) {
        return;
    }
    std::string digits = decimal.integer + decimal.fraction;
    size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') {
        digits[--i] = '0';
    }
    if (i == 0) {
        digits.insert(digits.begin(), '1');
    } else {
        ++digits[i - 1];
    }
    decimal.integer = digits.substr(0, digits.size() - decimals);
    decimal.fraction = digits.substr(digits.size() - decimals);
}

std::string Join(const Decimal& decimal, size_t minimumIntegerDigits) {
    std::string integer = decimal.integer;
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size()));
    if (integer.size() < minimumIntegerDigits) {
        integer.insert(0, minimumIntegerDigits - integer.size(), '0');
    }
    std::string text = decimal.fraction.empty() ? integer : integer + "." + decimal.fraction;
    const bool allZero = text.find_first_not_of("0.") == std::string::npos;
    return decimal.negative && !allZero ? "-" + text : text;
}

std::optional<size_t> DigitsAfter(std::string_view format) {
    if (format.size() == 1) {
        return std::nullopt;
    }
    size_t count = 0;
    auto [end, error] = std::from_chars(format.data() + 1, format.data() + format.size(), count);
    if (error != std::errc() || end != format.data() + format.size() || count > 100) {
        return std::nullopt;
    }
    return count;
}

bool IsInteger(const FormatArgument::Value& value) {
    return std::holds_alternative<long long>(value) ||
           std::holds_alternative<unsigned long long>(value);
}

// "0.00", "00", "0.##": zeros are required digits, hashes optional ones.
std::optional<std::string> CustomPattern(Decimal decimal, std::string_view format) {
    if (format.find_first_not_of("0#.") != std::string_view::npos ||
        std::count(format.begin(), format.end(), '.') > 1) {
        return std::nullopt;
    }
    const size_t point = std::min(format.find('.'), format.size());
    const std::string_view integerPart = format.substr(0, point);
    const std::string_view fractionPart = format.substr(std::min(point + 1, format.size()));
    const size_t required = std::count(fractionPart.begin(), fractionPart.end(), '0');
    RoundTo(decimal, fractionPart.size());
    while (decimal.fraction.size() > required && decimal.fraction.back() == '0') {
        decimal.fraction.pop_back();
    }
    return Join(decimal, std::count(integerPart.begin(), integerPart.end(), '0'));
}

std::optional<std::string> NumericFormat(const FormatArgument::Value& value,
                                         std::string_view format) {
    std::optional<Decimal> decimal = ToDecimal(value);
    if (!decimal) {
        return std::nullopt;
    }
    const char kind = format.front();
    if (kind == 'F' || kind == 'f') {
        RoundTo(*decimal, DigitsAfter(format).value_or(2));
        return Join(*decimal, 1);
    }
    if ((kind == 'D' || kind == 'd') && IsInteger(value)) {
        return Join(*decimal, DigitsAfter(format).value_or(1));
    }
    return CustomPattern(*decimal, format);
}

size_t CodePoints(std::string_view text) {
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string Aligned(std::string text, int alignment) {
    const size_t width = static_cast<size_t>(std::abs(alignment));
    const size_t length = CodePoints(text);
    if (length >= width) {
        return text;
    }
    const std::string padding(width - length, ' ');
    return alignment < 0 ? text + padding : padding + text;
}

struct Item {
    size_t index = 0;
    int alignment = 0;
    std::string_view format;
    size_t length = 0;  // of the whole item, braces included
};

void SkipSpaces(std::string_view text, size_t& at) {
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
}

template <class T>
bool ReadNumber(std::string_view text, size_t& at, T& number) {
    auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), number);
    if (error != std::errc()) {
        return false;
    }
    at = end - text.data();
    return true;
}

// Reads "{index[,alignment][:format]}" starting at the opening brace.
std::optional<Item> ReadItem(std::string_view text, size_t start) {
    Item item;
    size_t at = start + 1;
    if (at >= text.size() || text[at] < '0' || text[at] > '9' ||
        !ReadNumber(text, at, item.index)) {
        return std::nullopt;
    }
    SkipSpaces(text, at);
    if (at < text.size() && text[at] == ',') {
        ++at;
        SkipSpaces(text, at);
        if (!ReadNumber(text, at, item.alignment) || std::abs(item.alignment) > 1000) {
            return std::nullopt;
        }
        SkipSpaces(text, at);
    }
    if (at < text.size() && text[at] == ':') {
        const size_t close = text.find('}', at);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        item.format = text.substr(at + 1, close - at - 1);
        at = close;
    }
    if (at >= text.size() || text[at] != '}') {
        return std::nullopt;
    }
    item.length = at + 1 - start;
    return item;
}

}  // namespace

std::string CompositeFormat::FormatValue(const FormatArgument& value, std::string_view format) {
    if (!format.empty()) {
        if (std::optional<std::string> text = NumericFormat(value.Get(), format)) {
            return *text;
        }
    }
    return PlainText(value.Get());
}

std::string CompositeFormat::Format(std::string_view format,
                                    std::span<const FormatArgument> arguments) {
    std::string result;
    result.reserve(format.size());
    size_t at = 0;
    while (at < format.size()) {
        const char c = format[at];
        const bool doubled = at + 1 < format.size() && format[at + 1] == c;
        if ((c == '{' || c == '}') && doubled) {
            result += c;
            at += 2;
            continue;
        }
        std::optional<Item> item = c == '{' ? ReadItem(format, at) : std::nullopt;
        if (!item || item->index >= arguments.size()) {
            result += c;
            ++at;
            continue;
        }
        result += Aligned(FormatValue(arguments[item->index], item->format), item->alignment);
        at += item->length;
    }
    return result;
}

}  // namespace halden
