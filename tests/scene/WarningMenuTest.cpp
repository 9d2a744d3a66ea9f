// The weather warnings screen on the tree its own template builds, in the
// app's scene with recording services, on the virtual clock: the list and its order, the map's
// colours, the selection by touches on the areas' outlines, the advice
// panel and the back key, a redraw that keeps the last selection, the date
// texts and the share.
#include "map/WarningMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "engine/UiFixture.h"
#include "map/WarningDateText.h"
#include "platform/PictureFiles.h"
#include "scene/MapPictures.h"
#include "scene/SceneAssets.h"
#include "screens/VellNativeShare.h"
#include "shell/MenuManager.h"
#include "shell/PopUpSuggestion.h"
#include "support/AppSceneFixture.h"
#include "support/RunUntil.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using engine::Node;
using engine::Vector2;
using Local = API::WarningLocal;

// Points of the map artwork (its units, from the top left) inside each
// area, on the sea, and just off the small isle's coast.
constexpr Vector2 kInOuterIsle{880, 150};
constexpr Vector2 kInNorthShore{450, 260};
constexpr Vector2 kInUplands{460, 360};
constexpr Vector2 kInSouthShore{450, 450};
constexpr Vector2 kOffOuterIsle{880, 225};  // 16 units below its coast
constexpr Vector2 kSea{450, 505};           // south of the coast, still on the map
constexpr Vector2 kSeaBetween{790, 230};    // between the islands, within the map

// Fills in the five fields these tests vary and leaves the rest of the struct at its defaults.
API::WarningsStruct Warning(Local local, const std::string& type, const std::string& color,
                            DateTime start, DateTime end) {
    API::WarningsStruct warning;
    warning.warningLocal = local;
    warning.warningType = type;
    warning.warningColor = color;
    warning.startDateTime = start;
    warning.endDateTime = end;
    return warning;
}

// Fixes the month, so a test reads as day and hour: At(18, 12) is 18 December 2026, 12:00.
DateTime At(int day, int hour, int minute = 0) {
    return DateTime::Of(2026, 12, day, hour, minute);
}

// Runs the warnings screen as a user meets it. SetWarnings puts lists and periods into the saved
// data, Open shows the screen that reads them, and TapMap, TapNode and Back send input through the
// router. The checks then read the cards, the map's pictures, the raised areas and the analytics
// events. SetWarnings changes the saved data alone, so after a second call the screen has to be
// redrawn before the checks mean anything.
class WarningMenuTest : public test::AppSceneFixture {
  protected:
    engine::testing::ReferenceScreen screen;
    engine::InputRouter router{scene};

    // Pointer and key events are queued on the scene's input, so the router has to be in place
    // before a test touches the screen.
    WarningMenuTest() { router.Install(); }

    // Stores the lists as the loader leaves them: each sub-region's list in
    // start order, its period from its earliest start to its latest end.
    void SetWarnings(std::vector<API::WarningsStruct> warnings) {
        // Starts from empty lists, so a test can call this repeatedly without warnings from an
        // earlier call adding up.
        API::WeatherStruct& weather = saved->weatherStruct;
        weather = {};
        // Pointers to the saved periods, in the same order as the lists further down, so that one
        // index serves both.
        std::pair<DateTime*, DateTime*> periods[] = {{&saved->StartOI, &saved->EndOI},
                                                     {&saved->StartNS, &saved->EndNS},
                                                     {&saved->StartUP, &saved->EndUP},
                                                     {&saved->StartSS, &saved->EndSS}};
        // The two constants are the starting values for the minimum and maximum below. A
        // sub-region that gets no warning keeps them, which is the state without a period.
        for (auto& [start, end] : periods) {
            *start = AppSavedData::kPeriodStart;
            *end = AppSavedData::kPeriodEnd;
        }
        // The sort is stable, so warnings with the same start stay in the order the test gave
        // them.
        std::stable_sort(warnings.begin(), warnings.end(), [](const auto& a, const auto& b) {
            return a.startDateTime < b.startDateTime;
        });
        // Because the list is sorted by start, appending keeps each sub-region's list sorted as
        // well. Two warnings from 1:00 to 2:00 and from 5:00 to 6:00 leave a period from 1:00 to
        // 6:00.
        for (const API::WarningsStruct& warning : warnings) {
            std::vector<API::WarningsStruct>* lists[] = {
                &weather.WeatherOuterIsle, &weather.WeatherNorthCoast,
                &weather.WeatherMontainRegion, &weather.WeatherSouthCoast};
            // The enum value is the index, so both arrays must follow the order OI, NS, UP, SS.
            // Local::All has no list and must not be passed in.
            const auto index = static_cast<size_t>(warning.warningLocal);
            lists[index]->push_back(warning);
            *periods[index].first = std::min(*periods[index].first, warning.startDateTime);
            *periods[index].second = std::max(*periods[index].second, warning.endDateTime);
        }
    }

    // Opens the screen first and waits until its cover has faded.
    WarningMenu& Open() {
        // Qualified because this class's own Open hides the base version with its parameter.
        AppSceneFixture::Open(assets->linkers.warningMenu);
        return Screen();
    }
    WarningMenu& Screen() const {
        // Casting to a reference throws std::bad_cast if another menu is showing, so a test stops
        // there instead of reading the wrong screen.
        return dynamic_cast<WarningMenu&>(*manager->GetCurrentShowingMenu());
    }
    ListView& List() const { return *Screen().warningsContent; }

    // What each card built now says, without markup, top to bottom.
    std::vector<std::string> Cards() const {
        std::vector<std::string> texts;
        // Reads the cards afresh on every call, since a selection or a redraw changes which ones
        // the list holds.
        for (WeatherWarningPrefab* card : List().Rows<WeatherWarningPrefab>()) {
            texts.push_back(card->warningLevel->PlainText() + " | " +
                            card->warningDate->PlainText());
        }
        return texts;
    }
    std::vector<Local> CardRegions() const {
        std::vector<Local> regions;
        for (WeatherWarningPrefab* card : List().Rows<WeatherWarningPrefab>()) {
            // The region comes from the warning the card holds and not from its text, so this
            // works in any language.
            regions.push_back(card->warningsStruct.warningLocal);
        }
        return regions;
    }
    // The colour the area is drawn in: the fill of the picture it shows,
    // drawn untinted.
    std::string AreaColour(Local local) const {
        WarningMenu& menu = Screen();
        // In the order of the enum, as in SetWarnings, because the value is used as the index.
        const engine::Image* areas[] = {menu.outerIsleMap, menu.northCoastMap,
                                        menu.mountainRegionMap, menu.southRegionMap};
        const engine::Image& area = *areas[static_cast<size_t>(local)];
        // A tint would change the colour on screen without changing the file, so the fill read
        // below counts only if the image is drawn in white.
        EXPECT_EQ(area.GetColor(), engine::Color::White());
        // The picture is read back from disk, so pending writes have to be finished first.
        platform::PictureFiles::Flush();
        std::ifstream in(area.GetSprite()->path);
        std::ostringstream svg;
        svg << in.rdbuf();
        // Looks for the first fill in the SVG. The match begins at the letter f and the # is six
        // characters on, so seven characters from there give a colour such as #a1b2c3. Without a
        // fill the returned words make the comparison fail with a readable message.
        const size_t fill = svg.str().find("fill=\"#");
        return fill == std::string::npos ? "no fill" : svg.str().substr(fill + 6, 7);
    }
    std::string LevelColour(const char* level) const {
        // Cuts the theme's colour to six digits behind a #, the same form that AreaColour takes
        // from the file.
        return "#" + MapPictures::Hex(assets->theme.Get_WarningColor(level)).substr(0, 6);
    }
    // How far the area of a sub-region stands raised now.
    float Raise(Local local) const {
        // The buttons are named by the enum's number, and the part that moves is the child called
        // Raised. Its vertical offset is 0 at rest and 12 when selected.
        return Part("Body/AreaMenu/MapFrame/Map/RegionButton_" +
                    std::to_string(static_cast<int>(local)) + "/Raised")
            .Rect()
            .anchoredPosition.y;
    }
    engine::Animation& Clips(Local local) const {
        // Searches by sub-region, so the order of the buttons in the screen's list does not
        // matter. The throw ends the test if none matches, as there would be no clips to return.
        for (const WarningMapButtons& button : Screen().warningMapButtons) {
            if (button.local == local) {
                return *button.animationButton;
            }
        }
        throw std::logic_error("no button");
    }

    // A finger's tap on a point of the map artwork.
    void TapMap(Vector2 art) {
        // The artwork measures 1000 by 600 units, and a point is scaled to the map's current
        // rectangle. {450, 260} lands at 45 percent of the width and about 43 percent of the
        // height, whatever the screen's size.
        const engine::ScreenRect map =
            engine::RectResolver::ScreenRectOf(Part("Body/AreaMenu/MapFrame/Map"));
        TouchAt({map.x + art.x / 1000 * map.width, map.y + art.y / 600 * map.height});
    }
    // A finger's press and release through the input routing.
    void TouchAt(Vector2 at) {
        // The press and the release go into separate frames, so the router sees a finger that goes
        // down and then comes up at the same point.
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Down, at});
        scene.RunFrames(1);
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Up, at});
        scene.RunFrames(1);
    }
    void TapNode(const std::string& path) {
        // Taps the centre of the node's rectangle on the screen, so the node must be laid out and
        // not covered at that point.
        TouchAt(engine::RectResolver::ScreenRectOf(Part(path)).Center());
    }
    void Back() {
        // Escape is the key the tests use for back. As with a touch, press and release get a frame
        // each.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFrames(1);
        scene.GetInput().QueueKeyUp(engine::Key::Escape);
        scene.RunFrames(1);
    }
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        for (const platform::AnalyticsEvent& event : analytics.events) {
            // Keeps the events of this screen in the order they were sent and drops those with
            // another parameter, such as events from opening a screen.
            if (event.parameter == "Warnings") {
                labels.push_back(event.value);
            }
        }
        return labels;
    }
};

TEST_F(WarningMenuTest, WithoutWarningsTheListIsEmptyThePanelNamesThePeriodAndTheMapIsGreen) {
    SetWarnings({});
    // Set after SetWarnings, which resets the periods. No warning is stored, so the dates in the
    // panel can come from these two fields alone.
    saved->StartNS = At(18, 0);  // the feed's period holds only green entries
    saved->EndNS = At(20, 23, 59);
    WarningMenu& menu = Open();
    EXPECT_TRUE(List().Rows<WeatherWarningPrefab>().empty());
    EXPECT_TRUE(menu.noWarning->ActiveInHierarchy());
    EXPECT_EQ(menu.noWarningsDateText->PlainText(),
              Translate::This("WARNINGS_MENU_NO_WARNING", "00:00 18/12", "23:59 20/12"));
    EXPECT_EQ(menu.warningTextTitle->PlainText(), Translate::This("WARNING_MENU_SELECT_ALL"));
    // An area with an empty list is drawn in the green of the lowest level and not left without a
    // fill.
    for (const Local local : {Local::OI, Local::NS, Local::UP, Local::SS}) {
        EXPECT_EQ(AreaColour(local), LevelColour("green")) << NameOf(local);
    }
}

// The periods keep the starting values from SetWarnings, and the panel must switch to the text
// without dates instead of printing them.
TEST_F(WarningMenuTest, WithoutAnyPeriodThePanelNamesNoDates) {
    SetWarnings({});  // nothing at all came for any sub-region
    WarningMenu& menu = Open();
    EXPECT_TRUE(menu.noWarning->ActiveInHierarchy());
    EXPECT_EQ(menu.noWarningsDateText->PlainText(),
              Translate::This("WARNINGS_MENU_NO_WARNING_NO_PERIOD"));
    // The comparison above would also hold if both sides showed the bare key, so this line makes
    // sure that the key has a text.
    EXPECT_NE(menu.noWarningsDateText->PlainText(), "WARNINGS_MENU_NO_WARNING_NO_PERIOD");
}

// The cases put the most severe colour first, last and alone, so taking the first or the last
// entry would fail. An unknown colour must not outrank green.
TEST_F(WarningMenuTest, EachAreaTakesTheMostSevereLevelOfItsList) {
    struct Case {
        const char* name;
        std::vector<const char*> colours;  // in start order
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"yellow then orange", {"yellow", "orange"}, "orange"},
        {"orange then yellow", {"orange", "yellow"}, "orange"},
        {"red before lesser ones", {"red", "yellow", "orange"}, "red"},
        {"red last", {"yellow", "red"}, "red"},
        {"only yellow", {"yellow"}, "yellow"},
        {"a colour no level has", {"purple", "green"}, "green"},
        {"nothing", {}, "green"},
    };
    // The screen is opened once, and each case then replaces the data and redraws.
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<API::WarningsStruct> warnings;
        int hour = 0;
        for (const char* colour : c.colours) {
            // Each warning starts an hour after the one before, so the sort in SetWarnings keeps
            // the colours in the order of the table.
            warnings.push_back(Warning(Local::UP, "rain", colour, At(18, hour), At(18, hour + 1)));
            ++hour;
        }
        SetWarnings(warnings);
        // The saved data has changed, but the pictures follow only when the menu is drawn again.
        Screen().DrawMenu();
        EXPECT_EQ(AreaColour(Local::UP), LevelColour(c.expected));
        // The north shore has no warnings in these cases, so it has to stay green however severe
        // the uplands are.
        EXPECT_EQ(AreaColour(Local::NS), LevelColour("green"));
    }
}

// Three warnings start at 12:00 and are given in the order SS, NS, OI, yet they must come out as
// OI, NS, SS. The one at 6:00 goes before them and the one at 15:00 after them.
TEST_F(WarningMenuTest, CardsRunByStartAndEqualStartsKeepTheSubRegionOrder) {
    SetWarnings({
        Warning(Local::SS, "wind", "yellow", At(18, 12), At(18, 20)),
        Warning(Local::NS, "rain", "orange", At(18, 12), At(19, 6)),
        Warning(Local::OI, "fog", "yellow", At(18, 15), At(18, 18)),
        Warning(Local::UP, "snowice", "red", At(18, 6), At(18, 9)),
        Warning(Local::OI, "wind", "orange", At(18, 12), At(18, 23)),
    });
    Open();
    EXPECT_EQ(CardRegions(),
              (std::vector<Local>{Local::UP, Local::OI, Local::NS, Local::SS, Local::OI}));
    const std::vector<std::string> cards = Cards();
    // Fatal, because the next check reads the first card.
    ASSERT_EQ(cards.size(), 5U);
    // The level in words, the sub-region, the kind and the period.
    EXPECT_EQ(cards[0], Translate::This("WARNING_MENU_LEVEL_RED") + " | " +
                            Translate::This("WARNING_MENU_SELECT_UP") + "\n" +
                            Translate::This("WARNING_MENU_SNOWICE") + "\n" +
                            Translate::This("WARNINGS_MENU_DATE", "06:00 18/12", "09:00 18/12"));
    EXPECT_FALSE(Screen().noWarning->ActiveInHierarchy());
    EXPECT_EQ(Screen().weatherWarningPrefabs.size(), 5U);
}

TEST_F(WarningMenuTest, DateTextsHaveTwoDigitsAndMidnightIsZeroHours) {
    struct Case {
        DateTime moment;
        const char* text;
    };
    // Covers single-digit days, months and hours, midnight as 00:00, and seconds that are dropped
    // rather than rounded: 23:59:59 stays 23:59.
    for (const Case& c : {Case{DateTime::Of(2026, 11, 3, 7, 5), "07:05 03/11"},
                          Case{DateTime::Of(2026, 1, 1, 0, 0), "00:00 01/01"},
                          Case{DateTime::Of(2026, 12, 31, 23, 59, 59), "23:59 31/12"},
                          Case{DateTime::Of(2027, 10, 10, 12, 30), "12:30 10/10"}}) {
        EXPECT_EQ(WarningDateText::Of(c.moment), c.text);
    }
}

TEST_F(WarningMenuTest, NorthShoreTwiceNarrowsTheListThenShowsAllAgain) {
    SetWarnings({Warning(Local::NS, "rain", "yellow", At(18, 1), At(18, 2)),
                 Warning(Local::SS, "fog", "yellow", At(18, 3), At(18, 4)),
                 Warning(Local::NS, "wind", "red", At(18, 5), At(18, 6))});
    WarningMenu& menu = Open();
    TapMap(kInNorthShore);
    EXPECT_EQ(menu.newWarningLocal, Local::NS);
    EXPECT_EQ(CardRegions(), (std::vector<Local>{Local::NS, Local::NS}));
    for (WeatherWarningPrefab* card : List().Rows<WeatherWarningPrefab>()) {
        // A card answers yes for its own sub-region and for All, and this answer decides whether
        // it belongs in the narrowed list.
        EXPECT_TRUE(card->CheckObject(Local::NS));
        EXPECT_FALSE(card->CheckObject(Local::SS));
        EXPECT_TRUE(card->CheckObject(Local::All));
    }
    EXPECT_EQ(menu.warningTextTitle->PlainText(), Translate::This("WARNING_MENU_SELECT_NS"));
    // Checked right after the tap, while the clip still runs. Half a second later it has ended,
    // and the area's final height can be compared.
    EXPECT_TRUE(Clips(Local::NS).IsPlaying("SelectRegion"));
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(Raise(Local::NS), 12);
    TapMap(kInNorthShore);
    EXPECT_EQ(menu.newWarningLocal, Local::All);
    // The full list is back in order of start, with the south shore between the two north shore
    // cards.
    EXPECT_EQ(CardRegions(), (std::vector<Local>{Local::NS, Local::SS, Local::NS}));
    EXPECT_TRUE(Clips(Local::NS).IsPlaying("NotSelectRegion"));
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(Raise(Local::NS), 0);
    // Going back to all is logged as a selection too, so two taps leave two events.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_NS", "B_All"}));
}

// Choosing another area must lower the first and raise the second with one tap, without passing
// through the full list: the log holds B_NS and B_SS but no B_All.
TEST_F(WarningMenuTest, NorthShoreThenSouthShoreMovesTheSelection) {
    SetWarnings({Warning(Local::NS, "rain", "yellow", At(18, 1), At(18, 2)),
                 Warning(Local::SS, "fog", "orange", At(18, 3), At(18, 4))});
    WarningMenu& menu = Open();
    TapMap(kInNorthShore);
    scene.RunFor(0.5);
    TapMap(kInSouthShore);
    EXPECT_TRUE(Clips(Local::NS).IsPlaying("NotSelectRegion"));
    EXPECT_TRUE(Clips(Local::SS).IsPlaying("SelectRegion"));
    // An area that is neither left nor chosen must not move.
    EXPECT_FALSE(Clips(Local::UP).IsPlaying());
    EXPECT_EQ(menu.oldWarningLocal, Local::SS);
    EXPECT_EQ(CardRegions(), (std::vector<Local>{Local::SS}));
    scene.RunFor(0.5);
    EXPECT_FLOAT_EQ(Raise(Local::NS), 0);
    EXPECT_FLOAT_EQ(Raise(Local::SS), 12);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_NS", "B_SS"}));
}

TEST_F(WarningMenuTest, ATouchSelectsTheAreaWhoseOutlineHoldsItAndTheSeaNothing) {
    SetWarnings({Warning(Local::OI, "wind", "yellow", At(18, 1), At(18, 2))});
    WarningMenu& menu = Open();
    struct Case {
        const char* name;
        Vector2 art;
        Local selected;
    };
    for (const Case& c :
         {Case{"outer isle", kInOuterIsle, Local::OI},
          Case{"beside the small isle", kOffOuterIsle, Local::OI},
          Case{"north shore", kInNorthShore, Local::NS}, Case{"uplands", kInUplands, Local::UP},
          Case{"south shore", kInSouthShore, Local::SS}}) {
        SCOPED_TRACE(c.name);
        TapMap(c.art);
        EXPECT_EQ(menu.newWarningLocal, c.selected);
        // The second tap clears the selection, so the next case starts from the full list.
        TapMap(c.art);  // back to all
        EXPECT_EQ(menu.newWarningLocal, Local::All);
    }
    // Drops the events of the loop above, so the last check counts what happens from here on.
    analytics.events.clear();
    TapMap(kInUplands);
    // The uplands are selected first, so a tap on the sea that cleared or moved the selection
    // would show. It must not log an event either.
    for (const Vector2 sea : {kSea, kSeaBetween}) {
        TapMap(sea);
        EXPECT_EQ(menu.newWarningLocal, Local::UP) << "a tap on the sea changes nothing";
    }
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_UP"}));
}

TEST_F(WarningMenuTest, ASubRegionWithoutWarningsShowsThePanelWithItsOwnPeriod) {
    SetWarnings({Warning(Local::NS, "rain", "yellow", At(18, 1), At(18, 2))});
    // Set after SetWarnings, which would otherwise overwrite them. The south shore has a period
    // but no warning.
    saved->StartSS = At(18, 0);
    saved->EndSS = At(19, 0);
    WarningMenu& menu = Open();
    // With everything selected the north shore's warning fills the list; the panel appears once
    // the selection leaves nothing to show.
    EXPECT_FALSE(menu.noWarning->ActiveInHierarchy());
    TapMap(kInSouthShore);
    EXPECT_TRUE(List().Rows<WeatherWarningPrefab>().empty());
    EXPECT_TRUE(menu.noWarning->ActiveInHierarchy());
    EXPECT_EQ(menu.noWarningsDateText->PlainText(),
              Translate::This("WARNINGS_MENU_NO_WARNING", "00:00 18/12", "00:00 19/12"));
}

// A redraw sets newWarningLocal back to All but leaves oldWarningLocal and the raised button
// alone. The next tap on that same area therefore counts as the second one: it lowers the button
// and logs B_All.
TEST_F(WarningMenuTest, ARedrawShowsAllButKeepsTheLastSelection) {
    SetWarnings({Warning(Local::NS, "rain", "yellow", At(18, 1), At(18, 2)),
                 Warning(Local::SS, "fog", "orange", At(18, 3), At(18, 4))});
    WarningMenu& menu = Open();
    TapMap(kInNorthShore);
    scene.RunFor(0.5);
    // The new data changes the north shore's level and adds a sub-region, so the checks can tell a
    // real redraw from the old contents.
    SetWarnings({Warning(Local::NS, "rain", "red", At(18, 1), At(18, 2)),
                 Warning(Local::SS, "fog", "orange", At(18, 3), At(18, 4)),
                 Warning(Local::UP, "wind", "yellow", At(18, 5), At(18, 6))});
    menu.FixBackgroundToReload();  // the header's reload
    EXPECT_EQ(menu.newWarningLocal, Local::All);
    EXPECT_EQ(menu.oldWarningLocal, Local::NS);
    EXPECT_EQ(CardRegions(), (std::vector<Local>{Local::NS, Local::SS, Local::UP}));
    EXPECT_EQ(AreaColour(Local::NS), LevelColour("red"));
    EXPECT_FLOAT_EQ(Raise(Local::NS), 12) << "the button keeps its state";
    // Gives the cover time to fade, so that it does not take the tap that follows.
    scene.RunFor(1.5);
    TapMap(kInNorthShore);  // the press after the redraw returns to all
    EXPECT_EQ(menu.newWarningLocal, Local::All);
    EXPECT_TRUE(Clips(Local::NS).IsPlaying("NotSelectRegion"));
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_NS", "B_All"}));
    TapMap(kInUplands);
    // StartMenu has to treat the selection as the reload does: the list shows everything while the
    // uplands remain the last choice.
    menu.StartMenu();  // the same redraw, without the cover
    EXPECT_EQ(menu.newWarningLocal, Local::All);
    EXPECT_EQ(menu.oldWarningLocal, Local::UP);
    EXPECT_EQ(CardRegions().size(), 3U);
}

// The back key is tried twice: with no panel open it must leave the screen in place, and with the
// advice open it must close the panel and nothing else.
TEST_F(WarningMenuTest, ACardOpensTheAdviceAndTheBackKeyClosesIt) {
    SetWarnings({Warning(Local::UP, "snowice", "orange", At(18, 1), At(18, 2))});
    WarningMenu& menu = Open();
    Back();  // nothing open: nothing happens
    scene.RunFor(0.5);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &menu);
    EXPECT_FALSE(menu.IsPopUpOpen());

    TapNode("Body/AreaMenu/WarningList/Content/WarningCard");
    scene.RunFor(0.5);
    EXPECT_TRUE(menu.IsPopUpOpen());
    // The event is named after the warning's type, not its sub-region or level.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_snowice"}));
    EXPECT_EQ(menu.popUpSuggestion->icon->GetColor(), assets->theme.Get_WarningColor("orange"));
    // Compares the sprites themselves rather than their addresses.
    EXPECT_EQ(*menu.popUpSuggestion->icon->GetSprite(), assets->theme.Get_WarningImage("snowice"));
    EXPECT_NE(menu.popUpSuggestion->textWarning->PlainText().find(
                  Translate::This("WARNING_MENU_SNOWICE")),
              std::string::npos);

    Back();
    scene.RunFor(0.5);
    EXPECT_FALSE(menu.IsPopUpOpen());
    EXPECT_EQ(menu.popUpSuggestionCanvasGroup->Alpha(), 0);
    EXPECT_EQ(manager->GetCurrentShowingMenu(), &menu) << "the screen stays";
}

TEST_F(WarningMenuTest, AReloadWithTheAdviceOpenClosesIt) {
    SetWarnings({Warning(Local::UP, "fog", "yellow", At(18, 1), At(18, 2))});
    WarningMenu& menu = Open();
    // Opens the panel through the screen's method, without a card being touched.
    menu.Press_Warning("fog", "yellow");
    scene.RunFor(0.5);
    // Fatal, because with the panel never opened the last check would pass without showing
    // anything.
    ASSERT_TRUE(menu.IsPopUpOpen());
    menu.FixBackgroundToReload();
    scene.RunFor(0.5);
    EXPECT_FALSE(menu.IsPopUpOpen());
}

TEST_F(WarningMenuTest, TheShareButtonHandsAPictureOfTheScreenToTheShareSheet) {
    SetWarnings({Warning(Local::NS, "rain", "yellow", At(18, 1), At(18, 2))});
    Open();
    TapNode("Body/AreaMenu/ShareButton");
    // The picture is not ready in the frame of the tap, so frames run until the share sheet has
    // received something.
    test::RunUntil(scene, [this] { return !shareSheet.shares.empty(); });
    ASSERT_EQ(shareSheet.shares.size(), 1U);
    EXPECT_EQ(shareSheet.shares[0].file.filename(), VellNativeShare::kFileName);
    // A PNG file starts with one byte outside ASCII followed by the letters PNG, so characters 1
    // to 3 show that a real picture was handed over.
    EXPECT_EQ(shareSheet.shares[0].bytes.substr(1, 3), "PNG");
}

}  // namespace
}  // namespace halden
