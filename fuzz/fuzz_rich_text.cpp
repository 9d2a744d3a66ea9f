// Feeds server-shaped strings to the rich-text markup: parsing never fails,
// the Pango markup made of any text is always markup Pango accepts, and the
// text a reader sees never holds more characters than the string gave
// (line-break tags aside).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/PangoMarkup.h"
#include "engine/RichText.h"
#include "engine/RichTextParser.h"

using namespace halden::engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);

    size_t shown = 0;
    for (const TextRun& run : RichTextParser::Parse(raw)) {
        shown += run.text.size();
        if (run.size && (*run.size <= 0 || *run.size > 1000)) {
            std::abort();
        }
    }
    if (shown > raw.size()) {
        std::abort();
    }

    RichText rich;
    rich.SetText(raw);
    Text plain;
    plain.SetText(raw);
    if (!PangoMarkup::IsValid(rich.ToPangoMarkup()) ||
        !PangoMarkup::IsValid(plain.ToPangoMarkup())) {
        std::abort();
    }
    return 0;
}
