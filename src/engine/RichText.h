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
    // The markup is read once per change of the text, not at every draw or
    // measure; the runs stay valid until the text changes.
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const override;
    std::string ToPangoMarkup() const override;

  private:
    struct Parsed {
        bool valid = false;
        std::string text;
        std::vector<TextRun> runs;
        std::string plain;
        std::string pango;
    };

    const Parsed& Current() const;

    mutable Parsed parsed_;
};

}  // namespace halden::engine
