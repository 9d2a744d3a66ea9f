// Moving a content document's dates around the moment it is served.
#include "app/SampleDates.h"

#include <re2/re2.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

namespace halden {

namespace {

// Rewrites the quoted dates in a text by one common shift. MoveAround takes the shift from the
// latest valid "dia_hora" value, then runs EachDate once per form in Forms(), each pass reading
// the text the previous one produced. A form's field list ties its capture groups to Field, which
// also indexes Parts; DateOf turns the parts into a moment, and ValueOf and Padded turn the
// shifted moment back into digits.
enum class Field { Year, Month, Day, Hour, Minute, Second };

// A whole JSON string holding one date; the quotes keep a shorter form
// from matching inside a longer one, so no date moves twice.
struct DateForm {
    const char* pattern;
    // One entry per capture group of the pattern: EachDate sizes its match array from this list
    // and reads group g as fields[g - 1].
    std::vector<Field> fields;  // of the capture groups, in order
};

const std::array<DateForm, 5>& Forms() {
    static const std::array<DateForm, 5> forms = {{
        {R"re("(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})")re",
         {Field::Year, Field::Month, Field::Day, Field::Hour, Field::Minute, Field::Second}},
        {R"re("(\d{2})-(\d{2})-(\d{4}) (\d{2}):(\d{2})")re",
         {Field::Day, Field::Month, Field::Year, Field::Hour, Field::Minute}},
        {R"re("(\d{2})-(\d{2})-(\d{4})")re", {Field::Day, Field::Month, Field::Year}},
        {R"re("(\d{2})/(\d{2})/(\d{4})(?: - | )(\d{2})h(\d{2})")re",
         {Field::Day, Field::Month, Field::Year, Field::Hour, Field::Minute}},
        {R"re("(\d{2})/(\d{2})/(\d{4})")re", {Field::Day, Field::Month, Field::Year}},
    }};
    return forms;
}

struct Parts {
    // Fields a form lacks keep these values, so a day without a time counts as midnight. The slots
    // follow the order of Field's enumerators.
    std::array<int, 6> values{1, 1, 1, 0, 0, 0};  // by Field
    int& operator[](Field field) { return values[static_cast<size_t>(field)]; }
};

// Empty digits leave the 0 in place, which NewestNotification needs when its optional time group
// did not match.
int Number(std::string_view digits) {
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

std::optional<DateTime> DateOf(Parts parts) {
    if (!DateTime::IsValidDate(parts[Field::Year], parts[Field::Month], parts[Field::Day]) ||
        parts[Field::Hour] > 23 || parts[Field::Minute] > 59 || parts[Field::Second] > 59) {
        return std::nullopt;
    }
    return DateTime::Of(parts[Field::Year], parts[Field::Month], parts[Field::Day],
                        parts[Field::Hour], parts[Field::Minute], parts[Field::Second]);
}

int ValueOf(DateTime moment, Field field) {
    switch (field) {
        case Field::Year:
            return moment.Year();
        case Field::Month:
            return moment.Month();
        case Field::Day:
            return moment.Day();
        case Field::Hour:
            return moment.Hour();
        case Field::Minute:
            return moment.Minute();
        default:
            return moment.Second();
    }
}

// 5 at width 2 gives "05"; a value wider than the width is kept whole, and the test keeps the
// unsigned subtraction from wrapping.
std::string Padded(int value, size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

// Calls `visit` with each date of one form in the document: its groups and
// its moment. `visit` returns the text that replaces the match, if any.
template <class Visit>
std::string EachDate(std::string_view document, const DateForm& form, Visit visit) {
    const RE2 pattern(form.pattern);
    const size_t groups = form.fields.size() + 1;
    std::vector<re2::StringPiece> match(groups);
    std::string out;
    size_t at = 0;
    // The groups are views into the document, so subtracting pointers gives their offsets. The
    // quotes make every match non-empty, so `at` always advances.
    while (at < document.size() && pattern.Match(document, at, document.size(), RE2::UNANCHORED,
                                                 match.data(), static_cast<int>(groups))) {
        const size_t begin = static_cast<size_t>(match[0].data() - document.data());
        out.append(document.substr(at, begin - at));
        Parts parts;
        for (size_t g = 1; g < groups; ++g) {
            parts[form.fields[g - 1]] = Number(match[g]);
        }
        std::string replaced(match[0]);
        // Digits that form no valid moment, such as hour 24, go out as they came in.
        if (const std::optional<DateTime> moment = DateOf(parts)) {
            // Each field keeps its place and width; the separators stay.
            for (size_t g = groups - 1; g >= 1; --g) {
                const size_t offset = static_cast<size_t>(match[g].data() - match[0].data());
                replaced.replace(offset, match[g].size(),
                                 visit(*moment, form.fields[g - 1], match[g].size()));
            }
        }
        out.append(replaced);
        at = begin + match[0].size();
    }
    out.append(document.substr(std::min(at, document.size())));
    return out;
}

std::optional<DateTime> NewestNotification(std::string_view document) {
    const RE2 pattern(R"re("dia_hora"\s*:\s*"(\d{2})-(\d{2})-(\d{4})(?: (\d{2}):(\d{2}))?")re");
    std::optional<DateTime> newest;
    re2::StringPiece rest(document.data(), document.size());
    re2::StringPiece day, month, year, hour, minute;
    // Each call moves `rest` past its match, which ends the loop.
    while (RE2::FindAndConsume(&rest, pattern, &day, &month, &year, &hour, &minute)) {
        Parts parts;
        parts[Field::Day] = Number(day);
        parts[Field::Month] = Number(month);
        parts[Field::Year] = Number(year);
        parts[Field::Hour] = Number(hour);
        parts[Field::Minute] = Number(minute);
        const std::optional<DateTime> moment = DateOf(parts);
        if (moment && (!newest || *moment > *newest)) {
            newest = moment;
        }
    }
    return newest;
}

}  // namespace

std::string SampleDates::MoveAround(std::string_view document, DateTime now) {
    const std::optional<DateTime> newest = NewestNotification(document);
    if (!newest) {
        return std::string(document);
    }
    constexpr long long kMinute = 60 * DateTime::kTicksPerSecond;
    const long long target = now.Ticks() - kNewestAgeMinutes * kMinute;
    // Whole minutes, as the feeds write their times.
    const long long shift = (target - newest->Ticks()) / kMinute * kMinute;
    std::string moved(document);
    for (const DateForm& form : Forms()) {
        // EachDate builds a separate string, so `moved` stays intact under its views until the
        // assignment. With a shift of 30 hours, "15-12-2026" goes from midnight to 06:00 on the
        // 16th and is written "16-12-2026".
        moved = EachDate(moved, form, [shift](DateTime moment, Field field, size_t width) {
            return Padded(ValueOf(DateTime::FromTicks(moment.Ticks() + shift), field), width);
        });
    }
    return moved;
}

}  // namespace halden
