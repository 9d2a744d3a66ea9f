// A local calendar date and time with 100-nanosecond resolution, without a
// time zone; the default value is 1 January of year 1, 00:00.
#pragma once

#include <compare>
#include <ctime>

namespace halden {

class DateTime {
  public:
    static constexpr long long kTicksPerSecond = 10'000'000;
    static constexpr long long kTicksPerDay = 86'400 * kTicksPerSecond;

    constexpr DateTime() = default;

    static constexpr DateTime FromTicks(long long ticks) { return DateTime(ticks); }
    // The caller checks the ranges (month 1-12, day within the month, ...).
    static constexpr DateTime Of(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0) {
        const long long seconds = hour * 3600LL + minute * 60LL + second;
        return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + seconds * kTicksPerSecond);
    }
    // The wall clock of the machine, in its local time.
    static DateTime Now() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return Of(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    }
    static constexpr bool IsValidDate(int year, int month, int day) {
        return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
               day <= DaysInMonth(year, month);
    }
    static constexpr int DaysInMonth(int year, int month) {
        constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : kDays[month - 1];
    }

    constexpr long long Ticks() const { return ticks_; }
    constexpr int Year() const { return Civil().year; }
    constexpr int Month() const { return Civil().month; }
    constexpr int Day() const { return Civil().day; }
    constexpr int Hour() const { return static_cast<int>(SecondOfDay() / 3600); }
    constexpr int Minute() const { return static_cast<int>(SecondOfDay() / 60 % 60); }
    constexpr int Second() const { return static_cast<int>(SecondOfDay() % 60); }
    constexpr DateTime Date() const { return DateTime(ticks_ - ticks_ % kTicksPerDay); }
    constexpr DateTime AddDays(double days) const {
        return DateTime(ticks_ + static_cast<long long>(days * kTicksPerDay));
    }
    constexpr DateTime AddMinutes(long long minutes) const {
        return DateTime(ticks_ + minutes * 60 * kTicksPerSecond);
    }
    constexpr DateTime AddHours(long long hours) const { return AddMinutes(hours * 60); }
    // A day beyond the length of the month reached becomes its last day
    // (31 January and one month give the end of February).
    constexpr DateTime AddMonths(int months) const {
        const CivilDate civil = Civil();
        const int index = civil.year * 12 + civil.month - 1 + months;
        const int year = index / 12;
        const int month = index % 12 + 1;
        const int day = civil.day < DaysInMonth(year, month) ? civil.day : DaysInMonth(year, month);
        return DateTime(DaysFromCivil(year, month, day) * kTicksPerDay + ticks_ % kTicksPerDay);
    }
    constexpr DateTime AddYears(int years) const { return AddMonths(years * 12); }
    // 0 for a Sunday to 6 for a Saturday (1 January of year 1 was a Monday).
    constexpr int DayOfWeek() const { return static_cast<int>((ticks_ / kTicksPerDay + 1) % 7); }
    constexpr double TotalDaysSince(DateTime earlier) const {
        return static_cast<double>(ticks_ - earlier.ticks_) / kTicksPerDay;
    }

    constexpr auto operator<=>(const DateTime&) const = default;

  private:
    struct CivilDate {
        int year;
        int month;
        int day;
    };

    constexpr explicit DateTime(long long ticks) : ticks_(ticks) {}

    constexpr long long SecondOfDay() const { return ticks_ % kTicksPerDay / kTicksPerSecond; }

    // Days since 1 January of year 1 in the proleptic Gregorian calendar
    // (H. Hinnant's civil-calendar algorithm, shifted to our epoch).
    static constexpr long long DaysFromCivil(int year, int month, int day) {
        const long long y = month <= 2 ? year - 1 : year;
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const long long yearOfEra = y - era * 400;
        const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
        const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - kEpochShift;
    }
    constexpr CivilDate Civil() const {
        const long long z = ticks_ / kTicksPerDay + kEpochShift;
        const long long era = (z >= 0 ? z : z - 146096) / 146097;
        const long long dayOfEra = z - era * 146097;
        const long long yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const long long shifted = (5 * dayOfYear + 2) / 153;
        const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
        const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
        const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
        return {static_cast<int>(year), month, day};
    }

    // The day number of 1 January of year 1 counted from 1 March of year 0.
    static constexpr long long kEpochShift = 306;

    long long ticks_ = 0;
};

}  // namespace halden
