/*
 * Draws the emergency screen's texts and turns its button presses into emergency calls. Start
 * decides on the profile button once and writes the texts; a change of language comes back through
 * the header's callback, waits for the footer's cover and then repeats the sizing and the texts. A
 * press on a number is mapped to a kind of emergency, reported, and passed on by name to place the
 * call.
 */
#include "screens/EmergencyMenu.h"

#include <string>

#include "data/API.h"
#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/AppImageAndColors.h"
#include "shell/EmergencyCall.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/Translate.h"

namespace halden {

namespace {

// This screen leaves a text empty rather than show a key it has no
// translation for.
template <class... Parameters>
std::string TranslatedOrEmpty(const std::string& key, const Parameters&... parameters) {
    std::string text = Translate::This(key, parameters...);
    return text == key ? std::string() : text;
}

API::EmergencyType EmergencyOfButton(int i) {
    // Button i stands for enum value i + 1, so button 2 gives value 3, while -1 or 3 falls through
    // to Geral. The order of the enum and the button numbers set in the scene must therefore
    // change together.
    return 0 <= i && i < 3 ? static_cast<API::EmergencyType>(i + 1) : API::EmergencyType::Geral;
}

}  // namespace

void EmergencyMenu::Start() {
    Menu::Start();
    Wired(header, "header").Set_ReloadLanguage([this] { ReloadLanguages(); });
    // Decided once: a profile saved later shows the next time the screen is made.
    Wired(createProfileButton, "createProfileButton")
        .SetActive(SavedData().userForm.userName.empty());
    FixSizes();
    SetLanguage();
}

void EmergencyMenu::SetLanguage() {
    const int size = Wired(appImageAndColors, "appImageAndColors")
                         .Get_FontSize(API::TextType::Title)
                         .SizeAt(SavedData().fontSize);
    Wired(footerLabel, "footerLabel")
        .SetText(TranslatedOrEmpty("EMERGENCY_MENU_ACTIVE_MOBILE_DATA", size));
    Wired(headerLabel, "headerLabel").SetText(TranslatedOrEmpty("EMERGENCY_MENU_EMEGENCY_TC"));
}

void EmergencyMenu::ReloadLanguages() {
    // The redraw is handed over as a callback, so the cover decides when it runs; this screen must
    // still exist at that moment.
    Wired(Wired(footer, "footer").fixBackground, "cover").Show([this] {
        FixLanguageAfterChange();
    });
}

void EmergencyMenu::FixLanguageAfterChange() {
    FixSizes();
    SetLanguage();
}

void EmergencyMenu::Press_EmergencyNumber(int i) {
    const std::string name(NameOf(EmergencyOfButton(i)));
    // One name serves both the report, as "B_" plus the name, and the call.
    FirebaseControler::Report("APP_Menu", "EmergencyNumber",
                              CompositeFormat::Format("B_{0}", name));
    EmergencyCall::Place(name);
}

void EmergencyMenu::Press_CreateProfile() {
    Wired(footer, "footer").Press_ProfileMenu();
}

template <class T>
T& EmergencyMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "EmergencyMenu", name);
}

AppSavedData& EmergencyMenu::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

}  // namespace halden
