// Server texts to dates, numbers and points.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "data/ConversionStopgap.h"

namespace halden {
namespace {

// Day-first and year-first dates are both read, with optional time. An impossible date such as 31
// February gives the sentinel instead of rolling into March, and so does an hour without minutes.
TEST(ConversionStopgapTest, DatesInTheServersShapes) {
    const struct {
        const char* text;
        DateTime expected;
    } cases[] = {
        {"18-12-2026 09:05", DateTime::Of(2026, 12, 18, 9, 5)},
        {"18-12-2026", DateTime::Of(2026, 12, 18)},
        {"2026-12-18 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},
        {"2024-02-29", DateTime::Of(2024, 2, 29)},
        {"letters", ConversionStopgap::kSentinelDate},
        {"", ConversionStopgap::kSentinelDate},
        {"31-02-2026", ConversionStopgap::kSentinelDate},
        {"18-12-2026 25:00", ConversionStopgap::kSentinelDate},
        {"18-12-2026 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},  // not rebuilt
        {"12-2026", ConversionStopgap::kSentinelDate},
        {"18-12-2026 09", ConversionStopgap::kSentinelDate},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConversionStopgap::ConvertToDateTime(c.text), c.expected) << c.text;
    }
}

TEST(ConversionStopgapTest, FloatsWithEitherSeparatorWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string saved = previous ? previous : "C";
    // German writes a decimal comma, so a parser that follows the C locale would misread
    // "32.6669". Where this locale is not installed the call changes nothing and the cases run
    // under the previous one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // With both separators present the last one is the decimal: "1.234,5" is 1234.5.
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"32,6669", 32.6669f},
        {"32.6669", 32.6669f},
        {"-16,9", -16.9f},
        {"-0.5", -0.5f},
        {"12", 12},
        {"", 0},
        {"abc", 0},
        {"1.234,5", 1234.5f},
        {"7.", 7},
        {"inf", 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ConversionStopgap::ConvertToFloat(c.text), c.expected) << c.text;
    }
    // The locale is process-wide, so leaving it changed would affect later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The second number becomes x and the first y; any other count of numbers gives the default
// vector.
TEST(ConversionStopgapTest, PointsOfExactlyTwoNumbers) {
    EXPECT_EQ(ConversionStopgap::ConvertToVector2("32.65,-16.9"), engine::Vector2(-16.9f, 32.65f));
    EXPECT_EQ(ConversionStopgap::ConvertToVector2("32.65"), engine::Vector2());
    EXPECT_EQ(ConversionStopgap::ConvertToVector2("1,2,3"), engine::Vector2());
    EXPECT_EQ(ConversionStopgap::ConvertToVector2(""), engine::Vector2());
}

}  // namespace
}  // namespace halden
