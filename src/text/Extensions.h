// Conversions of the server's texts into dates, numbers and positions, and
// of values back into display texts (also per language), with a few small
// chores on texts, colours and arrays. No state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Sprite.h"
#include "engine/Vector2.h"
#include "text/DateTime.h"
#include "text/DeviceLanguage.h"
#include "text/EnumNames.h"

namespace halden::engine {
class RectTransform;
class ScrollRect;
}  // namespace halden::engine

namespace halden {

class Extensions {
  public:
    // Stands for a missing date wherever a text could not be read.
    static constexpr DateTime kSentinelDate = DateTime::Of(9999, 1, 1, 1, 1, 1);

    // Server texts to values. None of these throws: unreadable dates give
    // the sentinel, unreadable numbers 0, malformed points (0, 0).
    static DateTime ConvertToDateTime(std::string_view datetime);
    static float ConvertToFloat(std::string_view value);
    // "latitude,longitude" gives (longitude, latitude).
    static engine::Vector2 ConvertToVector2(std::string_view coordinates);
    // (second number, first number); throws std::invalid_argument when a
    // piece is not a number.
    static std::pair<double, double> ConvertToCoordinates(std::string_view coordinates);

    template <class Range>
    static bool IsNullOrEmpty(const Range* array) {
        return !array || array->empty();
    }
    template <class Range>
    static bool IsNullOrEmpty(const Range& array) {
        return array.empty();
    }

    // The member whose name equals `value` ignoring case.
    template <NamedEnum E>
    static std::optional<E> ToEnum(std::string_view value) {
        return ParseNameIgnoringCase<E>(value);
    }

    // Display formats ("HH:mm", "HH:mm tt", "HH:mm:ss", "HH:mm:ss tt",
    // "dd/MM/yyyy").
    static std::string GetTime(DateTime datetime);
    static std::string GetTimeAMTM(DateTime datetime);
    static std::string GetTimeWithSeconds(DateTime datetime);
    static std::string GetTimeWithSecondsAMTM(DateTime datetime);
    static std::string GetDate(DateTime datetime);

    // The translated "TODAY" or "YESTERDAY" by whole days between the two
    // midnights, else the date.
    static std::string CheckIfTodayOrYesterday(DateTime date, DateTime now = DateTime::Now());
    static std::string ConvertToNormal(DateTime datetime, bool returnDate, bool returnTime,
                                       bool returnSeconds);
    static std::string ConvertToMysql(DateTime datetime, bool hasDate, bool hasTime);

    // Culture names and the culture's own long forms of a date.
    static std::string GetLanguageString(DeviceLanguage language);
    static std::string GetCompleteDateByLanguage(DateTime datetime, DeviceLanguage language);
    static std::string GetMonthByLanguage(DateTime datetime, DeviceLanguage language);
    static std::string GetWeekdayByLanguage(DateTime datetime, DeviceLanguage language);

    // An empty text counts as missing.
    static bool IsEmail(std::string_view email);
    static bool VerifyEmailAddress(std::string_view address);

    // "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or an HTML colour name; an
    // unreadable text gives white, which leaves a tinted image as drawn.
    static engine::Color ConvertHexToColor(std::string_view colorHex);

    // Every piece between occurrences of `spacer`, empty pieces kept.
    static std::vector<std::string> Split(std::string_view text, std::string_view spacer);

    // Scroll views and layouts.
    static void ScrollToTop(engine::ScrollRect& scrollRect);
    static void ScrollToBottom(engine::ScrollRect& scrollRect);
    static void ForceLayoutRebuilder(engine::RectTransform& rectTransform);

    // Images. The tiles of SplitSprite are new pictures in the cache folder,
    // named by their index, row by row from the top, left to right; a count
    // below 1 or tiles smaller than a pixel give none.
    static std::vector<engine::Sprite> SplitSprite(const engine::Sprite& sprite,
                                                   int horizontalNumber, int VerticalNumber);
    // A sprite over the whole picture file (SVG or PNG), at its own size.
    static std::optional<engine::Sprite> ToSprite(const std::filesystem::path& tex);
};

}  // namespace halden
