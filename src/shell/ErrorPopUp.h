// A bare error text: what it is given shows as written, untranslated.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Text.h"

namespace halden {

class ErrorPopUp : public engine::Component {
  public:
    engine::Text* description = nullptr;

    void Show(std::string_view descriptionTag);
};

}  // namespace halden
