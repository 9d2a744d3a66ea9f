// Small edits of texts that several helpers share.
#include "text/TextEdits.h"

namespace halden {

std::string TextEdits::ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return text;
    }
    for (size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string_view TextEdits::Trimmed(std::string_view text) {
    constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

}  // namespace halden
