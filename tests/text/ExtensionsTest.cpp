// Conversions of server texts and the display formats, on tables of cases.
#include "text/Extensions.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

#include "engine/ContentSizeFitter.h"
#include "engine/LayoutElement.h"
#include "engine/ScrollRect.h"
#include "engine/UiFixture.h"
#include "engine/VerticalLayoutGroup.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "support/RecordingDevice.h"
#include "support/TemporaryFolder.h"
#include "text/Translate.h"

namespace halden {
namespace {

// Runs the Extensions helpers over tables of cases: server texts become dates, numbers, points and
// colours, and dates become display and database texts. Parameterised tests take one row at a
// time, while fixtures supply what a helper needs around it, such as a device with a locale, a
// scene with a canvas, or storage in a temporary folder. Tests that change process-wide state
// reset it themselves. This date is what ConvertToDateTime returns for a text it cannot read, so
// callers compare against it instead of catching an error.
const DateTime kSentinel = DateTime::Of(9999, 1, 1, 1, 1, 1);

struct DateCase {
    const char* text;
    DateTime expected;
};

class ConvertToDateTimeCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(ConvertToDateTimeCases, ReadsTheServerForms) {
    EXPECT_EQ(Extensions::ConvertToDateTime(GetParam().text), GetParam().expected)
        << GetParam().text;
}

// Day-first texts are read up to the minutes, with one-digit parts allowed and a trailing word
// ignored. Year-first texts may use slashes, may leave out the seconds or the whole time, and lose
// a fraction of a second. Values outside the calendar or clock, such as 31 February, month 13 or
// hour 24, give the sentinel, and so does a text with a zone offset.
INSTANTIATE_TEST_SUITE_P(
    Dates, ConvertToDateTimeCases,
    ::testing::Values(DateCase{"18-12-2026 09:05", DateTime::Of(2026, 12, 18, 9, 5)},
                      DateCase{"18-12-2026", DateTime::Of(2026, 12, 18)},
                      DateCase{"5-3-2026 7:08", DateTime::Of(2026, 3, 5, 7, 8)},
                      DateCase{"18-12-2026 09:05 extra", DateTime::Of(2026, 12, 18, 9, 5)},
                      DateCase{"2026-12-18 09:05:07", DateTime::Of(2026, 12, 18, 9, 5, 7)},
                      DateCase{"2026-12-18", DateTime::Of(2026, 12, 18)},
                      DateCase{"2026-12-18 09:05", DateTime::Of(2026, 12, 18, 9, 5)},
                      DateCase{"2026/12/18 09:05:07.250", DateTime::Of(2026, 12, 18, 9, 5, 7)},
                      DateCase{"  2026-12-18 09:05:07 ", DateTime::Of(2026, 12, 18, 9, 5, 7)},
                      // The seconds form is not rebuilt; without a device the
                      // neutral culture reads the month first.
                      DateCase{"18-12-2026 09:05:07", kSentinel}, DateCase{"letters", kSentinel},
                      DateCase{"", kSentinel}, DateCase{"31-02-2026", kSentinel},
                      DateCase{"18-12-2026 24:00", kSentinel},
                      DateCase{"18-13-2026 10:00", kSentinel},
                      DateCase{"2026-12-18 09:05+01:00", kSentinel}));

struct CultureDateCase {
    const char* locale;
    const char* text;
    DateTime expected;
};

// The device is declared before the services that point to it, so it is built first and destroyed
// last.
class ConvertToDateTimeByCulture : public ::testing::TestWithParam<CultureDateCase> {
  protected:
    test::RecordingDevice device;
    platform::ServicesScope services{{.device = &device}};
};

TEST_P(ConvertToDateTimeByCulture, ReadsTheDeviceCulturesOwnForms) {
    const CultureDateCase& c = GetParam();
    // The services hold a pointer to the device, so a locale set here is in place by the time the
    // conversion runs.
    device.locale = c.locale;
    EXPECT_EQ(Extensions::ConvertToDateTime(c.text), c.expected) << c.locale << " " << c.text;
}

// The region decides which number is the month: 05/03/2026 under fr_FR and 03/05/2026 under en_US
// both mean 5 March. There is no second try with the parts swapped, so 12/18 under pt_PT asks for
// month 18 and gives the sentinel. Year-first texts still work under a day-first culture. Second
// 61 and a two-digit year are refused.
INSTANTIATE_TEST_SUITE_P(
    Dates, ConvertToDateTimeByCulture,
    ::testing::Values(
        CultureDateCase{"pt_PT.UTF-8", "18-12-2026 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},
        CultureDateCase{"pt_PT.UTF-8", "18/12/2026 09:05", DateTime::Of(2026, 12, 18, 9, 5)},
        CultureDateCase{"pt_PT.UTF-8", "18/12/2026", DateTime::Of(2026, 12, 18)},
        CultureDateCase{"pt_PT.UTF-8", "2026-12-18 09:05:07", DateTime::Of(2026, 12, 18, 9, 5, 7)},
        CultureDateCase{"pt_PT.UTF-8", "12/18/2026 09:05", kSentinel},
        CultureDateCase{"fr_FR.UTF-8", "05/03/2026 07:08:09", DateTime::Of(2026, 3, 5, 7, 8, 9)},
        CultureDateCase{"de_DE.UTF-8", "18.12.2026 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},
        CultureDateCase{"en_GB.UTF-8", "18/12/2026 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},
        CultureDateCase{"C", "12/18/2026 09:05:30", DateTime::Of(2026, 12, 18, 9, 5, 30)},
        CultureDateCase{"C", "18/12/2026 09:05", kSentinel},
        CultureDateCase{"POSIX", "03/05/2026", DateTime::Of(2026, 3, 5)},
        CultureDateCase{"en_US.UTF-8", "03/05/2026 10:00:00", DateTime::Of(2026, 3, 5, 10)},
        CultureDateCase{"pt_PT.UTF-8", "18/12/2026 09:05:61", kSentinel},
        CultureDateCase{"pt_PT.UTF-8", "18/12/26 09:05", kSentinel}),
    [](const ::testing::TestParamInfo<CultureDateCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in a case name, and names must
        // differ. Two texts that differ only in punctuation would become equal, so the index is
        // added at the end: the C row with 18/12/2026 09:05 becomes C_18_12_2026_09_05_9.
        std::string name = std::string(info.param.locale) + "_" + info.param.text;
        std::replace_if(
            name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name + "_" + std::to_string(info.index);
    });

struct FloatCase {
    const char* text;
    float expected;
};

class ConvertToFloatCases : public ::testing::TestWithParam<FloatCase> {};

// The comparison allows a few units in the last place, so a result put together from a whole and a
// fractional part need not match the literal bit for bit.
TEST_P(ConvertToFloatCases, ReadsEitherDecimalSeparator) {
    EXPECT_FLOAT_EQ(Extensions::ConvertToFloat(GetParam().text), GetParam().expected)
        << GetParam().text;
}

// When a dot and a later comma both occur, the dot is grouping, so 1.234,5 is 1234.5. A missing or
// unreadable fraction counts as none, and a fraction of 24 digits, too long for a 64-bit integer,
// still reads correctly. Results must be finite floats: 1e39 exceeds the float range and 1e400
// even the double range, and both give 0, as do inf, nan, letters and an empty text.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ConvertToFloatCases,
    ::testing::Values(FloatCase{"32,6669", 32.6669f}, FloatCase{"32.6669", 32.6669f},
                      FloatCase{"-16,9", -16.9f}, FloatCase{"-16.9", -16.9f},
                      FloatCase{" -16.9 ", -16.9f}, FloatCase{"-0.5", -0.5f},
                      FloatCase{"3.5", 3.5f}, FloatCase{"12", 12}, FloatCase{"", 0},
                      FloatCase{"letters", 0}, FloatCase{"1.234,5", 1234.5f}, FloatCase{"3.", 3},
                      FloatCase{"3.x", 3}, FloatCase{".5", 0.5f}, FloatCase{"1e3", 1000},
                      FloatCase{"32.666900000000000000000001", 32.6669f},
                      FloatCase{"1.8e308", 1},  // "." splits first
                      FloatCase{"1e39", 0}, FloatCase{"1e400", 0}, FloatCase{"inf", 0},
                      FloatCase{"nan", 0}));

// A German-style process locale (decimal comma) must change nothing.
class CommaDecimal : public std::numpunct<char> {
  protected:
    char do_decimal_point() const override { return ','; }
};

TEST(ExtensionsTest, NumberConversionIgnoresTheProcessLocale) {
    const std::locale previous =
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // A std::string copy, since the buffer setlocale returns may change with the next call.
    const std::string savedC = std::setlocale(LC_NUMERIC, nullptr);
    // The facet above reaches C++ streams, while this setting reaches C functions such as strtod
    // and printf. Both are switched so that neither route can let the comma in.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");  // where that locale is installed

    EXPECT_FLOAT_EQ(Extensions::ConvertToFloat("32.65"), 32.65f);
    EXPECT_FLOAT_EQ(Extensions::ConvertToFloat("32,65"), 32.65f);
    EXPECT_EQ(Extensions::ConvertToVector2("32.65,-16.9"), engine::Vector2(-16.9f, 32.65f));
    EXPECT_EQ(Extensions::ConvertToCoordinates("32.65,-16.9"), std::make_pair(-16.9, 32.65));

    // The checks above do not end the test on failure, so the two process-wide locales are put
    // back even then.
    std::setlocale(LC_NUMERIC, savedC.c_str());
    std::locale::global(previous);
}

struct PointCase {
    const char* text;
    engine::Vector2 expected;
};

class ConvertToVector2Cases : public ::testing::TestWithParam<PointCase> {};

// The text holds latitude then longitude, while the vector holds longitude as x and latitude as y.
TEST_P(ConvertToVector2Cases, SwapsLatitudeAndLongitude) {
    EXPECT_EQ(Extensions::ConvertToVector2(GetParam().text), GetParam().expected)
        << GetParam().text;
}

// The swap goes by position alone and does not look at which number could be a latitude. The text
// must split at commas into exactly two pieces: one, three or four pieces give the zero point, so
// decimal commas cannot be used here. In a,b the count is right, but both pieces convert to 0.
INSTANTIATE_TEST_SUITE_P(Points, ConvertToVector2Cases,
                         ::testing::Values(PointCase{"32.65,-16.9", {-16.9f, 32.65f}},
                                           PointCase{"-16.91,32.65", {32.65f, -16.91f}},
                                           PointCase{"32.65", {0, 0}}, PointCase{"", {0, 0}},
                                           PointCase{"-16.91,32.65,0", {0, 0}},
                                           PointCase{"32,65,-16,9", {0, 0}},
                                           PointCase{"a,b", {0, 0}}));

// Here the result is a pair of doubles. A wrong number of pieces still gives zeros, but a piece
// that is no number throws, where ConvertToVector2 quietly gives 0; callers must be ready for the
// exception.
TEST(ExtensionsTest, CoordinatesAreTheTwoNumbersTurnedAround) {
    EXPECT_EQ(Extensions::ConvertToCoordinates("32.65,-16.9"), std::make_pair(-16.9, 32.65));
    EXPECT_EQ(Extensions::ConvertToCoordinates("32.65"), std::make_pair(0.0, 0.0));
    EXPECT_THROW(Extensions::ConvertToCoordinates("north,-16.9"), std::invalid_argument);
}

TEST(ExtensionsTest, ArraysAreEmptyWhenMissingOrWithoutElements) {
    const std::vector<int> none;
    const std::vector<int> one{1};
    // The helper takes a pointer or the vector itself. The cast gives nullptr a vector type, and a
    // null pointer counts as empty just like a vector without elements.
    EXPECT_TRUE(Extensions::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(none));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(&one));
}

TEST(ExtensionsTest, DisplayFormats) {
    const DateTime morning = DateTime::Of(2026, 3, 5, 7, 8, 9);
    const DateTime afternoon = DateTime::Of(2026, 12, 18, 15, 4, 0);
    EXPECT_EQ(Extensions::GetTime(morning), "07:08");
    EXPECT_EQ(Extensions::GetTimeAMTM(morning), "07:08 AM");
    // The marker is added to the 24-hour time and the hour is not converted, so 15:04 stays 15:04
    // and gains PM.
    EXPECT_EQ(Extensions::GetTimeAMTM(afternoon), "15:04 PM");
    EXPECT_EQ(Extensions::GetTimeWithSeconds(morning), "07:08:09");
    EXPECT_EQ(Extensions::GetTimeWithSecondsAMTM(afternoon), "15:04:00 PM");
    EXPECT_EQ(Extensions::GetDate(morning), "05/03/2026");
    // The year is padded to four digits, so year 1 keeps the width of the column.
    EXPECT_EQ(Extensions::GetDate(DateTime()), "01/01/0001");
}

struct FlagsCase {
    bool first;
    bool second;
    bool third;
    const char* normal;  // ConvertToNormal(date, time, seconds)
};

class ConvertToNormalCases : public ::testing::TestWithParam<FlagsCase> {};

// The fields first, second and third are passed on as the date, time and seconds flags, in that
// order.
TEST_P(ConvertToNormalCases, PutsTheTimeBeforeTheDate) {
    const FlagsCase& c = GetParam();
    EXPECT_EQ(
        Extensions::ConvertToNormal(DateTime::Of(2026, 3, 5, 7, 8, 9), c.first, c.second, c.third),
        c.normal);
}

// The seconds flag has no effect without the time flag, so date plus seconds gives the bare date.
// The time brings its separating space along even when no date follows, hence the trailing blank
// in 07:08 with the date off. With date and time both off the text is empty.
INSTANTIATE_TEST_SUITE_P(Flags, ConvertToNormalCases,
                         ::testing::Values(FlagsCase{true, true, true, "07:08:09 05/03/2026"},
                                           FlagsCase{true, true, false, "07:08 05/03/2026"},
                                           FlagsCase{false, true, false, "07:08 "},
                                           FlagsCase{false, true, true, "07:08:09 "},
                                           FlagsCase{true, false, true, "05/03/2026"},
                                           FlagsCase{false, false, true, ""}));

// The date comes first here, and the space appears only when both parts are present. The year is
// padded to four digits, so year 33 is written 0033 and such texts still sort by date.
TEST(ExtensionsTest, MysqlFormPerFlags) {
    const DateTime date = DateTime::Of(2026, 3, 5, 7, 8, 9);
    EXPECT_EQ(Extensions::ConvertToMysql(date, true, true), "2026-03-05 07:08:09");
    EXPECT_EQ(Extensions::ConvertToMysql(date, true, false), "2026-03-05");
    EXPECT_EQ(Extensions::ConvertToMysql(date, false, true), "07:08:09");
    EXPECT_EQ(Extensions::ConvertToMysql(date, false, false), "");
    EXPECT_EQ(Extensions::ConvertToMysql(DateTime::Of(33, 1, 2), true, false), "0033-01-02");
}

// The current moment is part of the row, so the outcome does not depend on the day the tests run.
struct DayCase {
    DateTime date;
    DateTime now;
    const char* expected;
};

class TodayOrYesterdayCases : public ::testing::TestWithParam<DayCase> {
  protected:
    // The instance is static and outlives a test. Without this reset, translations loaded by an
    // earlier test could replace the expected words.
    void SetUp() override { Translate::instance = {}; }  // keys answer themselves
};

TEST_P(TodayOrYesterdayCases, CountsWholeDaysBetweenMidnights) {
    EXPECT_EQ(Extensions::CheckIfTodayOrYesterday(GetParam().date, GetParam().now),
              GetParam().expected);
}

// Calendar days count, not hours: two minutes across midnight is YESTERDAY, while noon on the
// 16th, about 36 hours before now, already shows its date. A later time on the same day is still
// TODAY, and a date in the future is written out. The last row crosses a year end, where comparing
// day numbers alone would fail.
INSTANTIATE_TEST_SUITE_P(
    Days, TodayOrYesterdayCases,
    ::testing::Values(
        DayCase{DateTime::Of(2026, 12, 17, 23, 59), DateTime::Of(2026, 12, 18, 0, 1), "YESTERDAY"},
        DayCase{DateTime::Of(2026, 12, 18, 0, 1), DateTime::Of(2026, 12, 18, 0, 2), "TODAY"},
        DayCase{DateTime::Of(2026, 12, 18, 23, 59), DateTime::Of(2026, 12, 18, 0, 2), "TODAY"},
        DayCase{DateTime::Of(2026, 12, 18), DateTime::Of(2026, 12, 18, 23, 59, 59), "TODAY"},
        DayCase{DateTime::Of(2026, 12, 19), DateTime::Of(2026, 12, 18, 23, 59), "19/12/2026"},
        DayCase{DateTime::Of(2026, 12, 16, 12), DateTime::Of(2026, 12, 18, 0, 1), "16/12/2026"},
        DayCase{DateTime::Of(2026, 12, 31, 22), DateTime::Of(2027, 1, 1, 0, 0, 1), "YESTERDAY"}));

TEST(ExtensionsTest, CultureNames) {
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::English), "en-US");
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::French), "fr-FR");
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::Italian), "it-IT");
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::Portuguese), "pt-PT");
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::Spanish), "es-ES");
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::German), "de-DE");
    // A language without a culture of its own gives an empty name, not a default one.
    EXPECT_EQ(Extensions::GetLanguageString(DeviceLanguage::Russian), "");
}

struct CultureCase {
    DeviceLanguage language;
    const char* complete;
    const char* month;
    const char* weekday;
};

class CultureCases : public ::testing::TestWithParam<CultureCase> {};

// One fixed date goes through the complete form and the month and weekday lookups, so a culture's
// three texts are checked together.
TEST_P(CultureCases, WritesTheCulturesNames) {
    const DateTime friday = DateTime::Of(2026, 12, 18, 9, 5, 7);
    const CultureCase& c = GetParam();
    EXPECT_EQ(Extensions::GetCompleteDateByLanguage(friday, c.language), c.complete);
    EXPECT_EQ(Extensions::GetMonthByLanguage(friday, c.language), c.month);
    EXPECT_EQ(Extensions::GetWeekdayByLanguage(friday, c.language), c.weekday);
}

// Russian has no culture here and gets the English texts. The English form writes the hour without
// a leading zero and puts a narrow no-break space, U+202F, before AM; an ordinary space would not
// match. The escape takes exactly four hex digits, so the A that follows stays a letter. The other
// cultures use a 24-hour clock with two-digit hours.
INSTANTIATE_TEST_SUITE_P(
    Cultures, CultureCases,
    ::testing::Values(
        CultureCase{DeviceLanguage::Portuguese, "sexta-feira, 18 de dezembro de 2026 09:05:07",
                    "dezembro", "sexta-feira"},
        CultureCase{DeviceLanguage::English, "Friday, December 18, 2026 9:05:07\u202FAM",
                    "December", "Friday"},
        CultureCase{DeviceLanguage::French, "vendredi 18 décembre 2026 09:05:07", "décembre",
                    "vendredi"},
        CultureCase{DeviceLanguage::German, "Freitag, 18. Dezember 2026 09:05:07", "Dezember",
                    "Freitag"},
        CultureCase{DeviceLanguage::Russian, "Friday, December 18, 2026 9:05:07\u202FAM",
                    "December", "Friday"}));

TEST(ExtensionsTest, MonthAndWeekdayNamesFollowTheDate) {
    EXPECT_EQ(Extensions::GetMonthByLanguage(DateTime::Of(2026, 3, 1), DeviceLanguage::Portuguese),
              "março");
    // 1 March 2026 is a Sunday, so a weekday index shifted by one would show here.
    EXPECT_EQ(Extensions::GetWeekdayByLanguage(DateTime::Of(2026, 3, 1), DeviceLanguage::German),
              "Sonntag");
    EXPECT_EQ(Extensions::GetMonthByLanguage(DateTime::Of(2026, 2, 28), DeviceLanguage::French),
              "février");
}

struct EmailCase {
    const char* address;
    bool isEmail;
};

class IsEmailCases : public ::testing::TestWithParam<EmailCase> {};

TEST_P(IsEmailCases, AcceptsOnlyTheAppsAddressForm) {
    EXPECT_EQ(Extensions::IsEmail(GetParam().address), GetParam().isEmail) << GetParam().address;
}

// The ending of the domain matters: the same host is refused under .example and accepted under
// .org. A numeric host is accepted while its parts fit in a byte, so one starting with 256 fails.
// Also refused are a second at sign, a domain without a dot or with a trailing one, a space or a
// leading dot in the local part, and a domain name that starts with a digit.
INSTANTIATE_TEST_SUITE_P(
    Addresses, IsEmailCases,
    ::testing::Values(EmailCase{"ana@halden-quenby.example", false},
                      EmailCase{"ana@halden-quenby.org", true},
                      EmailCase{"ana.maria-silva@mail.quenby.pt", true},
                      EmailCase{"a@quenby.pt", true}, EmailCase{"ana@192.168.1.10", true},
                      EmailCase{"ana@256.1.1.1", false}, EmailCase{"ana@@quenby.pt", false},
                      EmailCase{"ana@quenby", false}, EmailCase{"ana@quenby.pt.", false},
                      EmailCase{"ana maria@quenby.pt", false}, EmailCase{".ana@quenby.pt", false},
                      EmailCase{"ana@9quenby.pt", false}, EmailCase{"", false}));

// This check looks at the shape alone: one at sign, then a domain that contains a dot and does not
// end with one.
TEST(ExtensionsTest, VerifyEmailAddressNeedsOneAtAndADottedDomain) {
    EXPECT_TRUE(Extensions::VerifyEmailAddress("ana@quenby.pt"));
    EXPECT_FALSE(Extensions::VerifyEmailAddress("ana@x@quenby.pt"));
    EXPECT_FALSE(Extensions::VerifyEmailAddress("ana@quenbypt"));
    EXPECT_FALSE(Extensions::VerifyEmailAddress("ana@quenby.pt."));
    EXPECT_FALSE(Extensions::VerifyEmailAddress("ana"));
}

struct ColorCase {
    const char* text;
    engine::Color expected;
};

class ConvertHexToColorCases : public ::testing::TestWithParam<ColorCase> {};

// Channels are compared one by one with a float tolerance, because values such as 0.2 and 51/255
// may differ in the last bit.
TEST_P(ConvertHexToColorCases, ReadsHtmlColours) {
    const engine::Color color = Extensions::ConvertHexToColor(GetParam().text);
    const engine::Color& expected = GetParam().expected;
    EXPECT_FLOAT_EQ(color.r, expected.r) << GetParam().text;
    EXPECT_FLOAT_EQ(color.g, expected.g) << GetParam().text;
    EXPECT_FLOAT_EQ(color.b, expected.b) << GetParam().text;
    EXPECT_FLOAT_EQ(color.a, expected.a) << GetParam().text;
}

// In the short forms each digit is doubled, so the 8 in #F008 is 0x88, or 136 of 255. Without
// alpha digits the colour is opaque. Names are read in either letter case. Opaque white is the
// answer to a text that cannot be read: a wrong digit, five digits, hex digits without the #, or
// nothing at all. A caller therefore cannot tell a failure from a real white.
INSTANTIATE_TEST_SUITE_P(
    Colours, ConvertHexToColorCases,
    ::testing::Values(ColorCase{"#FF0000", {1, 0, 0, 1}}, ColorCase{"#f00", {1, 0, 0, 1}},
                      ColorCase{"#F008", {1, 0, 0, 0x88 / 255.0f}},
                      ColorCase{"#00ff0080", {0, 1, 0, 128 / 255.0f}},
                      ColorCase{"#336699", {0.2f, 0.4f, 0.6f, 1}}, ColorCase{"red", {1, 0, 0, 1}},
                      ColorCase{"Orange", {1, 165 / 255.0f, 0, 1}},
                      ColorCase{"#GG0000", {1, 1, 1, 1}}, ColorCase{"#12345", {1, 1, 1, 1}},
                      ColorCase{"FF0000", {1, 1, 1, 1}}, ColorCase{"", {1, 1, 1, 1}}));

TEST(ExtensionsTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // The extra parentheses keep the macro from taking the commas inside the braces as further
    // arguments.
    EXPECT_EQ(Extensions::Split("a,,b", ","), (Pieces{"a", "", "b"}));
    // Two separators make three pieces, the last one empty, so joining the pieces again gives back
    // the original text.
    EXPECT_EQ(Extensions::Split("a--b--", "--"), (Pieces{"a", "b", ""}));
    EXPECT_EQ(Extensions::Split("", ","), (Pieces{""}));
    // An empty separator leaves the text in one piece.
    EXPECT_EQ(Extensions::Split("abc", ""), (Pieces{"abc"}));
}

// The canvas is a reference to a node in the scene, so the scene has to be declared before it.
class ExtensionsUiTest : public ::testing::Test {
  protected:
    engine::testing::ReferenceScreen screen;
    engine::Scene scene;
    engine::Node& canvas = engine::testing::AddCanvas(scene, "Canvas").GetNode();
};

TEST_F(ExtensionsUiTest, ScrollsToEitherEnd) {
    engine::Node& view = engine::testing::BoxAt(canvas, "View", 0, 0, 1080, 400);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    // The content hangs from the top edge of the view and is 2000 high against the view's 400,
    // which leaves 1600 to scroll.
    scroll.content =
        &engine::testing::Box(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 2000}});
    // The normalised position runs from 1 at the top to 0 at the bottom. At the bottom the content
    // has moved up by the hidden part, 2000 - 400 = 1600.
    Extensions::ScrollToBottom(scroll);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 0);
    EXPECT_FLOAT_EQ(scroll.content->Rect().anchoredPosition.y, 1600);
    Extensions::ScrollToTop(scroll);
    EXPECT_FLOAT_EQ(scroll.VerticalNormalizedPosition(), 1);
    EXPECT_FLOAT_EQ(scroll.content->Rect().anchoredPosition.y, 0);
}

TEST_F(ExtensionsUiTest, RebuildsALayoutAtOnce) {
    engine::Node& list = engine::testing::BoxAt(canvas, "List", 0, 0, 1080, 10);
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 10;
    // The children keep their preferred height instead of sharing out spare room, so the sum below
    // stays exact.
    layout.childForceExpandHeight = false;
    list.AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    for (const char* name : {"A", "B"}) {
        list.CreateChild(name).AddComponent<engine::LayoutElement>().preferredHeight = 100;
    }
    // No frame passes between this call and the check, so the new size must come from the call
    // itself.
    Extensions::ForceLayoutRebuilder(list.Rect());
    // Two children of 100 and one gap of 10 make 210, in place of the starting height of 10.
    EXPECT_FLOAT_EQ(list.Rect().sizeDelta.y, 210);
}

// The order of the members matters: the storage lives in folders below the temporary one and the
// services point to the storage, so they go away in the opposite order, the folder last.
class ExtensionsImageTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    platform::ServicesScope services{{.storage = &storage}};
};

// The colour of tile (column, row) of the test picture, as 0xRRGGBB.
unsigned TileColor(int column, int row) {
    // With columns 0 to 2 and rows 0 to 1 no channel exceeds 200, so each fits its byte and the
    // six colours differ. Column 2, row 1 gives 0xC8C832.
    return (column * 100) << 16 | (row * 200) << 8 | 50;
}

// 31 x 20 pixels: three columns and two rows of 10 x 10 tiles, one spare
// column of pixels at the right.
std::filesystem::path TiledPicture(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 31, 20);
    cairo_t* context = cairo_create(surface);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            const unsigned color = TileColor(column, row);
            // Cairo takes channels from 0 to 1. In color >> 8 & 255 the shift is applied before
            // the mask, which picks out the green byte.
            cairo_set_source_rgb(context, (color >> 16) / 255.0, (color >> 8 & 255) / 255.0,
                                 (color & 255) / 255.0);
            cairo_rectangle(context, column * 10, row * 10, 10, 10);
            cairo_fill(context);
        }
    }
    // The context holds its own reference to the surface, so the surface lives on until its own
    // destroy call, after the PNG is written.
    cairo_destroy(context);
    cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return path;
}

// Reads a PNG back and returns the pixel at its middle as 0xRRGGBB, ready to compare with
// TileColor. For a tile of 10 x 10 that is pixel (5, 5), well away from the edges where a
// neighbour's colour could show.
unsigned CentreOf(const std::string& png) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int x = cairo_image_surface_get_width(surface) / 2;
    const int y = cairo_image_surface_get_height(surface) / 2;
    // The stride counts bytes and may include padding, so the row offset is added to the byte
    // pointer before the cast to 32-bit pixels. The mask drops the top byte, which holds alpha or
    // nothing. The pixel is copied out before the surface, which owns the data, is destroyed.
    const unsigned pixel = reinterpret_cast<const uint32_t*>(data + y * stride)[x] & 0xFFFFFF;
    cairo_surface_destroy(surface);
    return pixel;
}

TEST_F(ExtensionsImageTest, SplitsRowByRowFromTheTop) {
    const std::optional<engine::Sprite> picture =
        Extensions::ToSprite(TiledPicture(folder / "grid.png"));
    ASSERT_TRUE(picture);
    // The sprite is named after its file without the extension.
    EXPECT_EQ(picture->name, "grid");
    EXPECT_EQ(picture->width, 31);
    EXPECT_EQ(picture->height, 20);

    // Tile sizes are whole pixels: 31 / 3 gives 10, and the spare column at the right belongs to
    // no tile.
    const std::vector<engine::Sprite> tiles = Extensions::SplitSprite(*picture, 3, 2);
    // An ASSERT, because the loop below indexes six tiles and must not run on a shorter list.
    ASSERT_EQ(tiles.size(), 6u);
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(tiles[index].name, std::to_string(index));
        EXPECT_EQ(tiles[index].width, 10);
        EXPECT_EQ(tiles[index].height, 10);
        // Tiles run left to right, then down. Index 4 is column 1, row 1, so its centre must be
        // 0x64C832. A split that began at the bottom would swap the two rows and fail.
        EXPECT_EQ(CentreOf(tiles[index].path), TileColor(index % 3, index / 3)) << index;
    }
}

TEST_F(ExtensionsImageTest, NoTilesForCountsOrPicturesThatAllowNone) {
    const std::optional<engine::Sprite> picture =
        Extensions::ToSprite(TiledPicture(folder / "grid.png"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(Extensions::SplitSprite(*picture, 0, 2).empty());
    EXPECT_TRUE(Extensions::SplitSprite(*picture, 3, -1).empty());
    // 40 columns across 31 pixels would make tiles zero pixels wide, so the list is empty, as it
    // is for a zero or negative count.
    EXPECT_TRUE(Extensions::SplitSprite(*picture, 40, 1).empty());
    // The sprite claims a size of 4 x 4 but its file does not exist. The split has to notice that
    // when it loads the picture, since the given numbers alone look usable.
    EXPECT_TRUE(
        Extensions::SplitSprite({"none", (folder / "none.png").string(), 4, 4}, 2, 2).empty());
    // A picture that is not there gives an empty optional, so callers must test the result before
    // using it.
    EXPECT_FALSE(Extensions::ToSprite(folder / "none.png"));
}

}  // namespace
}  // namespace halden
