// Theme row: the base size of one text kind and what each step of the user's
// text-size level adds to it.
#pragma once

#include "data/API.h"

namespace halden {

struct TextSize {
    API::TextType textType = API::TextType::Title;
    int sizeText = 0;
    int multiplayerText = 0;

    // The text-size rule: the base size plus one step per level of the
    // user's choice.
    int SizeAt(int fontSizeLevel) const { return sizeText + fontSizeLevel * multiplayerText; }
};

}  // namespace halden
