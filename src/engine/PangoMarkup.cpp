// Texts and styled runs written as Pango markup, every character escaped.
#include "engine/PangoMarkup.h"

#include <glib.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace halden::engine {

namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};
using GString = std::unique_ptr<gchar, GFreeDeleter>;

int Channel(float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

std::string SpanAttributes(const TextRun& run) {
    std::string attributes;
    if (run.bold) {
        attributes += " font_weight=\"bold\"";
    }
    if (run.italic) {
        attributes += " font_style=\"italic\"";
    }
    if (run.color) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, " foreground=\"#%02X%02X%02X\" alpha=\"%d\"",
                      Channel(run.color->r), Channel(run.color->g), Channel(run.color->b),
                      std::max(1, Channel(run.color->a) * 257));
        attributes += buffer;
    }
    if (run.size) {
        // The renderer's Pango context counts 72 units an inch, so points
        // are reference units.
        attributes += " size=\"" + std::to_string(*run.size * PANGO_SCALE) + "\"";
    }
    return attributes;
}

}  // namespace

std::string PangoMarkup::Escape(std::string_view text) {
    // Bytes that are no UTF-8 would make the markup invalid: they become
    // U+FFFD. A NUL cannot be shown and would end the text early: it goes.
    std::string shown(text);
    std::erase(shown, '\0');
    GString valid(g_utf8_make_valid(shown.data(), static_cast<gssize>(shown.size())));
    GString escaped(g_markup_escape_text(valid.get(), -1));
    return escaped.get();
}

std::string PangoMarkup::FromRuns(const std::vector<TextRun>& runs) {
    std::string markup;
    for (const TextRun& run : runs) {
        const std::string attributes = SpanAttributes(run);
        if (attributes.empty()) {
            markup += Escape(run.text);
        } else {
            markup += "<span" + attributes + ">" + Escape(run.text) + "</span>";
        }
    }
    return markup;
}

bool PangoMarkup::IsValid(const std::string& markup) {
    return pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, nullptr, nullptr,
                              nullptr, nullptr);
}

}  // namespace halden::engine
