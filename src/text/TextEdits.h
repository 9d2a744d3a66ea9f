// Small edits of texts that several helpers share.
#pragma once

#include <string>
#include <string_view>

namespace halden {

class TextEdits {
  public:
    static std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
    // Without white space (space, tab, line breaks) at either end.
    static std::string_view Trimmed(std::string_view text);
    // Every letter in its upper-case form, accented ones included ("ç" gives
    // "Ç"), whatever the device's language.
    static std::string UpperCase(std::string_view text);
};

}  // namespace halden
