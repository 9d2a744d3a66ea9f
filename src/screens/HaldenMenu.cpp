// The about screen's texts and links.
#include "screens/HaldenMenu.h"

#include <string>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Text.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"
#include "text/Utils.h"

namespace halden {

void HaldenMenu::Start() {
    Menu::Start();
    Wired(version, "version")
        .SetText(Translate::This("HD_MENU_VERSION", platform::Services::GetDevice().AppVersion()));
    FixSizes();
    // The labels drawn here are separate from the values the links use: phoneLabel and
    // websiteLabel are shown, while phone and website are what gets dialled and opened.
    const API::HaldenContact& service = Service();
    Wired(emailText, "emailText").SetText(service.email);
    Wired(phoneText, "phoneText").SetText(service.phoneLabel);
    Wired(websiteText, "websiteText").SetText(service.websiteLabel);
}

void HaldenMenu::Press_Email() {
    Report("B_Email");
    Utils::SendEmail(Service().email, "App Halden", "", "");
}

void HaldenMenu::Press_Phone() {
    Report("B_Phone");
    Utils::CallPhone(Service().phone);
}

void HaldenMenu::Press_Site() {
    Report("B_Website");
    Utils::OpenURL(Service().website);
}

void HaldenMenu::Press_DataProtection() {
    Report("B_DataProtection");
    Utils::OpenURL(Service().URLDataProtection);
}

void HaldenMenu::Press_TC() {
    Report("B_TermsAndCondition");
    Utils::OpenURL(Service().URLTermsAndConditions);
}

void HaldenMenu::Press_Vellsoft() {
    Report("B_Vellsoft");
    // The maker's address comes from the platform settings, unlike the other links, which read the
    // service's record in the saved data.
    Utils::OpenURL(platform::Settings::Get("HALDEN_MAKER_URL"));
}

// Files each press under "Halden" in the group "APP_Menu", so the label alone tells the buttons
// apart.
void HaldenMenu::Report(std::string_view label) {
    FirebaseControler::Report("APP_Menu", "Halden", std::string(label));
}

template <class T>
T& HaldenMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "HaldenMenu", name);
}

// Returns a reference into the saved data and keeps no copy, so each press uses the record as it
// stands at that moment.
const API::HaldenContact& HaldenMenu::Service() const {
    return Wired(appSavedData, "appSavedData").HALDEN_Contact;
}

}  // namespace halden
