// The calendar arithmetic of the date-time value.
#include <gtest/gtest.h>

#include "text/DateTime.h"

namespace halden {
namespace {

// Builds dates with DateTime::Of and reads their parts back, so the packing into ticks and the
// unpacking check each other. Ticks count from midnight on 1 January of year 1, which is what a
// default value holds. Later tests cover validity, differences, steps by months, hours and
// minutes, and weekdays; they share no state and can run in any order.
TEST(DateTimeTest, DefaultIsTheFirstOfJanuaryOfYearOne) {
    const DateTime first;
    EXPECT_EQ(first.Ticks(), 0);
    EXPECT_EQ(first.Year(), 1);
    EXPECT_EQ(first.Month(), 1);
    EXPECT_EQ(first.Day(), 1);
}

TEST(DateTimeTest, EveryDayOfFourCenturiesReadsBackAsItsCivilDate) {
    // The whole-number division drops the time of day and leaves a day number. The start comes
    // from DateTime itself, so the loop proves that days follow one another without gaps, not
    // where the count begins.
    long long expectedDay = DateTime::Of(1900, 1, 1).Ticks() / DateTime::kTicksPerDay;
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day) {
                // Two seconds before midnight, so a slip in the time arithmetic would show up as
                // the next day.
                const DateTime date = DateTime::Of(year, month, day, 23, 59, 58);
                // The counter moves up once per day across 146097 days, including the leap year
                // 2000 and the common years 1900, 2100 and 2200. ASSERT stops at the first wrong
                // day instead of reporting thousands.
                ASSERT_EQ(date.Ticks() / DateTime::kTicksPerDay, expectedDay++);
                ASSERT_EQ(date.Year(), year);
                ASSERT_EQ(date.Month(), month);
                ASSERT_EQ(date.Day(), day);
                ASSERT_EQ(date.Hour(), 23);
                ASSERT_EQ(date.Minute(), 59);
                ASSERT_EQ(date.Second(), 58);
            }
        }
    }
}

TEST(DateTimeTest, ValidDatesKnowLeapYears) {
    EXPECT_TRUE(DateTime::IsValidDate(2024, 2, 29));
    // A century year is a leap year only when 400 divides it, so 2100 has no 29 February while
    // 2000 has one.
    EXPECT_FALSE(DateTime::IsValidDate(2100, 2, 29));
    EXPECT_TRUE(DateTime::IsValidDate(2000, 2, 29));
    EXPECT_FALSE(DateTime::IsValidDate(2026, 13, 1));
    EXPECT_FALSE(DateTime::IsValidDate(0, 1, 1));
}

TEST(DateTimeTest, OrdersAndCountsDays) {
    const DateTime a = DateTime::Of(2026, 12, 31, 23);
    const DateTime b = DateTime::Of(2027, 1, 1, 1);
    EXPECT_LT(a, b);
    EXPECT_EQ(b.Date(), DateTime::Of(2027, 1, 1));
    // From 23:00 to 01:00 is two hours, so the result is a fraction of a day and not the count of
    // midnights passed.
    EXPECT_DOUBLE_EQ(b.TotalDaysSince(a), 2.0 / 24);
    EXPECT_EQ(a.AddDays(1).Day(), 1);
}

TEST(DateTimeTest, MonthsAndYearsKeepTheDayWithinTheMonthReached) {
    struct Case {
        DateTime from;
        int months;
        DateTime expected;
    };
    // A day missing from the month reached becomes that month's last day, and the time of day is
    // kept: 31 January plus one month is 28 February in 2025 and 29 February in 2024. Negative
    // counts borrow from the year, so 192 months back from March 1980 is March 1964.
    const Case cases[] = {
        {DateTime::Of(2025, 1, 31, 10, 5), 1, DateTime::Of(2025, 2, 28, 10, 5)},
        {DateTime::Of(2024, 1, 31), 1, DateTime::Of(2024, 2, 29)},
        {DateTime::Of(2024, 3, 31), -1, DateTime::Of(2024, 2, 29)},
        {DateTime::Of(2024, 12, 15), 1, DateTime::Of(2025, 1, 15)},
        {DateTime::Of(2025, 1, 15), -1, DateTime::Of(2024, 12, 15)},
        {DateTime::Of(2024, 2, 29), 12, DateTime::Of(2025, 2, 28)},
        {DateTime::Of(1980, 3, 7), -16 * 12, DateTime::Of(1964, 3, 7)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.from.AddMonths(c.months), c.expected) << c.from.Year() << "-" << c.from.Month();
    }
    EXPECT_EQ(DateTime::Of(2024, 2, 29).AddYears(1), DateTime::Of(2025, 2, 28));
}

TEST(DateTimeTest, HoursAndMinutesCrossMidnight) {
    EXPECT_EQ(DateTime::Of(2025, 3, 1, 0, 30).AddHours(-1), DateTime::Of(2025, 2, 28, 23, 30));
    EXPECT_EQ(DateTime::Of(2025, 12, 31, 23, 59).AddMinutes(1), DateTime::Of(2026, 1, 1));
}

TEST(DateTimeTest, DaysOfTheWeekStartOnSunday) {
    EXPECT_EQ(DateTime().DayOfWeek(), 1);                    // a Monday
    EXPECT_EQ(DateTime::Of(2026, 2, 1, 13).DayOfWeek(), 0);  // a Sunday
    EXPECT_EQ(DateTime::Of(2025, 11, 1).DayOfWeek(), 6);     // a Saturday
    EXPECT_EQ(DateTime::Of(1980, 3, 7).DayOfWeek(), 5);      // a Friday
}

}  // namespace
}  // namespace halden
