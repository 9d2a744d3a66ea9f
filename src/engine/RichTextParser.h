// Reads the UI's rich-text markup into styled runs: <b>, <i>,
// <color=#RRGGBB> or <color=#RRGGBBAA>, <size=N> with their closing tags,
// and <br> or a newline for a line break. Anything else, a lone '<' or an
// unknown or malformed tag included, is text and shows as written; a tag
// left open lasts to the end, a closing tag with nothing to close is text.
#pragma once

#include <string_view>
#include <vector>

#include "engine/TextRun.h"

namespace halden::engine {

class RichTextParser {
  public:
    static std::vector<TextRun> Parse(std::string_view markup);
};

}  // namespace halden::engine
