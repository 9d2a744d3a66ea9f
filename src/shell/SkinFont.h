// A font of the skin asset: a family and its style.
#pragma once

#include <string>

#include "engine/Text.h"

namespace halden {

struct SkinFont {
    std::string family = engine::Text::kDefaultFont;
    engine::FontStyle style = engine::FontStyle::Normal;

    bool operator==(const SkinFont&) const = default;
};

}  // namespace halden
