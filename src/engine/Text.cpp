#include "engine/Text.h"

#include "engine/PangoMarkup.h"

namespace halden::engine {

std::string Text::ToPangoMarkup() const {
    return PangoMarkup::Escape(text_);
}

}  // namespace halden::engine
