// The weather warnings screen.
#include "map/WarningMenu.h"

#include <algorithm>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/MissingReferenceError.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/WarningDateText.h"
#include "shell/AppImageAndColors.h"
#include "shell/Header.h"
#include "shell/PopUpSuggestion.h"
#include "shell/SceneWiring.h"
#include "text/CompositeFormat.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using WarningColorsType = API::WarningColorsType;
using WarningLocal = API::WarningLocal;

// The order in which the regions' warnings are gathered, and so the order kept between warnings
// that start at the same moment. All is left out because it has neither a list nor a map picture
// of its own.
constexpr WarningLocal kSubRegions[] = {WarningLocal::OI, WarningLocal::NS, WarningLocal::UP,
                                        WarningLocal::SS};

// The most severe level of a list: red ends the scan, orange outranks
// yellow, any other colour counts as no warning.
WarningColorsType LevelOf(const std::vector<API::WarningsStruct>& warnings) {
    WarningColorsType level = WarningColorsType::green;
    for (const API::WarningsStruct& warning : warnings) {
        if (warning.warningColor == "red") {
            return WarningColorsType::red;
        }
        // Orange doesn't end the scan, since a red may still follow; yellow, orange, yellow gives
        // orange.
        if (warning.warningColor == "orange") {
            level = WarningColorsType::orange;
        } else if (warning.warningColor == "yellow" && level != WarningColorsType::orange) {
            level = WarningColorsType::yellow;
        }
    }
    return level;
}

}  // namespace

void WarningMenu::Start() {
    Menu::Start();
    Header& wiredHeader = Wired(header, "header");
    // A reload and a change of language both redraw the whole screen, as texts and cards are
    // written only while drawing.
    wiredHeader.Set_ReloadFunction([this] { FixBackgroundToReload(); });
    wiredHeader.Set_ReloadLanguage([this] { FixBackgroundToReload(); });
    DrawMenu();
    FixSizes();
}

void WarningMenu::StartMenu() {
    DrawMenu();
    FixSizes();
}

void WarningMenu::FixBackgroundToReload() {
    MainMenu::FixBackgroundToReload([this] {
        // The popup shows the text of one card, and the redraw replaces the cards, so it is closed
        // first.
        if (IsPopUpOpen()) {
            Wired(popUpSuggestion, "popUpSuggestion").ClosePopUp();
        }
        DrawMenu();
    });
}

// Redraws everything from the saved data with no region selected. The order matters: Set_Dates
// computes the overall period that Write_NoWarningDates shows, the list is gathered before cards
// are built from it, and Check_MenuState filters the cards that then exist.
void WarningMenu::DrawMenu() {
    newWarningLocal = WarningLocal::All;
    Draw_Title();
    Set_Dates();
    Write_NoWarningDates();
    Construct_ListWeatherWarnings();
    Populate_WarningList();
    Check_MenuState();
    Paint_MenuMap();
}

// Selects a region, or goes back to All when the selected one is pressed again: pressing 1 twice
// selects region 1, then All. A number outside 0 to 3 leaves the selection as it is.
void WarningMenu::Press_SelectRegion(int num) {
    if (0 <= num && num <= 3) {
        const auto pressed = static_cast<WarningLocal>(num);
        newWarningLocal = oldWarningLocal == pressed ? WarningLocal::All : pressed;
    }
    // Only the buttons whose state is concerned play a clip: the new selection and the one it
    // replaces. The others are left alone, so they don't run their deselect animation again.
    for (const WarningMapButtons& button : warningMapButtons) {
        if (button.local == newWarningLocal) {
            Wired(button.animationButton, "animationButton")
                .Play(std::string(NameOf(API::AnimationsName::SelectRegion)));
        } else if (button.local == oldWarningLocal) {
            Wired(button.animationButton, "animationButton")
                .Play(std::string(NameOf(API::AnimationsName::NotSelectRegion)));
        }
    }
    // Updated only after the loop, which needs the previous selection to find the button to reset.
    oldWarningLocal = newWarningLocal;
    FirebaseControler::Report(
        "APP_Menu", "Warnings",
        CompositeFormat::Format("B_{0}", std::string(NameOf(newWarningLocal))));
    // The cards stay as they are; a new selection changes only the title, the period text and the
    // filter.
    Draw_Title();
    Write_NoWarningDates();
    Check_MenuState();
}

void WarningMenu::PressShare() {
    if (shareScreenshot) {
        shareScreenshot();
    }
}

void WarningMenu::Press_Warning(const std::string& _warning, const std::string& _color) {
    Wired(popUpSuggestion, "popUpSuggestion").Init(_warning, _color);
}

// Closes an open popup and does nothing else; without one the press has no effect here.
void WarningMenu::OnBackPressed() {
    if (IsPopUpOpen()) {
        Wired(popUpSuggestion, "popUpSuggestion").ClosePopUp();
    }
}

bool WarningMenu::IsPopUpOpen() const {
    // Only a fully opaque popup counts as open, so one that is part-way through a fade is treated
    // as closed.
    return Wired(popUpSuggestionCanvasGroup, "popUpSuggestionCanvasGroup").Alpha() == 1;
}

void WarningMenu::Draw_Title() {
    Wired(warningTextTitle, "warningTextTitle")
        .SetText(Translate::This(WeatherWarningPrefab::SelectionKey(newWarningLocal)));
}

// Spans all four regions, from the earliest start to the latest end: 06:00 to 12:00 in one and
// 10:00 to 18:00 in another give 06:00 to 18:00.
void WarningMenu::Set_Dates() {
    const AppSavedData& saved = SavedData();
    startAllWarnings = std::min({saved.StartOI, saved.StartNS, saved.StartSS, saved.StartUP});
    endAllWarnings = std::max({saved.EndOI, saved.EndNS, saved.EndSS, saved.EndUP});
}

void WarningMenu::Write_NoWarningDates() {
    const AppSavedData& saved = SavedData();
    // Indexed by the WarningLocal value, so the rows must follow the enum's order; the fifth,
    // index 4, is the overall period. A selection beyond the table leaves the text unchanged.
    const std::pair<DateTime, DateTime> periods[] = {
        {saved.StartOI, saved.EndOI},       {saved.StartNS, saved.EndNS},
        {saved.StartUP, saved.EndUP},       {saved.StartSS, saved.EndSS},
        {startAllWarnings, endAllWarnings},
    };
    const auto index = static_cast<size_t>(newWarningLocal);
    if (index >= std::size(periods)) {
        return;
    }
    const auto [start, end] = periods[index];
    // A feed that sent nothing for the selection leaves its period empty
    // (it starts after it ends): there are no dates to name.
    Wired(noWarningsDateText, "noWarningsDateText")
        .SetText(start > end
                     ? Translate::This("WARNINGS_MENU_NO_WARNING_NO_PERIOD")
                     : Translate::This("WARNINGS_MENU_NO_WARNING", WarningDateText::Of(start),
                                       WarningDateText::Of(end)));
}

// Joins the four regions' warnings into one list ordered by start. The sort is stable, so warnings
// with equal starts stay in region order and the cards don't change places between redraws of the
// same data.
void WarningMenu::Construct_ListWeatherWarnings() {
    warningsList.clear();
    for (const WarningLocal local : kSubRegions) {
        const std::vector<API::WarningsStruct>& warnings = ListOf(local);
        warningsList.insert(warningsList.end(), warnings.begin(), warnings.end());
    }
    std::stable_sort(warningsList.begin(), warningsList.end(),
                     [](const API::WarningsStruct& a, const API::WarningsStruct& b) {
                         return a.startDateTime < b.startDateTime;
                     });
}

// Builds one card for each entry of warningsList. Cards and filter both refer to entries by index,
// so the list must not be reordered or changed without populating again.
void WarningMenu::Populate_WarningList() {
    Clear_WarningList();
    if (!weatherWarningPrefab) {
        throw engine::MissingReferenceError("WarningMenu " + Name() +
                                            " has no weatherWarningPrefab");
    }
    const engine::Template<WeatherWarningPrefab>& card = *weatherWarningPrefab;
    Wired(warningsContent, "warningsContent")
        .Show<WeatherWarningPrefab>(
            card, warningsList.size(),
            [this](WeatherWarningPrefab& built, size_t item) {
                // The card gets callbacks rather than the menu itself: one opens the popup with
                // its text and colour, the other enters the card in weatherWarningPrefabs.
                built.Init(
                    warningsList[item],
                    [this](const std::string& type, const std::string& color) {
                        Press_Warning(type, color);
                    },
                    [this](WeatherWarningPrefab& added) { Add_ToWeatherPrefabList(added); });
            },
            [this](WeatherWarningPrefab& leaving) {
                // The pointer goes before the card is deleted, so the vector never holds one to a
                // deleted card.
                std::erase(weatherWarningPrefabs, &leaving);
                leaving.DeleteObject();
            });
}

void WarningMenu::Clear_WarningList() {
    // The list releases its cards from the last to the first; each leaves
    // weatherWarningPrefabs as it goes.
    Wired(warningsContent, "warningsContent").Clear();
    // Drops any pointer still left, so that the next filling starts from an empty vector.
    weatherWarningPrefabs.clear();
}

void WarningMenu::Add_ToWeatherPrefabList(WeatherWarningPrefab& card) {
    // These pointers don't own the cards; the list's release callback takes them out again.
    weatherWarningPrefabs.push_back(&card);
}

// Applies the selection by filtering the cards already built, with the item number as index into
// warningsList. The no-warning note appears exactly when no card passes, which includes an empty
// list.
void WarningMenu::Check_MenuState() {
    ListView& list = Wired(warningsContent, "warningsContent");
    const WarningLocal selection = newWarningLocal;
    list.Filter([this, selection](size_t item) {
        return WeatherWarningPrefab::Shows(warningsList[item], selection);
    });
    Wired(noWarning, "noWarning").SetActive(list.ShownItems().empty());
}

// Colours each region by its most severe warning, whatever region is selected. The pictures are
// looked up by the numeric values of region and colour, so areaPictures must be filled in the
// order of both enums.
void WarningMenu::Paint_MenuMap() {
    for (const WarningLocal local : kSubRegions) {
        const auto level = static_cast<size_t>(LevelOf(ListOf(local)));
        AreaOf(local).SetSprite(areaPictures[static_cast<size_t>(local)][level]);
    }
}

// Returns a reference into the saved data, not a copy, so it should be used at once and not kept
// across an update. Any value other than the first three, All included, gives the south coast; the
// callers here pass only entries of kSubRegions.
const std::vector<API::WarningsStruct>& WarningMenu::ListOf(WarningLocal local) const {
    const API::WeatherStruct& weather = SavedData().weatherStruct;
    switch (local) {
        case WarningLocal::OI:
            return weather.WeatherOuterIsle;
        case WarningLocal::NS:
            return weather.WeatherNorthCoast;
        case WarningLocal::UP:
            return weather.WeatherMontainRegion;
        default:
            return weather.WeatherSouthCoast;
    }
}

// Pairs each region with its picture in the same way as ListOf pairs it with its warnings; the two
// switches must agree, or a region would be painted in another one's colour.
engine::Image& WarningMenu::AreaOf(WarningLocal local) const {
    switch (local) {
        case WarningLocal::OI:
            return Wired(outerIsleMap, "outerIsleMap");
        case WarningLocal::NS:
            return Wired(northCoastMap, "northCoastMap");
        case WarningLocal::UP:
            return Wired(mountainRegionMap, "mountainRegionMap");
        default:
            return Wired(southRegionMap, "southRegionMap");
    }
}

template <class T>
T& WarningMenu::Wired(T* field, const char* name) const {
    return SceneWiring::Required(field, *this, "WarningMenu", name);
}

AppSavedData& WarningMenu::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

}  // namespace halden
