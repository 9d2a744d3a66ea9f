// Fills a rich text from its translation key. The table does not refresh
// these on a language change: they translate again at their next activation,
// and screens redraw their own texts.
#pragma once

#include "engine/RichText.h"
#include "text/TextTranslation.h"

namespace halden {

class TranslateTextMesh : public TextTranslation<engine::RichText> {};

}  // namespace halden
