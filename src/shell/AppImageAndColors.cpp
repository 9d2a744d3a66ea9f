// The theme's lookups and the language reordering.
#include "shell/AppImageAndColors.h"

#include <algorithm>

#include "engine/MissingReferenceError.h"
#include "text/Translate.h"

namespace halden {
namespace {

// The first row whose key is `wanted`, else the first row. The theme file is
// checked for empty tables when it is read, so `at` only guards a misuse.
template <class Row, class Key>
const Row& FirstMatching(const std::vector<Row>& rows, Key Row::*key, const Key& wanted) {
    auto found = std::ranges::find(rows, wanted, key);
    return found != rows.end() ? *found : rows.at(0);
}

// The first row whose kind's member name equals `name` exactly, else the
// first row.
template <class Row, class Kind>
const Row& FirstNamed(const std::vector<Row>& rows, Kind Row::*kind, std::string_view name) {
    auto found =
        std::ranges::find_if(rows, [&](const Row& row) { return NameOf(row.*kind) == name; });
    return found != rows.end() ? *found : rows.at(0);
}

}  // namespace

TextSize AppImageAndColors::Get_FontSize(API::TextType textType) const {
    return FirstMatching(textSizes, &TextSize::textType, textType);
}

engine::Sprite AppImageAndColors::GetFlagLanguage(DeviceLanguage language) const {
    return FirstMatching(languages, &LanguageStruct::language, language).flag;
}

float AppImageAndColors::Get_BookStuck(int _bookStruck) const {
    auto found = std::ranges::find_if(bookStruck, [&](const BookStruck& row) {
        return static_cast<int>(row.panfletType) == _bookStruck;
    });
    return found != bookStruck.end() ? found->panfletAnchorPositionX : 0.0f;
}

engine::Color AppImageAndColors::Get_WarningColor(std::string_view warningColorsType) const {
    return FirstNamed(warningsColors, &WarningsColors::warningColors, warningColorsType).color;
}

engine::Sprite AppImageAndColors::Get_WarningImage(std::string_view warningType) const {
    return FirstNamed(warningsImages, &WarningsImages::warningType, warningType).sprite;
}

engine::Sprite AppImageAndColors::Get_EventImage(std::string_view eventType) const {
    return FirstNamed(eventTypeImages, &EventTypeImages::eventType, eventType).sprite;
}

engine::Sprite AppImageAndColors::Get_EventTexture(std::string_view eventType) const {
    return FirstNamed(eventTypeImages, &EventTypeImages::eventType, eventType).texture;
}

engine::Sprite AppImageAndColors::Get_ContactIcon(std::string_view contactType) const {
    return FirstNamed(contactTypes, &MajorContactTypes::contactType, contactType).icon;
}

engine::Color AppImageAndColors::Get_LineColor(int i) const {
    return i % 2 != 0 ? oddLine : evenLine;
}

engine::Color AppImageAndColors::Get_LineMapColor(int i) const {
    return i % 2 != 0 ? oddMapLine : evenMapLine;
}

engine::Sprite AppImageAndColors::GetTypeOfMap() const {
    return SavedData().MapUseSatellite() ? iconSatellite : iconStreet;
}

void AppImageAndColors::SetLanguage(DeviceLanguage language, bool saveLanguage) {
    if (Translate* table = Translate::instance.Get()) {
        table->SetLanguage(language);
    }
    // The chosen language sorts before every index; the stable sort keeps
    // the others in their order, so the list reads most recent first.
    for (int i = 0; i < static_cast<int>(languages.size()); ++i) {
        languages[i].position = languages[i].language == language ? -17 : i;
    }
    std::ranges::stable_sort(languages, {}, &LanguageStruct::position);
    if (saveLanguage) {
        SavedData().SaveLanguage(language);
    }
}

UserChoices& AppImageAndColors::SavedData() const {
    if (!appSavedData) {
        throw engine::MissingReferenceError("AppImageAndColors has no AppSavedData");
    }
    return *appSavedData;
}

}  // namespace halden
