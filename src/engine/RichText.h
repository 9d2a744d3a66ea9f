// A text written in the UI's rich-text markup (bold, italic, colour, size,
// line breaks; see RichTextParser). What is not markup shows as written.
#pragma once

#include <string>
#include <vector>

#include "engine/Text.h"
#include "engine/TextRun.h"

namespace halden::engine {

class RichText : public Text {
  public:
    std::vector<TextRun> Runs() const;
    std::string PlainText() const override;
    std::string ToPangoMarkup() const override;
};

}  // namespace halden::engine
