// The profile screen's panel for editing one field in a large input box: the
// field's text is copied in when the panel opens and copied back only on save.
#pragma once

#include "data/API.h"
#include "engine/Animation.h"
#include "engine/Component.h"
#include "engine/InputField.h"
#include "engine/Text.h"
#include "shell/SceneWiring.h"

namespace halden {

class PopUpInsert : public engine::Component {
  public:
    // Scene data.
    engine::Animation* inputPopUpAnimation = nullptr;  // "ShowNoEvent", "HideNoEvent"
    engine::Text* inputLabel = nullptr;
    engine::InputField* textInput = nullptr;
    // The profile form's field being edited, set by InitPopUp.
    engine::InputField* auxInput = nullptr;

    void InitPopUp(API::ProfileText profileText, engine::InputField* _auxInput);
    void Press_Save();
    void Press_Close();

  private:
    template <class T>
    T& Wired(T* field, const char* name) const {
        return SceneWiring::Required(field, *this, "PopUpInsert", name);
    }
};

}  // namespace halden
