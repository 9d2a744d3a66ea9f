// A row of the contact kinds.
#include "screens/FirstContactPrefab.h"

#include <string>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "screens/ContactsMenu.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"

namespace halden {

// The kind is stored first because the name, icon and title are all looked up from it. The row
// hands itself to addToList last, so whoever keeps the list receives a row that is already drawn.
void FirstContactPrefab::Init(API::ContactType _contactType, int position,
                              std::function<void(API::ContactType)> _selectContact,
                              const std::function<void(FirstContactPrefab&)>& addToList) {
    contactType = _contactType;
    selectContact = std::move(_selectContact);
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    const std::string_view name = NameOf(contactType);
    // Named after its kind, so that the row can be found among the others.
    GetNode().SetName("KindRow_" + std::string(name));
    Wired(icon, "icon").SetSprite(theme.Get_ContactIcon(name));
    Wired(text, "text")
        .SetText(ContactsMenu::KindTitle(name, theme, Wired(appSavedData, "appSavedData")));
    Wired(background, "background").SetColor(theme.Get_LineColor(position));
    addToList(*this);
}

void FirstContactPrefab::Press_Contact() {
    // The press is reported even when no receiver is set.
    FirebaseControler::Report("APP_Menu", "Contacts", "B_" + std::string(NameOf(contactType)));
    // Calling an empty std::function throws, so a row pressed before Init gave it a callback
    // reports its default kind and stops there.
    if (selectContact) {
        selectContact(contactType);
    }
}

template <class T>
T& FirstContactPrefab::Wired(T* field, std::string_view name) const {
    // This template is defined here and not in the header, so only this source file can use it.
    return SceneWiring::Required(field, *this, "FirstContactPrefab", name);
}

}  // namespace halden
