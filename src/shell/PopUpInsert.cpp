// Editing one profile field in the panel.
#include "shell/PopUpInsert.h"

#include <string>

#include "text/Translate.h"

namespace halden {

void PopUpInsert::InitPopUp(API::ProfileText profileText, engine::InputField* _auxInput) {
    auxInput = _auxInput;
    Wired(inputLabel, "inputLabel")
        .SetText(Translate::This("PROFILE_MENU_" + std::string(NameOf(profileText))));
    Wired(textInput, "textInput").SetText(Wired(auxInput, "auxInput").GetText());
    Wired(inputPopUpAnimation, "inputPopUpAnimation")
        .Play(std::string(NameOf(API::AnimationsName::ShowNoEvent)));
}

void PopUpInsert::Press_Save() {
    Wired(auxInput, "auxInput").SetText(Wired(textInput, "textInput").GetText());
    Press_Close();
}

void PopUpInsert::Press_Close() {
    Wired(inputPopUpAnimation, "inputPopUpAnimation")
        .Play(std::string(NameOf(API::AnimationsName::HideNoEvent)));
}

}  // namespace halden
