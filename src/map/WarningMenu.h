// The weather warnings screen: the warnings of the four sub-regions as cards
// sorted by start, and a painted map of the region whose areas take the
// colour of their most severe warning. A tap on an area narrows the cards to
// that sub-region, a second tap returns to all; a card opens the advice for
// its kind; an empty selection shows a panel naming the period the data
// covers; the share button sends a picture of the screen.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/API.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "map/WarningMapButtons.h"
#include "map/WeatherWarningPrefab.h"
#include "shell/MainMenu.h"
#include "text/DateTime.h"

namespace halden::engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class AppSavedData;
class ListView;
class PopUpSuggestion;

class WarningMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    engine::Text* warningTextTitle = nullptr;
    engine::Node* noWarning = nullptr;
    engine::Text* noWarningsDateText = nullptr;
    ListView* warningsContent = nullptr;  // the cards are its rows
    std::vector<WarningMapButtons> warningMapButtons;
    engine::Image* outerIsleMap = nullptr;
    engine::Image* northCoastMap = nullptr;
    engine::Image* mountainRegionMap = nullptr;
    engine::Image* southRegionMap = nullptr;
    // Each area's picture in each level's colour, by WarningLocal value (OI,
    // NS, UP, SS) and WarningColorsType value: an area shows the one of its
    // level, so the map is drawn without tinting.
    std::array<std::array<engine::Sprite, 4>, 4> areaPictures;
    engine::CanvasGroup* popUpSuggestionCanvasGroup = nullptr;
    std::optional<engine::Template<WeatherWarningPrefab>> weatherWarningPrefab;  // the card
    PopUpSuggestion* popUpSuggestion = nullptr;
    // Shares a picture of the screen; the scene hands in the share service.
    std::function<void()> shareScreenshot;

    // State.
    API::WarningLocal newWarningLocal = API::WarningLocal::All;
    API::WarningLocal oldWarningLocal = API::WarningLocal::All;
    DateTime startAllWarnings;
    DateTime endAllWarnings;
    std::vector<API::WarningsStruct> warningsList;
    std::vector<WeatherWarningPrefab*> weatherWarningPrefabs;  // the cards built now

    void StartMenu();
    // Run by the header after fresh data or a change of language.
    void FixBackgroundToReload();
    void DrawMenu();

    // Buttons.
    void Press_SelectRegion(int num);
    void PressShare();
    void Press_Warning(const std::string& _warning, const std::string& _color);

    void OnBackPressed() override;

    // The steps of a redraw, in their order.
    void Draw_Title();
    void Set_Dates();
    void Write_NoWarningDates();
    void Construct_ListWeatherWarnings();
    void Populate_WarningList();
    void Clear_WarningList();
    void Add_ToWeatherPrefabList(WeatherWarningPrefab& card);
    void Check_MenuState();
    void Paint_MenuMap();

    bool IsPopUpOpen() const;

  protected:
    void Start() override;

  private:
    template <class T>
    T& Wired(T* field, const char* name) const;
    AppSavedData& SavedData() const;
    // The sub-region's list of warnings and its period.
    const std::vector<API::WarningsStruct>& ListOf(API::WarningLocal local) const;
    engine::Image& AreaOf(API::WarningLocal local) const;
};

}  // namespace halden
