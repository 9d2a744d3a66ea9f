// Plain texts: their markup and their measured size.
#include "engine/Text.h"

#include "engine/PangoMarkup.h"
#include "engine/TextLayout.h"

namespace halden::engine {

std::string Text::ToPangoMarkup() const {
    return PangoMarkup::Escape(text_);
}

Vector2 Text::Measure(float width) const {
    if (text_.empty()) {
        return {};  // an empty label takes no room in a list row
    }
    if (wrap_ == TextWrap::Overflow || width < 0) {
        width = -1;
    }
    CachedMeasure& cached = cache_[width < 0 ? 0 : 1];
    const Measured& key = cached.key;
    const bool same = cached.valid && key.width == width && key.fontSize == fontSize_ &&
                      key.style == style_ && key.wrap == wrap_ && key.text == text_ &&
                      key.fontFamily == fontFamily_;
    if (!same) {
        cached.size = TextLayout::Measure(*this, width);
        cached.key = Measured{text_, fontSize_, fontFamily_, style_, wrap_, width};
        cached.valid = true;
    }
    return cached.size;
}

}  // namespace halden::engine
