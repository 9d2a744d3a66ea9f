// A stretch of text in one style, as the rich-text markup gives it.
#pragma once

#include <optional>
#include <string>

#include "engine/Color.h"

namespace halden::engine {

struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    std::optional<int> size;

    bool operator==(const TextRun&) const = default;
};

}  // namespace halden::engine
