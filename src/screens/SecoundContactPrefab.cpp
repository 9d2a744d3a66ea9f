// A row of the contacts of one kind.
#include "screens/SecoundContactPrefab.h"

#include <charconv>
#include <cmath>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "screens/Area3Content.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/TextEdits.h"

namespace halden {

// The index is stored first because its parity picks the background colour, and addToList runs
// last so that it receives a row already filled and coloured.
void SecoundContactPrefab::Init(int _index, API::Contacts _contacts,
                                std::function<void(int)> _selectContact,
                                const std::function<void(SecoundContactPrefab&)>& addToList) {
    index = _index;
    contacts = std::move(_contacts);
    selectContact = std::move(_selectContact);
    Wired(text, "text").SetText(RowText(contacts));
    Wired(background, "background")
        .SetColor(Wired(appImageAndColors, "appImageAndColors").Get_LineColor(index));
    addToList(*this);
}

void SecoundContactPrefab::Press_Contact() {
    // Spaces are taken out of the name for the label, so "Ana Maria" is reported as C_AnaMaria.
    FirebaseControler::Report("APP_Menu", "Contacts",
                              "C_" + TextEdits::ReplaceAll(contacts.contactName, " ", ""));
    // With an empty callback the press is still reported, but nothing is selected.
    if (selectContact) {
        selectContact(index);
    }
}

std::string SecoundContactPrefab::DistanceText(float contactDistance) {
    if (contactDistance >= 1.0f) {
        // Written the same whatever the device's language.
        char digits[32];
        // to_chars writes no terminating zero, so the string is built from the range up to the
        // returned end. Two decimals are kept even when they are zeros: 1.5 gives 1.50km.
        const auto end = std::to_chars(digits, digits + sizeof digits, contactDistance,
                                       std::chars_format::fixed, 2)
                             .ptr;
        return "<color=#F6CB16>" + std::string(digits, end) + "km</color>";
    }
    // The unit is chosen first, so 0.9996 km shows as 1000m. The product is
    // taken in single precision and halves go to the even neighbour.
    const float metres = contactDistance * 1000.0f;
    // Under the default rounding mode, 0.0625 km becomes 62.5 and shows as 62m, while 0.25 km
    // shows as 250m.
    const long long rounded = std::llrint(metres);
    return CompositeFormat::Format("<color=#F6CB16>{0}m</color>", rounded);
}

// The name fills the first line and the place and distance share the second, as in "place ->
// 250m"; the tags need a rich text to show as bold and colour.
std::string SecoundContactPrefab::RowText(const API::Contacts& contact) {
    return "<b>" + contact.contactName + "</b>\n" + std::string(Area3Content::LocalOf(contact)) +
           " -> " + DistanceText(contact.contactDistance);
}

template <class T>
T& SecoundContactPrefab::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "SecoundContactPrefab", name);
}

}  // namespace halden
