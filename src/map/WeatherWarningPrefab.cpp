// A card of the warnings list.
#include "map/WeatherWarningPrefab.h"

#include <cctype>

#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "map/WarningDateText.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"

namespace halden {

namespace {

// Translation keys are made of the enumerations' ASCII member names.
std::string Upper(std::string_view name) {
    std::string upper(name);
    for (char& c : upper) {
        // The cast to unsigned char comes first because std::toupper is undefined for a negative
        // char. "yellow" becomes "YELLOW".
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

}  // namespace

void WeatherWarningPrefab::Init(
    const API::WarningsStruct& _warningsStruct,
    std::function<void(const std::string&, const std::string&)> _OpenPopUpSuggestion,
    const std::function<void(WeatherWarningPrefab&)>& addToList) {
    OpenPopUpSuggestion = std::move(_OpenPopUpSuggestion);
    // The card keeps its own copy, so a later press or CheckObject does not depend on the list the
    // warning came from.
    warningsStruct = _warningsStruct;
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    const engine::Color color = theme.Get_WarningColor(warningsStruct.warningColor);
    engine::Image& shownIcon = Wired(icon, "icon");
    shownIcon.SetSprite(theme.Get_WarningImage(warningsStruct.warningType));
    shownIcon.SetColor(color);
    Wired(border, "border").SetColor(color);
    // The colour name completes the key: "yellow" looks up "WARNING_MENU_LEVEL_YELLOW".
    Wired(warningLevel, "warningLevel")
        .SetText(Translate::This("WARNING_MENU_LEVEL_" + Upper(warningsStruct.warningColor)));
    // Three lines of markup: sub-region and kind in bold, then the period, whose text takes the
    // start as its first argument and the end as its second.
    Wired(warningDate, "warningDate")
        .SetText("<b>" + Translate::This(SelectionKey(warningsStruct.warningLocal)) + "</b>\n<b>" +
                 Translate::This("WARNING_MENU_" + Upper(warningsStruct.warningType)) + "</b>\n" +
                 Translate::This("WARNINGS_MENU_DATE",
                                 WarningDateText::Of(warningsStruct.startDateTime),
                                 WarningDateText::Of(warningsStruct.endDateTime)));
    // Comes last so that the receiver gets a filled card. The test is needed because calling an
    // empty std::function throws.
    if (addToList) {
        addToList(*this);
    }
}

// The press is reported even when no callback is set.
void WeatherWarningPrefab::Press_Suggestion() {
    FirebaseControler::Report("APP_Menu", "Warnings", "B_" + warningsStruct.warningType);
    if (OpenPopUpSuggestion) {
        OpenPopUpSuggestion(warningsStruct.warningType, warningsStruct.warningColor);
    }
}

// Destroys the whole node, not just this component, so whoever still holds a pointer to the card
// must drop it.
void WeatherWarningPrefab::DeleteObject() {
    Destroy(GetNode());
}

bool WeatherWarningPrefab::CheckObject(API::WarningLocal warningLocal) const {
    return Shows(warningsStruct, warningLocal);
}

// Static, so it can be asked about a warning that has no card. A warning filed under All itself
// shows only for the selection All, since any other selection needs an exact match.
bool WeatherWarningPrefab::Shows(const API::WarningsStruct& warning,
                                 API::WarningLocal warningLocal) {
    return warningLocal == API::WarningLocal::All || warningLocal == warning.warningLocal;
}

std::string WeatherWarningPrefab::SelectionKey(API::WarningLocal warningLocal) {
    return "WARNING_MENU_SELECT_" + Upper(NameOf(warningLocal));
}

template <class T>
T& WeatherWarningPrefab::Wired(T* field, const char* name) const {
    return SceneWiring::Required(field, *this, "WeatherWarningPrefab", name);
}

}  // namespace halden
