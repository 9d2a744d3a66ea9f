// Conversions between server texts, values and display texts.
#include "text/Extensions.h"

#include <re2/re2.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>

#include "engine/LayoutRebuilder.h"
#include "engine/ScrollRect.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "text/CompositeFormat.h"
#include "text/SpritePixels.h"
#include "text/TextEdits.h"
#include "text/Translate.h"

namespace halden {

namespace {

// Converts between the texts of the server, values, and the texts shown to the user. A date text
// is first put into year-first order as views over a caller's buffer, then read by a cursor that
// accepts it whole or not at all; numbers are read without regard to the process locale. In the
// other direction, numeric dates and times go through CompositeFormat, while month and weekday
// names come from ICU. ConvertToDateTime, ConvertToFloat and ConvertHexToColor answer unreadable
// input with a default, whereas ConvertToCoordinates throws on an unreadable number. Email checks,
// scrolling and the cutting of sprites stand apart from these paths.
bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the text as a number, whole or not at all, "." being the decimal
// point whatever the process locale; infinities and NaN count as unreadable.
std::optional<double> ParseNumber(std::string_view text) {
    text = TextEdits::Trimmed(text);
    // std::from_chars accepts a leading minus but no plus, so the plus is taken off here.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The end must be reached as well: for "12abc" from_chars reports success after two
    // characters, and only this comparison rejects the text.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

// A cursor over a date text.
class DateReader {
  public:
    // Only a view is kept, so the characters must outlive the reader.
    explicit DateReader(std::string_view text) : text_(text) {}

    // Reads at most maxDigits digits and stops there even if more follow; the surplus digit then
    // fails the caller's next Take or AtEnd. On failure `value` keeps what it had.
    bool Number(int minDigits, int maxDigits, int& value) {
        const size_t start = at_;
        while (at_ < text_.size() && at_ - start < static_cast<size_t>(maxDigits) &&
               text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
        if (at_ - start < static_cast<size_t>(minDigits)) {
            at_ = start;  // nothing read: another form may be tried from here
            return false;
        }
        // The result needs no check: the range holds digits only, and the callers ask for at most
        // four, which fit an int.
        std::from_chars(text_.data() + start, text_.data() + at_, value);
        return true;
    }
    // Consumes one character if it is among those given and otherwise stays put, so it serves for
    // required separators and for testing whether an optional part follows.
    bool Take(std::string_view anyOf) {
        if (at_ < text_.size() && anyOf.find(text_[at_]) != std::string_view::npos) {
            ++at_;
            return true;
        }
        return false;
    }
    // Digits of a fraction are passed over without being stored, because DateTime::Of takes whole
    // seconds.
    void SkipDigits() {
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            ++at_;
        }
    }
    bool AtEnd() const { return at_ == text_.size(); }

  private:
    std::string_view text_;
    size_t at_ = 0;
};

// Which of day and month a date that does not start with its year names
// first: the device culture's convention. The neutral culture ("C", "POSIX")
// and US English write the month first; the app's cultures (pt, fr, de,
// en-GB) and the others it may run under write the day first.
enum class DateOrder { DayFirst, MonthFirst };

DateOrder CultureDateOrder() {
    // Without a device the locale stays empty, which counts as the neutral culture and so gives
    // the month first.
    const platform::Device* device = platform::Services::Current().device;
    // The views below point into this string, so it has to stay alive until the function returns.
    const std::string locale = device ? device->SystemLocale() : std::string();
    const std::string_view name(locale);
    const size_t languageEnd = name.find_first_of("_-.@");
    const std::string_view language = name.substr(0, languageEnd);
    std::string_view region;
    // A "." or "@" starts an encoding or a modifier, not a region: "C.UTF-8" has the language "C"
    // and no region. In "en_US.UTF-8" the region runs from "US" up to the dot.
    if (languageEnd != std::string_view::npos && name[languageEnd] != '.' &&
        name[languageEnd] != '@') {
        region = name.substr(languageEnd + 1);
        region = region.substr(0, region.find_first_of(".@"));
    }
    const bool neutral = language.empty() || language == "C" || language == "POSIX";
    const bool usEnglish = language == "en" && (region.empty() || region == "US");
    return neutral || usEnglish ? DateOrder::MonthFirst : DateOrder::DayFirst;
}

// The date part: year-month-day, or the culture's day and month before a
// four-digit year, with "-", "/" or "." between the numbers.
bool ReadDate(DateReader& reader, int& year, int& month, int& day) {
    int first = 0;
    // Four digits in front can only be a year. For "07-05-2024" this attempt finds two digits and
    // rewinds, so the other form below starts again at the 0. Ranges are not checked here;
    // ParseDateTime does that.
    if (reader.Number(4, 4, first)) {
        year = first;
        return reader.Take("-/.") && reader.Number(1, 2, month) && reader.Take("-/.") &&
               reader.Number(1, 2, day);
    }
    int second = 0;
    if (!reader.Number(1, 2, first) || !reader.Take("-/.") || !reader.Number(1, 2, second) ||
        !reader.Take("-/.") || !reader.Number(4, 4, year)) {
        return false;
    }
    // "03/04/2024" becomes 3 April under pt_PT and 4 March under en_US.
    const bool dayFirst = CultureDateOrder() == DateOrder::DayFirst;
    day = dayFirst ? first : second;
    month = dayFirst ? second : first;
    return true;
}

// The general reader behind ConvertToDateTime: a date (ReadDate), optionally
// followed by hour:minute[:second[.fraction]].
std::optional<DateTime> ParseDateTime(std::string_view text) {
    DateReader reader(TextEdits::Trimmed(text));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDate(reader, year, month, day)) {
        return std::nullopt;
    }
    // A date alone means midnight. Once a space or "T" has been taken, hour and minute are both
    // required.
    if (reader.Take(" T")) {
        if (!reader.Number(1, 2, hour) || !reader.Take(":") || !reader.Number(1, 2, minute)) {
            return std::nullopt;
        }
        if (reader.Take(":")) {
            if (!reader.Number(1, 2, second)) {
                return std::nullopt;
            }
            if (reader.Take(".")) {
                reader.SkipDigits();
            }
        }
    }
    // DateTime::Of leaves the range checks to its caller, so they must come before it. AtEnd also
    // turns down whatever follows the time, such as a "Z" or a zone offset.
    if (!reader.AtEnd() || !DateTime::IsValidDate(year, month, day) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    return DateTime::Of(year, month, day, hour, minute, second);
}

// Up to four pieces of a text cut at a character, as views into it, and how
// many pieces there are in all. The conversions below run for every record
// of a download, so they cut without allocating.
struct Pieces {
    // Pieces beyond the fourth are counted but not stored, and unused entries stay empty. The
    // views are valid only as long as the text that was cut.
    std::array<std::string_view, 4> first;
    size_t count = 0;
};

// A text with n spacers gives n + 1 pieces, empty ones included, so even an empty text has one
// piece.
Pieces Cut(std::string_view text, char spacer) {
    Pieces pieces;
    for (size_t start = 0;;) {
        const size_t at = text.find(spacer, start);
        if (pieces.count < pieces.first.size()) {
            // At the last piece `at` is npos; the length is then larger than what remains, and
            // substr cuts it to the end of the text.
            pieces.first[pieces.count] = text.substr(start, at - start);
        }
        // Counting goes on past the array so that callers can tell a text with too many pieces:
        // "1-2-3-4-5" counts 5 and is not taken for a date of three.
        ++pieces.count;
        if (at == std::string_view::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

// Day-month-year pieces become year-month-day; pieces that already start
// with the year are left alone, so an ISO date is not turned around.
bool IsDayFirst(const Pieces& date) {
    // The length of the first piece decides: "07-05-2024" starts with two characters and is turned
    // around, "2024-05-07" starts with four and stays.
    return date.count == 3 && date.first[0].size() != 4;
}

// The parts written one after the other into `buffer`, or into `spill`
// when they do not fit.
std::string_view Joined(std::initializer_list<std::string_view> parts, std::span<char> buffer,
                        std::string& spill) {
    // The total is worked out first, so the result lies wholly in one of the two places. Both
    // belong to the caller and must stay alive and unchanged while the returned view is used.
    size_t size = 0;
    for (const std::string_view part : parts) {
        size += part.size();
    }
    char* out = buffer.data();
    if (size > buffer.size()) {
        spill.resize(size);
        out = spill.data();
    }
    char* at = out;
    for (const std::string_view part : parts) {
        at = std::copy(part.begin(), part.end(), at);
    }
    return {out, size};
}

// The text in year-first order, in `buffer` (or `spill`) when it had to be
// turned around.
std::string_view Rebuilt(std::string_view datetime, std::span<char> buffer, std::string& spill) {
    // Year-first order takes the device culture out of the reading: "07-05-2024 18:30" becomes
    // "2024-05-07 18:30", which ReadDate understands the same way everywhere. A text of another
    // shape is returned as it came.
    const Pieces pieces = Cut(datetime, ' ');
    if (pieces.count >= 2) {
        const Pieces date = Cut(pieces.first[0], '-');
        const Pieces time = Cut(pieces.first[1], ':');
        if (IsDayFirst(date) && time.count == 2) {
            // A structured binding must name all four array elements; the fourth is empty here
            // because the count is 3.
            const auto& [day, month, year, _] = date.first;
            return Joined({year, "-", month, "-", day, " ", time.first[0], ":", time.first[1]},
                          buffer, spill);
        }
        return datetime;
    }
    const Pieces date = Cut(datetime, '-');
    if (IsDayFirst(date)) {
        const auto& [day, month, year, _] = date.first;
        return Joined({year, "-", month, "-", day}, buffer, spill);
    }
    return datetime;
}

// A number too large for a float counts as unreadable, like the text "inf".
float FiniteFloat(double number) {
    const float narrowed = static_cast<float>(number);
    return std::isfinite(narrowed) ? narrowed : 0;
}

std::string Clock(DateTime datetime, bool seconds, bool designator) {
    std::string text =
        seconds ? CompositeFormat::Format("{0:00}:{1:00}:{2:00}", datetime.Hour(),
                                          datetime.Minute(), datetime.Second())
                : CompositeFormat::Format("{0:00}:{1:00}", datetime.Hour(), datetime.Minute());
    if (designator) {
        text += datetime.Hour() < 12 ? " AM" : " PM";
    }
    return text;
}

// ICU formats instants; our date-times have no zone, so they are read as
// GMT instants and written in GMT, which gives back the same fields.
UDate ToUDate(DateTime datetime) {
    // One millisecond is 10,000,000 / 1000 = 10,000 ticks. UDate counts milliseconds from 1
    // January 1970 GMT, so earlier dates come out negative.
    constexpr long long kTicksPerMillisecond = DateTime::kTicksPerSecond / 1000;
    return static_cast<UDate>((datetime.Ticks() - DateTime::Of(1970, 1, 1).Ticks()) /
                              kTicksPerMillisecond);
}

// The neutral culture writes English names, as the invariant culture does.
icu::Locale CultureOf(DeviceLanguage language) {
    const std::string name = Extensions::GetLanguageString(language);
    // ICU functions do nothing when handed a status that already reports a failure, so it must
    // start as U_ZERO_ERROR.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale culture = icu::Locale::forLanguageTag(name, status);
    // GetLanguageString has an empty name for each language outside its switch, so Dutch, for
    // instance, is written with English names too.
    return name.empty() || U_FAILURE(status) ? icu::Locale("en_US_POSIX") : culture;
}

std::string FormatWith(std::unique_ptr<icu::DateFormat> format, DateTime datetime) {
    // ICU's factory functions may return null; the caller then gets an empty text.
    if (!format) {
        return {};
    }
    // The format takes ownership of the zone, so it is not deleted here. With the default zone of
    // the process the hour, and near midnight the day, would shift.
    format->adoptTimeZone(icu::TimeZone::createTimeZone("GMT"));
    icu::UnicodeString text;
    format->format(ToUDate(datetime), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string FormatPattern(DateTime datetime, DeviceLanguage language, const char* pattern) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(pattern),
                                                          CultureOf(language), status);
    // A formatter whose constructor reported a failure must not be used, so the status is looked
    // at before formatting.
    return U_SUCCESS(status) ? FormatWith(std::move(format), datetime) : std::string();
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return std::nullopt;
}

// The channels of "RGB[A]" (one digit each, doubled) or "RRGGBB[AA]".
std::optional<engine::Color> HexColor(std::string_view digits) {
    // One digit per channel for the short forms, two for the long ones. The width means nothing
    // for other lengths, which the next check rejects before it is used.
    const size_t width = digits.size() == 3 || digits.size() == 4 ? 1 : 2;
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    // Channels start at 1 so that a colour without alpha digits is opaque.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (size_t c = 0; c < digits.size() / width; ++c) {
        int value = 0;
        for (size_t i = 0; i < 2; ++i) {
            // With a width of 1, i % width is 0 both times and the digit is read twice: "f" gives
            // 15 * 16 + 15 = 255. With a width of 2, "80" gives 8 * 16 + 0 = 128.
            const std::optional<int> digit = HexDigit(digits[c * width + i % width]);
            if (!digit) {
                return std::nullopt;
            }
            value = value * 16 + *digit;
        }
        channels[c] = value / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

struct NamedColor {
    std::string_view name;
    engine::Color color;
};

constexpr engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Names must be lower case, since ColorNamed lower-cases the name it looks for. Synonyms such as
// "cyan" and "aqua" have an entry each.
constexpr NamedColor kNamedColors[] = {
    {"red", Rgb(255, 0, 0)},           {"cyan", Rgb(0, 255, 255)},
    {"blue", Rgb(0, 0, 255)},          {"darkblue", Rgb(0, 0, 160)},
    {"lightblue", Rgb(173, 216, 230)}, {"purple", Rgb(128, 0, 128)},
    {"yellow", Rgb(255, 255, 0)},      {"lime", Rgb(0, 255, 0)},
    {"fuchsia", Rgb(255, 0, 255)},     {"magenta", Rgb(255, 0, 255)},
    {"white", Rgb(255, 255, 255)},     {"silver", Rgb(192, 192, 192)},
    {"grey", Rgb(128, 128, 128)},      {"gray", Rgb(128, 128, 128)},
    {"black", Rgb(0, 0, 0)},           {"orange", Rgb(255, 165, 0)},
    {"brown", Rgb(165, 42, 42)},       {"maroon", Rgb(128, 0, 0)},
    {"green", Rgb(0, 128, 0)},         {"olive", Rgb(128, 128, 0)},
    {"navy", Rgb(0, 0, 128)},          {"teal", Rgb(0, 128, 128)},
    {"aqua", Rgb(0, 255, 255)},
};

std::optional<engine::Color> ColorNamed(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const NamedColor& entry : kNamedColors) {
        if (entry.name == lower) {
            return entry.color;
        }
    }
    return std::nullopt;
}

// Local part: dot-separated groups, a single letter, or two or more word
// characters; domain: a dotted IPv4 address or letter-led labels and a
// top-level label of 2 to 4 letters.
std::string EmailPatternText() {
    // The three alternatives cover 0 to 199 (leading zeros allowed), 250 to 255 and 200 to 249, so
    // 256 matches none of them.
    const std::string octet = "([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])";
    const std::string local = R"re((([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,})))re";
    const std::string ipv4 = octet + "\\." + octet + "\\." + octet + "\\." + octet;
    // Each label before the last needs at least two characters, as the letters and the part after
    // them both have to match something.
    const std::string labels = R"re(([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})re";
    return local + "@(" + ipv4 + "|" + labels + ")";
}

const RE2& EmailPattern() {
    // The pattern is compiled on the first call and kept; the language makes this initialisation
    // happen once even with several threads.
    static const RE2 pattern(EmailPatternText());
    return pattern;
}

}  // namespace

DateTime Extensions::ConvertToDateTime(std::string_view datetime) {
    // The rebuilt text may lie in either of these two, so they are declared here and outlive the
    // parsing. A turned-around date with hour and minute, such as "2024-05-07 18:30", takes 16
    // characters and needs no allocation.
    std::array<char, 64> buffer;
    std::string spill;
    return ParseDateTime(Rebuilt(datetime, buffer, spill)).value_or(kSentinelDate);
}

float Extensions::ConvertToFloat(std::string_view value) {
    if (value.empty()) {
        return 0;
    }
    // "," counts as ".": the last one starts the fraction, the others are
    // dropped from the integer part.
    const auto isPoint = [](char c) { return c == ',' || c == '.'; };
    // The search runs from the back. In "1.234,56" it finds the comma, so "1.234" is the integer
    // part, reduced to "1234", and "56" the fraction: 1234.56.
    const auto last = std::find_if(value.rbegin(), value.rend(), isPoint);
    if (last == value.rend()) {
        return FiniteFloat(ParseNumber(value).value_or(0));
    }
    // Turns the reverse iterator into an index: in "1.234,56" the comma lies 6 steps before rend,
    // which gives 5.
    const size_t point = value.rend() - last - 1;
    std::string_view integerText = value.substr(0, point);
    std::string joined;
    if (std::any_of(integerText.begin(), integerText.end(), isPoint)) {
        joined.assign(integerText);
        joined.erase(std::remove_if(joined.begin(), joined.end(), isPoint), joined.end());
        integerText = joined;
    }
    // An empty integer part counts as 0, so ",5" is read as 0.5.
    const double integer = FiniteFloat(ParseNumber(integerText).value_or(0));
    const std::string_view digits = TextEdits::Trimmed(value.substr(point + 1));
    // Nothing after the point, as in "12,", leaves just the integer part.
    if (!AllDigits(digits)) {
        return FiniteFloat(integer);
    }
    // The digits are read as the fraction they stand for, so no count of
    // digits can overflow.
    std::array<char, 64> buffer;
    std::string spill;
    const double fraction = *ParseNumber(Joined({"0.", digits}, buffer, spill));
    // The sign comes from the text because the integer part may be zero: "-0,5" would lose it
    // otherwise. It is applied last, since adding 0.25 to -3 would give -2.75 for "-3.25".
    const bool negative = TextEdits::Trimmed(value).starts_with('-');
    const double magnitude = std::fabs(integer) + fraction;
    return FiniteFloat(negative ? -magnitude : magnitude);
}

engine::Vector2 Extensions::ConvertToVector2(std::string_view coordinates) {
    // The comma separates the two numbers here, so only "." can be their decimal point.
    const Pieces pieces = Cut(coordinates, ',');
    if (coordinates.empty() || pieces.count != 2) {
        return {0, 0};
    }
    // The order is swapped: "38.7,-9.1" gives {-9.1, 38.7}.
    return {ConvertToFloat(pieces.first[1]), ConvertToFloat(pieces.first[0])};
}

std::pair<double, double> Extensions::ConvertToCoordinates(std::string_view coordinates) {
    const std::vector<std::string> pieces = Split(coordinates, ",");
    if (pieces.size() != 2) {
        return {0, 0};
    }
    // Swapped as in ConvertToVector2, but kept in double precision.
    const std::optional<double> first = ParseNumber(pieces[1]);
    const std::optional<double> second = ParseNumber(pieces[0]);
    // A wrong number of pieces gives zeros above, while two pieces of which one is unreadable
    // throw, so callers must be ready for both.
    if (!first || !second) {
        throw std::invalid_argument("Input string was not in a correct format: " +
                                    std::string(coordinates));
    }
    return {*first, *second};
}

std::string Extensions::GetTime(DateTime datetime) {
    return Clock(datetime, false, false);
}

std::string Extensions::GetTimeAMTM(DateTime datetime) {
    return Clock(datetime, false, true);
}

std::string Extensions::GetTimeWithSeconds(DateTime datetime) {
    return Clock(datetime, true, false);
}

std::string Extensions::GetTimeWithSecondsAMTM(DateTime datetime) {
    return Clock(datetime, true, true);
}

// The order is fixed whatever the culture: 7 May 2024 gives "07/05/2024".
std::string Extensions::GetDate(DateTime datetime) {
    return CompositeFormat::Format("{0:00}/{1:00}/{2:0000}", datetime.Day(), datetime.Month(),
                                   datetime.Year());
}

std::string Extensions::CheckIfTodayOrYesterday(DateTime date, DateTime now) {
    // Both sides are cut to midnight, so calendar days count and not spans of 24 hours: 23:50 seen
    // at 00:10 is one day ago. A date after today gives a negative number and is written out.
    const double days = std::floor(now.Date().TotalDaysSince(date.Date()));
    if (days == 0) {
        return Translate::This("TODAY");
    }
    if (days == 1) {
        return Translate::This("YESTERDAY");
    }
    return GetDate(date);
}

std::string Extensions::ConvertToNormal(DateTime datetime, bool returnDate, bool returnTime,
                                        bool returnSeconds) {
    std::string text;
    // The time comes before the date, and returnSeconds matters only when the time is asked for.
    if (returnTime) {
        text += (returnSeconds ? GetTimeWithSeconds(datetime) : GetTime(datetime)) + " ";
    }
    if (returnDate) {
        text += GetDate(datetime);
    }
    return text;
}

std::string Extensions::ConvertToMysql(DateTime datetime, bool hasDate, bool hasTime) {
    // Year first and zero-padded, so ConvertToDateTime reads the full form back to the same second
    // under any device culture.
    const std::string date = CompositeFormat::Format("{0:0000}-{1:00}-{2:00}", datetime.Year(),
                                                     datetime.Month(), datetime.Day());
    const std::string time = GetTimeWithSeconds(datetime);
    if (hasDate && hasTime) {
        return date + " " + time;
    }
    return hasDate ? date : hasTime ? time : std::string();
}

std::string Extensions::GetLanguageString(DeviceLanguage language) {
    switch (language) {
        case DeviceLanguage::English:
            return "en-US";
        case DeviceLanguage::French:
            return "fr-FR";
        case DeviceLanguage::Italian:
            return "it-IT";
        case DeviceLanguage::Portuguese:
            return "pt-PT";
        case DeviceLanguage::Spanish:
            return "es-ES";
        case DeviceLanguage::German:
            return "de-DE";
        default:
            return "";
    }
}

// The culture's long date followed by its long time.
std::string Extensions::GetCompleteDateByLanguage(DateTime datetime, DeviceLanguage language) {
    const icu::Locale culture = CultureOf(language);
    // The factory functions hand over a new object, so each result goes straight into a
    // unique_ptr.
    const std::string date =
        FormatWith(std::unique_ptr<icu::DateFormat>(
                       icu::DateFormat::createDateInstance(icu::DateFormat::kFull, culture)),
                   datetime);
    const std::string time =
        FormatWith(std::unique_ptr<icu::DateFormat>(
                       icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, culture)),
                   datetime);
    return date + " " + time;
}

std::string Extensions::GetMonthByLanguage(DateTime datetime, DeviceLanguage language) {
    // "MMMM" asks ICU for the full month name, as "EEEE" below does for the weekday. The text is
    // empty if the formatter cannot be built.
    return FormatPattern(datetime, language, "MMMM");
}

std::string Extensions::GetWeekdayByLanguage(DateTime datetime, DeviceLanguage language) {
    return FormatPattern(datetime, language, "EEEE");
}

bool Extensions::IsEmail(std::string_view email) {
    // The pattern must match the whole address, not a part of it; the structural check runs only
    // after that.
    return !email.empty() && RE2::FullMatch(email, EmailPattern()) && VerifyEmailAddress(email);
}

bool Extensions::VerifyEmailAddress(std::string_view address) {
    const std::vector<std::string> parts = Split(address, "@");
    if (parts.size() != 2) {
        return false;
    }
    // "a@b." splits into "b" and an empty label and is refused for the latter.
    const std::vector<std::string> labels = Split(parts[1], ".");
    return labels.size() >= 2 && !labels.back().empty();
}

engine::Color Extensions::ConvertHexToColor(std::string_view colorHex) {
    // Only a leading "#" selects the hexadecimal reading; "ff8000" without it is looked up as a
    // name, is not found and gives white.
    const std::optional<engine::Color> color =
        colorHex.starts_with('#') ? HexColor(colorHex.substr(1)) : ColorNamed(colorHex);
    return color.value_or(engine::Color::White());
}

std::vector<std::string> Extensions::Split(std::string_view text, std::string_view spacer) {
    // An empty spacer would be found at the same place again and again, and the loop below would
    // never end.
    if (spacer.empty()) {
        return {std::string(text)};
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t at = text.find(spacer); at != std::string_view::npos;
         at = text.find(spacer, start)) {
        pieces.emplace_back(text.substr(start, at - start));
        start = at + spacer.size();
    }
    // The rest is added even when empty, so "a," gives "a" and "". VerifyEmailAddress relies on
    // this to notice a domain that ends in a dot.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

void Extensions::ScrollToTop(engine::ScrollRect& scrollRect) {
    // The vertical position runs from 0 at the bottom to 1 at the top; the horizontal one goes
    // back to 0 as well.
    scrollRect.SetNormalizedPosition({0, 1});
}

void Extensions::ScrollToBottom(engine::ScrollRect& scrollRect) {
    scrollRect.SetNormalizedPosition({0, 0});
}

void Extensions::ForceLayoutRebuilder(engine::RectTransform& rectTransform) {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rectTransform);
}

// Positions are those of the picture's lower-left corner with y upwards, as
// texture coordinates go; the files are cut from the top-left.
std::vector<engine::Sprite> Extensions::SplitSprite(const engine::Sprite& sprite,
                                                    int horizontalNumber, int VerticalNumber) {
    SpritePixels::Surface pixels = SpritePixels::Rasterise(sprite);
    // The counts are checked before they are used as divisors below.
    if (!pixels || horizontalNumber < 1 || VerticalNumber < 1) {
        return {};
    }
    const int width = cairo_image_surface_get_width(pixels.get());
    const int height = cairo_image_surface_get_height(pixels.get());
    // The division drops the remainder: 100 pixels in 3 columns give tiles of 33, and the last
    // pixel column is left out.
    const int tileWidth = width / horizontalNumber;
    const int tileHeight = height / VerticalNumber;
    if (tileWidth < 1 || tileHeight < 1) {
        return {};
    }
    const std::filesystem::path folder = platform::Services::GetStorage().TemporaryCachePath();
    std::vector<engine::Sprite> tiles;
    int x = 0;
    // y counts upwards, so starting at the highest tile makes the list run from the top row down.
    int y = height - tileHeight;
    for (int index = 0; index < horizontalNumber * VerticalNumber; ++index) {
        const std::string name = std::to_string(index);
        // The grid is part of the file name, so cutting one sprite in two ways does not overwrite
        // the first set, while repeating the same cut reuses its names.
        const std::filesystem::path file =
            folder / (sprite.name + "-" + std::to_string(horizontalNumber) + "x" +
                      std::to_string(VerticalNumber) + "-" + name + ".png");
        // The picture's own rows count downwards, so y is turned around: with a height of 100 and
        // tiles of 50, y = 50 starts at row 0 and y = 0 at row 50. One failed file gives up the
        // whole result, though files already written stay on disk.
        if (!SpritePixels::WritePart(pixels.get(), x, height - y - tileHeight, tileWidth,
                                     tileHeight, file)) {
            return {};
        }
        // A tile carries the path of its picture, not the pixels, and its index as name.
        tiles.push_back({name, file.string(), tileWidth, tileHeight});
        if (width < x + 2 * tileWidth) {
            x = 0;
            y -= tileHeight;
        } else {
            x += tileWidth;
        }
    }
    return tiles;
}

std::optional<engine::Sprite> Extensions::ToSprite(const std::filesystem::path& tex) {
    return SpritePixels::Describe(tex);
}

}  // namespace halden
