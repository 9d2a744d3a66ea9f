// Rich texts: their runs, plain text and Pango markup, read once per text.
#include "engine/RichText.h"

#include "engine/PangoMarkup.h"
#include "engine/RichTextParser.h"

namespace halden::engine {

// Refills the cache when the text differs from the one last read. The references handed out point
// into this cache, so a refill replaces what they show.
const RichText::Parsed& RichText::Current() const {
    // An empty text equals the initial parsed_.text, so the flag is what makes the first call
    // parse.
    if (!parsed_.valid || parsed_.text != GetText()) {
        parsed_.text = GetText();
        parsed_.runs = RichTextParser::Parse(parsed_.text);
        parsed_.plain.clear();
        for (const TextRun& run : parsed_.runs) {
            parsed_.plain += run.text;
        }
        parsed_.pango = PangoMarkup::FromRuns(parsed_.runs);
        parsed_.valid = true;
    }
    return parsed_;
}

const std::vector<TextRun>& RichText::Runs() const {
    return Current().runs;
}

std::string RichText::PlainText() const {
    return Current().plain;
}

std::string RichText::ToPangoMarkup() const {
    return Current().pango;
}

}  // namespace halden::engine
