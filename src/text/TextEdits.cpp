// Small edits of texts that several helpers share.
#include "text/TextEdits.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace halden {

std::string TextEdits::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) {
        return text;
    }
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The result is a view into the caller's text and is valid only as long as that text; a text of
// nothing but white space gives an empty view.
std::string_view TextEdits::Trimmed(std::string_view text) {
    // A test per character rather than a search of the set for each.
    const auto isWhiteSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && isWhiteSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isWhiteSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

namespace {
icu::UnicodeString Unicode(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}
}  // namespace

std::string TextEdits::UpperCase(std::string_view text) {
    std::string upper;
    // The root locale keeps the result independent of the device's language, such as Turkish with
    // its own capital for "i".
    Unicode(text).toUpper(icu::Locale::getRoot()).toUTF8String(upper);
    return upper;
}

std::string TextEdits::LowerCase(std::string_view text) {
    std::string lower;
    Unicode(text).toLower(icu::Locale::getRoot()).toUTF8String(lower);
    return lower;
}

std::string TextEdits::FirstCharacters(std::string_view text, int count) {
    const icu::UnicodeString unicode = Unicode(text);
    // ICU stores UTF-16, so moveIndex32 steps over whole code points and never splits a surrogate
    // pair. It stops at the end when count is too large; for "SÃO" and 2 the result is "SÃ", three
    // bytes.
    const int32_t end = count <= 0 ? 0 : unicode.moveIndex32(0, count);
    std::string first;
    unicode.tempSubString(0, end).toUTF8String(first);
    return first;
}

}  // namespace halden
