// Turns texts and styled runs into Pango markup. Every character of the text
// is escaped, so whatever a string holds ('<', '&', stray tags, bytes that are
// no UTF-8) shows as written and never breaks the markup.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/TextRun.h"

namespace halden::engine {

class PangoMarkup {
  public:
    static std::string Escape(std::string_view text);
    static std::string FromRuns(const std::vector<TextRun>& runs);
    // Whether Pango accepts the markup (it keeps its previous text on bad
    // markup, so nothing unchecked is handed to it).
    static bool IsValid(const std::string& markup);
};

}  // namespace halden::engine
