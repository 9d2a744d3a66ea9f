// The advice panel of a weather warning.
#include "shell/PopUpSuggestion.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <string>

#include "text/Translate.h"

namespace halden {
namespace {

std::string UpperCase(std::string_view text) {
    std::string upper;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    return upper;
}

}  // namespace

void PopUpSuggestion::Init(std::string_view _warningType, std::string_view _warningColor) {
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    engine::Image& shown = Wired(icon, "icon");
    shown.SetSprite(theme.Get_WarningImage(_warningType));
    shown.SetColor(theme.Get_WarningColor(_warningColor));
    const int size = theme.Get_FontSize(API::TextType::Title)
                         .SizeAt(Wired(appSavedData, "appSavedData").FontSize());
    Wired(textWarning, "textWarning")
        .SetText(Translate::This(UpperCase(_warningType) + "_SUGGESTIONS", size));
    Wired(animationPopUp, "animationPopUp")
        .Play(std::string(NameOf(API::AnimationsName::ShowNoEvent)));
}

void PopUpSuggestion::ClosePopUp() {
    Wired(animationPopUp, "animationPopUp")
        .Play(std::string(NameOf(API::AnimationsName::HideNoEvent)));
}

}  // namespace halden
