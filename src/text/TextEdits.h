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
    // Upper case by the rules of the root locale (accents kept: SERVIÇOS).
    static std::string UpperCase(std::string_view text);
    // Lower case by the same rules ("SÃO" → "são").
    static std::string LowerCase(std::string_view text);
    // The first `count` characters (not bytes) of a UTF-8 text.
    static std::string FirstCharacters(std::string_view text, int count);
};

}  // namespace halden
