// The advice panel of a weather warning.
#include "shell/PopUpSuggestion.h"

#include <string>

#include "text/TextEdits.h"
#include "text/Translate.h"

namespace halden {

// Only the icon's colour depends on the level: "rain" shows the same advice at any of them.
void PopUpSuggestion::Init(std::string_view _warningType, std::string_view _warningColor) {
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    engine::Image& shown = Wired(icon, "icon");
    shown.SetSprite(theme.Get_WarningImage(_warningType));
    shown.SetColor(theme.Get_WarningColor(_warningColor));
    const int size = theme.Get_FontSize(API::TextType::Title)
                         .SizeAt(Wired(appSavedData, "appSavedData").FontSize());
    // "rain" gives the key RAIN_SUGGESTIONS, so the translation table needs one such key for each
    // kind.
    Wired(textWarning, "textWarning")
        .SetText(Translate::This(TextEdits::UpperCase(_warningType) + "_SUGGESTIONS", size));
    // Played last, so a missing icon or text throws before the panel starts to show.
    Wired(animationPopUp, "animationPopUp")
        .Play(std::string(NameOf(API::AnimationsName::ShowNoEvent)));
}

// Leaves the icon and text as Init set them.
void PopUpSuggestion::ClosePopUp() {
    Wired(animationPopUp, "animationPopUp")
        .Play(std::string(NameOf(API::AnimationsName::HideNoEvent)));
}

}  // namespace halden
