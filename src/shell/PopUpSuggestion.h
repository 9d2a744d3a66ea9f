// The warnings screen's panel with the advice for one kind of weather
// warning: the kind's icon in the level's colour and the advice text at the
// user's title size.
#pragma once

#include <string_view>

#include "data/UserChoices.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"

namespace halden {

class PopUpSuggestion : public engine::Component {
  public:
    // Scene data.
    const UserChoices* appSavedData = nullptr;
    const AppImageAndColors* appImageAndColors = nullptr;
    engine::Animation* animationPopUp = nullptr;  // "ShowNoEvent", "HideNoEvent"
    engine::Image* icon = nullptr;
    engine::RichText* textWarning = nullptr;

    // The kind and level as the server names them ("rain", "yellow").
    void Init(std::string_view _warningType, std::string_view _warningColor);
    void ClosePopUp();

  private:
    template <class T>
    T& Wired(T* field, const char* name) const {
        return SceneWiring::Required(field, *this, "PopUpSuggestion", name);
    }
};

}  // namespace halden
