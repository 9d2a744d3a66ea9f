// Editing one profile field in the panel.
#include "shell/PopUpInsert.h"

#include <string>

#include "text/Translate.h"

namespace halden {

void PopUpInsert::InitPopUp(API::ProfileText profileText, engine::InputField* _auxInput) {
    auxInput = _auxInput;
    Wired(inputLabel, "inputLabel")
        .SetText(Translate::This("PROFILE_MENU_" + std::string(NameOf(profileText))));
    // The panel's box takes the keyboard and the length of the field it edits.
    engine::InputField& box = Wired(textInput, "textInput");
    const engine::InputField& field = Wired(auxInput, "auxInput");
    box.contentType = field.contentType;
    box.lineType = field.lineType;
    box.characterLimit = field.characterLimit;
    box.SetText(field.GetText());
    Wired(inputPopUpAnimation, "inputPopUpAnimation")
        .Play(std::string(NameOf(API::AnimationsName::ShowNoEvent)));
}

void PopUpInsert::Press_Save() {
    Wired(auxInput, "auxInput").SetText(Wired(textInput, "textInput").GetText());
    Press_Close();
}

void PopUpInsert::Press_Close() {
    Wired(textInput, "textInput").DeactivateInputField();
    Wired(inputPopUpAnimation, "inputPopUpAnimation")
        .Play(std::string(NameOf(API::AnimationsName::HideNoEvent)));
}

}  // namespace halden
