#include "engine/Text.h"

#include "engine/PangoMarkup.h"
#include "engine/TextLayout.h"

namespace halden::engine {

std::string Text::ToPangoMarkup() const {
    return PangoMarkup::Escape(text_);
}

Vector2 Text::Measure(float width) const {
    if (wrap_ == TextWrap::Overflow || width < 0) {
        width = -1;
    }
    CachedMeasure& cached = cache_[width < 0 ? 0 : 1];
    Measured key{text_, fontSize_, fontFamily_, style_, wrap_, width};
    if (!cached.valid || key != cached.key) {
        cached.size = TextLayout::Measure(*this, width);
        cached.key = std::move(key);
        cached.valid = true;
    }
    return cached.size;
}

}  // namespace halden::engine
