// Positional composite formatting: items, numeric formats, braces and the
// leniency towards items that cannot be filled.
#include "text/CompositeFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <vector>

namespace halden {
namespace {

// Format rows flow through one parameterised test that hands each format and its arguments to
// CompositeFormat::Format and compares the result exactly, printing the format on failure. Two
// plain tests follow: one formats while the process runs under a comma-decimal locale and then
// puts the old locale back, the other checks FormatValue, which takes a single value and no format
// string.
struct FormatCase {
    const char* format;
    std::vector<FormatArgument> arguments;
    const char* expected;
};

class CompositeFormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(CompositeFormatCases, FillsItemsInOrder) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(CompositeFormat::Format(c.format, c.arguments), c.expected) << c.format;
}

// An item that cannot be filled stays as written: {1} with one argument, {x}, and {0 without its
// closing brace. A positive width pads on the left and a negative one on the right. The minus sign
// does not use up a zero place, so -5 under 00 gives -05, and a value that rounds to zero loses
// its sign. An unsuitable format, such as D4 on 4.2, falls back to the plain value.
INSTANTIATE_TEST_SUITE_P(
    Items, CompositeFormatCases,
    ::testing::Values(
        FormatCase{"B_{0}", {"Incêndio"}, "B_Incêndio"},
        FormatCase{"{1}-{0}-{1}", {"a", "b"}, "b-a-b"},
        FormatCase{"Line={0}\\n{1}", {7, "boom"}, "Line=7\\nboom"},
        FormatCase{"{{0}} is {0}", {5}, "{0} is 5"}, FormatCase{"}}{{", {1}, "}{"},
        FormatCase{"{0} and {1}", {"only"}, "only and {1}"}, FormatCase{"{x} {0", {1}, "{x} {0"},
        FormatCase{"lone } brace {0}", {2}, "lone } brace 2"},
        FormatCase{"[{0,4}][{0,-4}]", {7}, "[   7][7   ]"},
        FormatCase{"{0:0000}-{1:00}-{2:00}", {26, 3, 5}, "0026-03-05"},
        FormatCase{"{0:00}:{1:00}", {-5, 123}, "-05:123"}, FormatCase{"{0:F2}", {32.6669}, "32.67"},
        FormatCase{"{0:F2}", {2.675}, "2.67"},  // 2.675 is 2.67499999… as a double
        FormatCase{"{0:F2}", {0.125}, "0.13"},  // an exact half rounds away from zero
        FormatCase{"{0:F1}", {-0.04}, "0.0"}, FormatCase{"{0:F2}", {12}, "12.00"},
        FormatCase{"{0:F}", {1.5f}, "1.50"}, FormatCase{"{0:F0}", {9.5}, "10"},
        FormatCase{"{0:F0}", {1e22}, "10000000000000000000000"},
        FormatCase{"{0:F3}", {5e-324}, "0.000"}, FormatCase{"{0:F1}", {0.25}, "0.3"},
        FormatCase{"{0:D4}", {42}, "0042"}, FormatCase{"{0:D4}", {4.2}, "4.2"},
        FormatCase{"{0:0.##}", {3.14159}, "3.14"}, FormatCase{"{0:0.##}", {3.0}, "3"},
        FormatCase{"{0:00}", {99.5}, "100"}, FormatCase{"{0}", {-16.9f}, "-16.9"},
        FormatCase{"{0}", {32.65}, "32.65"}, FormatCase{"{0}", {1e21}, "1E+21"},
        FormatCase{"{0}", {1700000000.0}, "1700000000"}, FormatCase{"{0}", {0.0001}, "0.0001"},
        FormatCase{"{0} {1}", {true, false}, "True False"}, FormatCase{"{0:F2}", {"text"}, "text"},
        FormatCase{"{0:weird}", {5}, "5"},
        FormatCase{"{0}", {18446744073709551615ULL}, "18446744073709551615"}));

// A comma-decimal locale (as German users have) must not reach the texts.
class CommaDecimal : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string is one byte of value 3, meaning groups of three digits, so a stream under this
    // locale would write 1234 as 1.234.
    std::string do_grouping() const override { return "\3"; }
};

TEST(CompositeFormatTest, IgnoresTheProcessLocale) {
    // The locale takes ownership of the facet and deletes it with its last copy. A locale built
    // around a custom facet has no name, so installing it leaves the C locale alone, which is why
    // that one is switched separately below.
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    const char* previousC = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the buffer behind the pointer.
    const std::string savedC = previousC ? previousC : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where installed; the facet above always is

    EXPECT_EQ(CompositeFormat::Format("{0},{1:F2},{2:0.0}", -16.9f, 32.655, 1234.5),
              "-16.9,32.66,1234.5");

    // Both settings belong to the whole process and would leak into later tests. The check above
    // is an EXPECT, so a mismatch still reaches these lines.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(previous);
}

TEST(CompositeFormatTest, PlainValueOfEachKind) {
    EXPECT_EQ(CompositeFormat::FormatValue(32.65f), "32.65");
    EXPECT_EQ(CompositeFormat::FormatValue(std::string("x")), "x");
    EXPECT_EQ(CompositeFormat::FormatValue(-3), "-3");
    // The plain form keeps enough digits to read back as the same double, so the rounding error of
    // the sum stays visible.
    EXPECT_EQ(CompositeFormat::FormatValue(0.1 + 0.2), "0.30000000000000004");
}

}  // namespace
}  // namespace halden
