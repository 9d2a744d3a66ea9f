// Fills a plain text from its translation key; the translation table also
// refreshes every active one when the language changes.
#pragma once

#include "engine/Text.h"
#include "text/TextTranslation.h"

namespace halden {

class TranslateText : public TextTranslation<engine::Text> {};

}  // namespace halden
