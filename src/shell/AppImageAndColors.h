// The theme: the images, colours, text sizes and languages that the screens
// look up by key. Read once at start (ThemeFile); afterwards only the order
// of `languages` changes, through SetLanguage.
#pragma once

#include <string_view>
#include <vector>

#include "data/API.h"
#include "data/UserChoices.h"
#include "engine/Color.h"
#include "engine/Sprite.h"
#include "shell/BookStruck.h"
#include "shell/EventTypeImages.h"
#include "shell/LanguageStruct.h"
#include "shell/MajorContactTypes.h"
#include "shell/ScriptableObjectObservable.h"
#include "shell/TextSize.h"
#include "shell/WarningsColors.h"
#include "shell/WarningsImages.h"
#include "shell/WarningsTypes.h"
#include "text/DeviceLanguage.h"

namespace halden {

class AppImageAndColors : public ScriptableObjectObservable {
  public:
    UserChoices* appSavedData = nullptr;
    std::vector<WarningsTypes> warningsTypes;
    std::vector<WarningsColors> warningsColors;
    std::vector<WarningsImages> warningsImages;
    std::vector<EventTypeImages> eventTypeImages;
    std::vector<MajorContactTypes> contactTypes;
    engine::Color mainColor;
    engine::Color selectColor;
    engine::Color oddLine;
    engine::Color evenLine;
    engine::Color oddMapLine;
    engine::Color evenMapLine;
    std::vector<TextSize> textSizes;
    std::vector<LanguageStruct> languages;  // the current language first
    float delayTime = 0;
    int repeatTimes = 0;
    engine::Sprite iconSatellite;
    engine::Sprite iconStreet;
    // The map marker of a place chosen in the destination search, unlike
    // any occurrence's.
    engine::Sprite iconChosenPlace;
    std::vector<BookStruck> bookStruck;

    // Lookups by value; no match answers the first entry.
    TextSize Get_FontSize(API::TextType textType) const;
    engine::Sprite GetFlagLanguage(DeviceLanguage language) const;
    // 0 for a booklet never stored.
    float Get_BookStuck(int _bookStruck) const;

    // Lookups by a kind's exact member name, as the server writes it (case
    // matters); no match answers the first entry.
    engine::Color Get_WarningColor(std::string_view warningColorsType) const;
    engine::Sprite Get_WarningImage(std::string_view warningType) const;
    engine::Sprite Get_EventImage(std::string_view eventType) const;
    engine::Sprite Get_EventTexture(std::string_view eventType) const;
    engine::Sprite Get_ContactIcon(std::string_view contactType) const;

    // Alternating row colours: odd rows take the odd colour.
    engine::Color Get_LineColor(int i) const;
    engine::Color Get_LineMapColor(int i) const;

    // The icon of the map-type button for the user's map type.
    engine::Sprite GetTypeOfMap() const;

    // Makes `language` the active one and moves it to the front of
    // `languages`, the others keeping their order; with `saveLanguage` the
    // choice is also stored in the persisted data.
    void SetLanguage(DeviceLanguage language, bool saveLanguage);

  private:
    UserChoices& SavedData() const;
};

}  // namespace halden
