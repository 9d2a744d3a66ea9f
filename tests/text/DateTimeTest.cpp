// The calendar arithmetic of the date-time value.
#include <gtest/gtest.h>

#include "text/DateTime.h"

namespace halden {
namespace {

TEST(DateTimeTest, DefaultIsTheFirstOfJanuaryOfYearOne) {
    const DateTime first;
    EXPECT_EQ(first.Ticks(), 0);
    EXPECT_EQ(first.Year(), 1);
    EXPECT_EQ(first.Month(), 1);
    EXPECT_EQ(first.Day(), 1);
}

TEST(DateTimeTest, EveryDayOfFourCenturiesReadsBackAsItsCivilDate) {
    long long expectedDay = DateTime::Of(1900, 1, 1).Ticks() / DateTime::kTicksPerDay;
    for (int year = 1900; year < 2300; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= DateTime::DaysInMonth(year, month); ++day) {
                const DateTime date = DateTime::Of(year, month, day, 23, 59, 58);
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
    EXPECT_DOUBLE_EQ(b.TotalDaysSince(a), 2.0 / 24);
    EXPECT_EQ(a.AddDays(1).Day(), 1);
}

}  // namespace
}  // namespace halden
