// The detail of one contact.
#include "screens/Area3Content.h"

#include "data/AppSavedData.h"
#include "data/SessionData.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "screens/ContactsMenu.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/Utils.h"

namespace halden {

void Area3Content::Draw_Menu(API::Contacts _contact) {
    // The contact is kept because the button handlers read it later. From here on only the member
    // is used, as the parameter has been moved from.
    contact = std::move(_contact);
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    Wired(titleIcon, "titleIcon").SetSprite(theme.Get_ContactIcon(contact.contactType));
    Wired(titleText, "titleText")
        .SetText(ContactsMenu::KindTitle(contact.contactType, theme,
                                         Wired(appSavedData, "appSavedData")));
    Wired(titleSubText, "titleSubText").SetText(contact.contactName);

    // The parts are joined with single spaces even where one is empty. Only the street address
    // decides whether the row shows, so a contact with just a postal code gets no address row.
    const std::string address = contact.contactAddress + " " + contact.contactPostalCod + " " +
                                std::string(LocalOf(contact));
    // Counts visible rows so that colours alternate without gaps. With a phone and an address but
    // no e-mail, the phone gets colour 0, the e-mail leaves the count at 1, and the address takes
    // colour 1.
    int shown = 0;
    shown = DrawRow(phoneObject, phoneText, phoneBackground, contact.contactPhone,
                    !contact.contactPhone.empty(), shown, "phone");
    shown = DrawRow(emailObject, emailText, emailBackground, contact.contactEmail,
                    !contact.contactEmail.empty(), shown, "email");
    shown = DrawRow(addressObject, addressText, addressBackground, address,
                    !contact.contactAddress.empty(), shown, "address");
    DrawRow(infoObject, infoText, infoBackground, contact.contactInfo, !contact.contactInfo.empty(),
            shown, "info");
}

int Area3Content::DrawRow(engine::Node* object, engine::Text* text, engine::Image* background,
                          const std::string& shown, bool visible, int shownBefore,
                          std::string_view field) {
    const std::string name(field);
    // The row's node is required even when the row is hidden, since it must be switched off after
    // an earlier contact. The text and background are looked up only for a visible row.
    Wired(object, name + "Object").SetActive(visible);
    if (!visible) {
        return shownBefore;
    }
    Wired(text, name + "Text").SetText(shown);
    Wired(background, name + "Background")
        .SetColor(Wired(appImageAndColors, "appImageAndColors").Get_LineColor(shownBefore));
    return shownBefore + 1;
}

void Area3Content::Press_PhoneNumber() {
    const std::string& phone = contact.contactPhone;
    // Takes the part before the first slash, so "111/222" calls 111. Without a slash, find returns
    // npos and substr yields the whole string. The view points into the member, so nothing is
    // copied here.
    Utils::CallPhone(std::string_view(phone).substr(0, phone.find('/')));
}

void Area3Content::Press_Email() {
    Utils::SendEmail(contact.contactEmail, "", "", "");
}

void Area3Content::Press_GotoDirection() {
    Utils::GoToGoogleMaps(Wired(sessionData, "sessionData").userLocation,
                          contact.contactCoordinateVector2);
}

// The result is a view into the given record, so it must not be kept after the record changes or
// goes away.
std::string_view Area3Content::LocalOf(const API::Contacts& contact) {
    return contact.contactLocal.empty() ? contact.contactPlace : contact.contactLocal;
}

// The template can be defined here because it is private and used only by this class's own
// methods.
template <class T>
T& Area3Content::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "Area3Content", name);
}

}  // namespace halden
