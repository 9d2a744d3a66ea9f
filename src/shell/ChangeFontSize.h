// Companion that sizes a text (plain, rich or both) by the user's text-size
// level: at its start and whenever the profile screen changes the level.
#pragma once

#include "data/API.h"
#include "data/UserChoices.h"
#include "engine/Component.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "shell/AppImageAndColors.h"

namespace halden {

class ChangeFontSize : public engine::Component {
  public:
    const UserChoices* appSavedData = nullptr;
    const AppImageAndColors* appImageAndColors = nullptr;
    engine::Text* textToUpdate = nullptr;
    engine::RichText* textTMP = nullptr;
    API::TextType textType = API::TextType::Text;

    void UpdateFontSize();

  protected:
    void Start() override;
};

}  // namespace halden
