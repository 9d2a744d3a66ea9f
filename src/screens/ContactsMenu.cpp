// The contacts screen's three areas and the steps between them.
#include "screens/ContactsMenu.h"

#include <algorithm>

#include "data/AppSavedData.h"
#include "engine/Animation.h"
#include "engine/Image.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/GetGPSLocation.h"
#include "platform/Settings.h"
#include "screens/Area3Content.h"
#include "screens/FirstContactPrefab.h"
#include "screens/SecoundContactPrefab.h"
#include "shell/AppImageAndColors.h"
#include "shell/Header.h"
#include "shell/SceneWiring.h"
#include "text/TextEdits.h"
#include "text/Translate.h"
#include "text/Utils.h"
#include "widgets/ListView.h"

namespace halden {

using State = API::StateContactMenu;

// The header keeps callbacks that capture this menu, so they may be called only while it lives.
// The first screen is drawn once they are in place.
void ContactsMenu::Start() {
    Menu::Start();
    Header& bar = Wired(header, "header");
    bar.Set_ReloadLanguage([this] { SetTranslation(); });
    bar.Set_ReloadFunction([this] { FixBackgroundToReload(); });
    bar.Set_BackFunction([this] { OnBackPress(); });
    StartMenu();
}

void ContactsMenu::StartMenu() {
    FixSizes();
    DrawMenu();
}

// Returns to the list of kinds from any area. The index passed on is not used for area1.
void ContactsMenu::DrawMenu() {
    stateMenuNew = State::area1;
    CheckStateMenu(0);
}

// The back button's visibility doubles as the test for somewhere to go back to: CheckStateMenu
// hides it in area1, where a back press then does nothing.
void ContactsMenu::OnBackPress() {
    if (!Wired(backbotton, "backbotton").ActiveSelf()) {
        return;
    }
    if (stateMenuOld == State::area2) {
        stateMenuNew = State::area1;
    } else {
        // A kind with one contact came straight to its detail.
        stateMenuNew = contacts.size() > 1 ? State::area2 : State::area1;
    }
    CheckStateMenu(0);
}

// Redraws what is on screen in the new language without playing an animation for area2 or area3.
// The detail is filled again from contactIndexSelected, so the user stays on the same contact.
void ContactsMenu::SetTranslation() {
    stateMenuNew = stateMenuOld;
    switch (stateMenuOld) {
        case State::area3:
            PopulateMenuArea3(contactIndexSelected);
            break;
        case State::area2:
            // The contact rows hold no translated text.
            TranslateHeaders();
            break;
        case State::area1:
            FixBackgroundToReload();
            break;
        case State::none:
            break;
    }
}

// DrawMenu fills only area1, so the title of area2 is translated separately.
void ContactsMenu::FixBackgroundToReload() {
    MainMenu::FixBackgroundToReload([this] {
        DrawMenu();
        TranslateHeaders();
    });
}

// Pharmacies open a web address from the settings and leave the areas as they are. For other kinds
// the number of contacts decides: one goes straight to its detail, two or more to the list, none
// changes nothing on screen.
void ContactsMenu::Press_FirstContact(API::ContactType contactType) {
    selectedContactType = contactType;
    if (contactType == API::ContactType::PHARMACIES) {
        Utils::OpenURL(platform::Settings::Get("HALDEN_PHARMACIES_URL"));
        return;
    }
    std::vector<API::Contacts> found = ContactsOf(contactType);
    if (found.empty()) {
        // Nothing to list or detail: what is shown stays, with the contacts
        // it shows (the kinds may still be fading out behind a detail).
        return;
    }
    // The rows of the last kind must not be bound to the new contacts.
    ClearArea2();
    contacts = std::move(found);
    stateMenuNew = contacts.size() == 1 ? State::area3 : State::area2;
    // Index 0 is the only contact when the step leads to area3; area2 ignores it.
    CheckStateMenu(0);
}

// Gathers the stored contacts of a kind, nearest first, as copies. The distances are measured anew
// on each call, so the order follows the current position. Without a location service it throws
// before any stored contact is changed.
std::vector<API::Contacts> ContactsMenu::ContactsOf(API::ContactType contactType) {
    GetGPSLocation* location = GetGPSLocation::Instance.Get();
    if (!location) {
        throw engine::MissingReferenceError("ContactsMenu " + Name() +
                                            " finds no location service");
    }
    const std::string_view name = NameOf(contactType);
    std::vector<API::Contacts> found;
    for (API::Contacts& stored : SavedData().contacts) {
        // The name may stand anywhere in the stored text, so a contact whose text names two kinds
        // is listed under both.
        if (stored.contactType.find(name) != std::string::npos) {
            // Kept in the stored contact too.
            stored.contactDistance = location->Check_Distance(stored.contactCoordinateVector2);
            found.push_back(stored);
        }
    }
    // Contacts at equal distance keep their stored order, so the list does not shuffle between
    // visits.
    std::stable_sort(found.begin(), found.end(),
                     [](const API::Contacts& a, const API::Contacts& b) {
                         return a.contactDistance < b.contactDistance;
                     });
    return found;
}

// The index is a position in contacts, the list the pressed row was built from.
void ContactsMenu::Press_SecoundContact(int index) {
    stateMenuNew = State::area3;
    CheckStateMenu(index);
}

// Carries out the step to stateMenuNew, which the caller sets first. The area is filled before it
// is shown, and PlayAnimations comes last because it turns the new state into the old one. The
// index matters only for area3.
void ContactsMenu::CheckStateMenu(int index) {
    switch (stateMenuNew) {
        case State::area3:
            PopulateMenuArea3(index);
            break;
        case State::area2:
            PopulateMenuArea2();
            break;
        case State::area1:
            PopulateMenuArea1();
            break;
        case State::none:
            break;
    }
    Wired(backbotton, "backbotton").SetActive(stateMenuNew != State::area1);
    PlayAnimations();
}

// Going from area1 to area3 plays the show animation on area3 and the hide animation on area1,
// then records area3 as the old state. A state of none has no area, so nothing is played for it.
void ContactsMenu::PlayAnimations() {
    const std::string show(NameOf(API::AnimationsName::ShowNoEvent));
    const std::string hide(NameOf(API::AnimationsName::HideNoEvent));
    if (engine::Animation* shown = AreaOf(stateMenuNew)) {
        shown->Play(show);
    }
    // An area redrawn in place stays shown.
    engine::Animation* hidden = AreaOf(stateMenuOld);
    if (hidden && stateMenuOld != stateMenuNew) {
        hidden->Play(hide);
    }
    stateMenuOld = stateMenuNew;
}

// The row callback holds a reference to the theme's own list of kinds, not to a copy, so that list
// must stay unchanged while rows can still be bound.
void ContactsMenu::PopulateMenuArea1() {
    ClearArea1();
    const std::vector<MajorContactTypes>& kinds =
        Wired(appImageAndColors, "appImageAndColors").contactTypes;
    // The prefab is turned into a plain pointer, null when unset, so that Wired gets to check it
    // and nothing is dereferenced too early. The last callback takes a row out of
    // firstContactPrefabs when the list gives it up, so no pointer to it is left behind.
    Wired(contentArea1, "contentArea1")
        .Show<FirstContactPrefab>(
            Wired(firstContactPrefab ? &*firstContactPrefab : nullptr, "firstContactPrefab"),
            kinds.size(),
            [this, &kinds](FirstContactPrefab& row, size_t i) {
                row.Init(
                    kinds[i].contactType, static_cast<int>(i),
                    [this](API::ContactType kind) { Press_FirstContact(kind); },
                    [this](FirstContactPrefab& item) { Add_ToFirstList(item); });
            },
            [this](FirstContactPrefab& row) { std::erase(firstContactPrefabs, &row); });
}

// Rows read contacts by index when they are bound, so contacts must not be replaced while they
// exist; Press_FirstContact clears them first for that reason.
void ContactsMenu::PopulateMenuArea2() {
    ClearArea2();
    const std::string_view kind = NameOf(selectedContactType);
    Wired(area2Icon, "area2Icon")
        .SetSprite(Wired(appImageAndColors, "appImageAndColors").Get_ContactIcon(kind));
    TranslateHeaders();
    Wired(contentArea2, "contentArea2")
        .Show<SecoundContactPrefab>(
            Wired(secoundContactPrefab ? &*secoundContactPrefab : nullptr, "secoundContactPrefab"),
            contacts.size(),
            [this](SecoundContactPrefab& row, size_t i) {
                row.Init(
                    static_cast<int>(i), contacts[i],
                    [this](int index) { Press_SecoundContact(index); },
                    [this](SecoundContactPrefab& item) { Add_ToSecoundList(item); });
            },
            [this](SecoundContactPrefab& row) { std::erase(secoundContactPrefabs, &row); });
}

// An index outside contacts throws, and the remembered one keeps its value since it is set only
// after the drawing. SetTranslation uses it to draw the same contact again.
void ContactsMenu::PopulateMenuArea3(int index) {
    Wired(area3Content, "area3Content").Draw_Menu(contacts.at(static_cast<size_t>(index)));
    contactIndexSelected = index;
}

void ContactsMenu::ClearArea1() {
    Wired(contentArea1, "contentArea1").Clear();
    firstContactPrefabs.clear();
}

// The list is cleared before the pointers, so callbacks for released rows still find their
// entries; the second step drops whatever is left.
void ContactsMenu::ClearArea2() {
    Wired(contentArea2, "contentArea2").Clear();
    secoundContactPrefabs.clear();
}

void ContactsMenu::TranslateHeaders() {
    Wired(area2Title, "area2Title")
        .SetText(KindTitle(NameOf(selectedContactType),
                           Wired(appImageAndColors, "appImageAndColors"), SavedData()));
}

// Called back from the row's Init. The pointers do not own the rows.
void ContactsMenu::Add_ToFirstList(FirstContactPrefab& item) {
    firstContactPrefabs.push_back(&item);
}

void ContactsMenu::Add_ToSecoundList(SecoundContactPrefab& item) {
    secoundContactPrefabs.push_back(&item);
}

// The key is built from the kind in capitals, so pharmacies becomes CONTACTS_MENU_PHARMACIES. The
// size follows the font setting in the saved data. Only the arguments are used, no state of the
// menu.
std::string ContactsMenu::KindTitle(std::string_view kind, const AppImageAndColors& theme,
                                    const AppSavedData& savedData) {
    const int size = theme.Get_FontSize(API::TextType::Info).SizeAt(savedData.fontSize);
    return Translate::This("CONTACTS_MENU_" + TextEdits::UpperCase(kind), size);
}

// Gives null only for none, so PlayAnimations checks the result; a real area goes through Wired.
engine::Animation* ContactsMenu::AreaOf(State state) const {
    switch (state) {
        case State::area1:
            return &Wired(area1, "area1");
        case State::area2:
            return &Wired(area2, "area2");
        case State::area3:
            return &Wired(area3, "area3");
        case State::none:
            break;
    }
    return nullptr;
}

// Every scene reference is fetched through here, with the menu and the field's name passed along
// to identify it. Callers get a reference and need no null check of their own.
template <class T>
T& ContactsMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "ContactsMenu", name);
}

// The reference is writable although the method is const; ContactsOf stores the measured distances
// through it.
AppSavedData& ContactsMenu::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

}  // namespace halden
