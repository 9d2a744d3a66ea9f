// Server texts to dates, numbers and points, independent of the process
// locale.
#include "data/ConversionStopgap.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace halden {

namespace {

// Returns at least one piece, even for an empty text, so callers may read pieces[0] and back()
// unchecked. Empty pieces are kept: "a--b" gives "a", "" and "b". The pieces are views, so the
// text must outlive them.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t begin = 0;
    for (size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, begin)) {
        pieces.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    pieces.push_back(text.substr(begin));
    return pieces;
}

// The whole text must be an integer that fits an int. A minus sign passes, so callers check the
// sign where it matters.
bool ReadInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end && !text.empty();
}

// day-month-year (hour:minute) becomes year-month-day (hour:minute); other
// shapes are kept for the general parser.
std::string Rebuild(std::string_view text) {
    const std::vector<std::string_view> pieces = SplitAt(text, ' ');
    const std::vector<std::string_view> date = SplitAt(pieces[0], '-');
    if (date.size() != 3) {
        return std::string(text);
    }
    // Swaps the outer parts whichever way round they are: "12-03-2024" becomes "2024-03-12", and
    // "2024-03-12" becomes "12-03-2024". ParseDate reads both forms, so either gives the same day.
    std::string rebuilt =
        std::string(date[2]) + "-" + std::string(date[1]) + "-" + std::string(date[0]);
    if (pieces.size() == 1) {
        return rebuilt;
    }
    const std::vector<std::string_view> time = SplitAt(pieces[1], ':');
    // A time with seconds is not rebuilt; the original text goes on to ParseDate, which accepts
    // seconds.
    if (time.size() != 2) {
        return std::string(text);
    }
    return rebuilt + " " + std::string(time[0]) + ":" + std::string(time[1]);
}

// year-month-day or day-month-year with an optional hour:minute(:second),
// the shapes the rebuilt and the feeds' texts take.
std::optional<DateTime> ParseDate(std::string_view text) {
    const std::vector<std::string_view> pieces = SplitAt(text, ' ');
    if (pieces.size() > 2) {
        return std::nullopt;
    }
    const std::vector<std::string_view> date = SplitAt(pieces[0], '-');
    int year = 0;
    int month = 0;
    int day = 0;
    if (date.size() != 3) {
        return std::nullopt;
    }
    // A first part of four characters is taken as the year; otherwise the year is expected last.
    const bool yearFirst = date[0].size() == 4;
    if (!ReadInt(date[yearFirst ? 0 : 2], year) || !ReadInt(date[1], month) ||
        !ReadInt(date[yearFirst ? 2 : 0], day) || !DateTime::IsValidDate(year, month, day)) {
        return std::nullopt;
    }
    // Parts the text lacks stay zero, so a date alone means midnight.
    int clock[3] = {0, 0, 0};
    if (pieces.size() == 2) {
        const std::vector<std::string_view> time = SplitAt(pieces[1], ':');
        if (time.size() < 2 || time.size() > 3) {
            return std::nullopt;
        }
        for (size_t i = 0; i < time.size(); ++i) {
            if (!ReadInt(time[i], clock[i]) || clock[i] < 0) {
                return std::nullopt;
            }
        }
        if (clock[0] > 23 || clock[1] > 59 || clock[2] > 59) {
            return std::nullopt;
        }
    }
    return DateTime::Of(year, month, day, clock[0], clock[1], clock[2]);
}

}  // namespace

DateTime ConversionStopgap::ConvertToDateTime(std::string_view datetime) {
    // A text that cannot be read gives kSentinelDate instead of an error, so callers must expect
    // that value.
    return ParseDate(Rebuild(datetime)).value_or(kSentinelDate);
}

float ConversionStopgap::ConvertToFloat(std::string_view value) {
    if (value.empty()) {
        return 0;
    }
    std::string dotted(value);
    for (char& c : dotted) {
        if (c == ',') {
            c = '.';
        }
    }
    // The last separator marks the decimals and earlier ones only group digits: "1.234,5" splits
    // into 1, 234 and 5, and gives 1234.5.
    const std::vector<std::string_view> pieces = SplitAt(dotted, '.');
    if (pieces.size() == 1) {
        float whole = 0;
        const auto [at, error] =
            std::from_chars(dotted.data(), dotted.data() + dotted.size(), whole);
        const bool read = error == std::errc() && at == dotted.data() + dotted.size();
        // from_chars also reads words such as "inf" and "nan"; the finite check turns those into
        // 0.
        return read && std::isfinite(whole) ? whole : 0;
    }
    std::string integerText;
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        integerText += pieces[i];
    }
    // The sign is taken from the text because the integer part of "-0.5" is 0, which cannot carry
    // it.
    const bool negative = !integerText.empty() && integerText[0] == '-';
    int integerPart = 0;
    // An integer part that is empty or does not fit an int counts as 0, so ".5" gives 0.5.
    if (!ReadInt(negative ? std::string_view(integerText).substr(1) : integerText, integerPart)) {
        integerPart = 0;
    }
    const std::string_view digits = pieces.back();
    long long fraction = 0;
    const auto [at, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
    // Without a readable fraction the integer part stands alone: "12." gives 12.
    if (digits.empty() || error != std::errc() || at != digits.data() + digits.size() ||
        fraction < 0) {
        return static_cast<float>(negative ? -integerPart : integerPart);
    }
    // Scaled by the number of digits, so leading zeros count: "8.05" has fraction 5 and scale 100,
    // which adds 0.05.
    double scale = 1;
    for (size_t i = 0; i < digits.size(); ++i) {
        scale *= 10;
    }
    const double magnitude = integerPart + static_cast<double>(fraction) / scale;
    return static_cast<float>(negative ? -magnitude : magnitude);
}

engine::Vector2 ConversionStopgap::ConvertToVector2(std::string_view coordinates) {
    const std::vector<std::string_view> pieces = SplitAt(coordinates, ',');
    // Commas separate the coordinates here, so decimals need a dot: "1,5,2,5" has four pieces and
    // gives the default vector.
    if (coordinates.empty() || pieces.size() != 2) {
        return {};
    }
    // The two numbers change places: "-8.6,41.1" gives 41.1 first, then -8.6. A piece that cannot
    // be read counts as 0.
    return {ConvertToFloat(pieces[1]), ConvertToFloat(pieces[0])};
}

}  // namespace halden
