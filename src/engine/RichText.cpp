// Rich texts: their runs, plain text and Pango markup.
#include "engine/RichText.h"

#include "engine/PangoMarkup.h"
#include "engine/RichTextParser.h"

namespace halden::engine {

std::vector<TextRun> RichText::Runs() const {
    return RichTextParser::Parse(GetText());
}

std::string RichText::PlainText() const {
    std::string plain;
    for (const TextRun& run : Runs()) {
        plain += run.text;
    }
    return plain;
}

std::string RichText::ToPangoMarkup() const {
    return PangoMarkup::FromRuns(Runs());
}

}  // namespace halden::engine
