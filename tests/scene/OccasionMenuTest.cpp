// The occurrences screen on the tree its own template builds, with the map
// its template makes: cards, markers and filter rows, the kind selection and
// the search, the detail card from a card or a marker, the back key, the
// map type and a reload.
#include "scene/OccasionMenuTemplate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/AppSavedData.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "map/DestinationFinder.h"
#include "map/EventPrefab.h"
#include "map/EventTexts.h"
#include "map/FilterPrefab.h"
#include "map/Map.h"
#include "map/SelectDestinationMenu.h"
#include "platform/CurlHttp.h"
#include "platform/MapMarker.h"
#include "platform/MapMarkerManager.h"
#include "platform/MapView.h"
#include "platform/Services.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "shell/Header.h"
#include "shell/ThemeFile.h"
#include "support/MainScreenFixture.h"
#include "support/PointProbe.h"
#include "text/EnumNames.h"
#include "text/Translate.h"
#include "widgets/ListView.h"

namespace halden {
namespace {

using engine::Node;

// Builds one occurrence. The end is fixed in the year 9999, so none of them is over when a test
// runs, whatever the day.
API::MapEvents Occurrence(const char* type, const char* name, const char* local, const char* parish,
                          engine::Vector2 at, DateTime start) {
    API::MapEvents event;
    event.eventType = type;
    event.eventName = name;
    event.eventLocal = local;
    event.eventParish = parish;
    event.eventCoordinateVector2 = at;
    event.eventStartingDateTime = start;
    event.eventEndingDateTime = DateTime::Of(9999, 1, 1, 1, 1, 1);
    event.eventState = "Em curso";
    return event;
}

// The order matters: a position here is the index the tests use for cards, markers and selection.
// The entries differ on purpose: 1 has capitals in its place, 2 has only a parish to show, 3 is of
// a kind the theme does not know.
std::vector<API::MapEvents> Sample() {
    return {
        Occurrence("Incêndios", "Incêndio rural", "Sítio da Lombada", "Serra Verde",
                   {-16.95f, 32.76f}, DateTime::Of(2026, 12, 1, 9, 0)),
        Occurrence("Acidente", "Despiste", "Via Rápida, SÃO JOÃO", "Santa Luzia", {-16.90f, 32.66f},
                   DateTime::Of(2026, 12, 1, 9, 15)),
        Occurrence("Inundações", "Cheia na Ribeira", "", "Ribeira Seca", {-16.81f, 32.73f},
                   DateTime::Of(2026, 12, 2, 14, 30)),
        Occurrence("QuedadeGranizo", "Granizo", "Câmara Velha", "", {-16.94f, 32.70f},
                   DateTime::Of(2026, 12, 3)),
    };
}

class OccasionMenuTest : public test::MainScreenFixture {
  protected:
    // The map's web services answer through it; no tile address is set, so
    // the map draws the region's outline and asks for nothing.
    platform::CurlHttp http;
    // Declared after `http`, whose address it hands out, so it is also destroyed first and the
    // services stop pointing at the client before that goes.
    platform::ServicesScope withHttp{WithHttp()};
    MenuLinker& screenLink = occasionLink;

    OccasionMenuTest() {
        ThemeFile::ReadAtStart(theme, skin);
        theme.languages.clear();  // the fixture gives the four of its own
        screenLink.Constructor(
            AppTemplate<OccasionMenu>("OccasionMenu", &OccasionMenuTemplate::Make));
    }

    // The map cancels its pending lookups on `http`, which goes before the
    // scene.
    ~OccasionMenuTest() override {
        // A destructor's body runs before the members are destroyed, so `http` is still there for
        // the map to use. The frame lets the removal take place. The pointer is null when a test
        // has already removed the map itself.
        if (Map* map = Map::Instance.Get()) {
            scene.Destroy(map->GetNode());
            scene.RunFrames(1);
        }
    }

    // Copies the services the base fixture has set up and replaces only the web client, so the
    // others stay in force under the new scope.
    platform::ServiceSet WithHttp() {
        platform::ServiceSet set = platform::Services::Current();
        set.http = &http;
        return set;
    }

    // The occurrences are put in place before the first frames run, because the screen fills
    // itself from them during those frames. The events reported by opening are thrown away, so a
    // test sees only those it causes.
    void Start(std::vector<API::MapEvents> events = Sample()) {
        StartWith(screenLink);
        saved->mapEvents = std::move(events);
        scene.RunFor(0.5);  // the screen starts, fills and settles behind the cover
        TakeEvents();
    }

    OccasionMenu& Screen() const { return Current<OccasionMenu>(); }
    Map& TheMap() const { return *Map::Instance; }
    // Positions in the saved occurrences, not rows on the screen: with 0 and 2 filtered out, the
    // list gives {1, 3}.
    std::vector<size_t> Shown() const { return Screen().eventsContent->ShownItems(); }
    // A filtered marker is kept and scaled to 0, and a shown one has scale 1. The result therefore
    // has one entry per occurrence, in their order, whatever is hidden.
    std::vector<float> MarkerScales() const {
        std::vector<float> scales;
        for (const platform::MapMarker* marker : Screen().Markers()) {
            scales.push_back(marker->GetScale());
        }
        return scales;
    }
    // Rows are found by node name, "FilterRow_" and the kind. A missing one throws, which fails
    // the test with the name instead of going on with a bad reference.
    FilterPrefab& Row(const std::string& name) const {
        for (FilterPrefab* row : Screen().filterPrefabs) {
            if (row->GetNode().Name() == name) {
                return *row;
            }
        }
        throw std::runtime_error("no filter row " + name);
    }
    // Looks for the occurrence's index, not the card's place in the list, so it does not depend on
    // the order of the cards. The tests open the list before the first call.
    EventPrefab& Card(int index) const {
        for (EventPrefab* card : Screen().eventPrefabs) {
            if (card->eventIndex == index) {
                return *card;
            }
        }
        throw std::runtime_error("no card " + std::to_string(index));
    }
    // Clicks the button directly, without a pointer, so it works whatever lies over the part.
    // Whether a touch would really arrive is checked separately with PointProbe.
    static void Press(const engine::Component& part) {
        part.GetNode().GetComponent<engine::Button>()->Click();
    }
    // The press is a toggle, so this opens the list only when it is closed. The 0.3 seconds let
    // the fade finish; at 0.1 it would still be under way.
    void OpenList() {
        Screen().Press_SetList();
        scene.RunFor(0.3);
    }
    // Laid out as the next frame would draw it.
    engine::ScreenRect ScreenRectOf(const Node& node) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        return engine::RectResolver::ScreenRectOf(node);
    }
};

TEST_F(OccasionMenuTest, BuildsAMarkerAndACardPerOccurrenceAndARowPerKind) {
    Start();
    OccasionMenu& screen = Screen();
    ASSERT_EQ(screen.Markers().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const platform::MapMarker& marker = *screen.Markers()[static_cast<size_t>(i)];
        // The marker's number is the index that comes back when it is tapped, so it has to match
        // the occurrence's position.
        EXPECT_EQ(marker.Geo_Num, i);
        EXPECT_EQ(marker.GetScale(), 1);
        EXPECT_EQ(marker.GetPosition(), Sample()[static_cast<size_t>(i)].eventCoordinateVector2);
    }
    EXPECT_EQ(screen.Markers()[0]->Texture()->name, theme.Get_EventTexture("Incêndios").name);
    EXPECT_EQ(screen.Markers()[3]->Texture()->name, theme.eventTypeImages[0].texture.name)
        << "a kind the theme does not know takes its first entry";
    EXPECT_EQ(TheMap().markers->Count(), 4);

    std::vector<std::string> rows;
    for (const FilterPrefab* row : screen.filterPrefabs) {
        rows.push_back(row->GetNode().Name());
    }
    // The row for no kind comes first, then the theme's other kinds in the theme's order. With one
    // such entry in the theme there are as many rows as entries.
    std::vector<std::string> expected = {"FilterRow_none"};
    for (const EventTypeImages& entry : theme.eventTypeImages) {
        if (entry.eventType != API::EventType::none) {
            expected.push_back("FilterRow_" + std::string(NameOf(entry.eventType)));
        }
    }
    EXPECT_EQ(rows, expected);
    // This row has no selection box and is labelled as the user's own position: it explains a
    // marker and is no kind to choose.
    EXPECT_FALSE(Row("FilterRow_none").selectFilterBox->ActiveSelf());
    EXPECT_EQ(Row("FilterRow_none").nameFilter->GetText(),
              Translate::This("OCCASION_MENU_YOUAREHERE"));
    EXPECT_EQ(Row("FilterRow_Incêndios").nameFilter->GetText(),
              Translate::This("OCCASION_MENU_INCÊNDIOS"));
    // Without this, a missing translation could pass the check above, since both sides would then
    // be the same bare key.
    EXPECT_NE(Row("FilterRow_Incêndios").nameFilter->GetText(), "OCCASION_MENU_INCÊNDIOS");
    // The rows take two colours in turn, starting with the even one at the first row.
    EXPECT_EQ(Row("FilterRow_none").background->GetColor(), theme.evenLine);
    EXPECT_EQ(Row("FilterRow_EncerramentoCondicionamentodeTrânsito").background->GetColor(),
              theme.oddLine);

    EXPECT_EQ(Shown(), (std::vector<size_t>{0, 1, 2, 3}));
    // Despite its name, this object is on while there are cards to show and off when there are
    // none; the note is the one for an empty list. Only their own switches are read here, because
    // the closed panel around them is off.
    EXPECT_TRUE(screen.noEventsObject->ActiveSelf());
    EXPECT_FALSE(screen.noEventsNote->ActiveSelf());
    OpenList();
    EXPECT_TRUE(screen.noEventsObject->ActiveInHierarchy());
    EXPECT_EQ(screen.eventsListCanvasGroup->Alpha(), 1);
    ASSERT_EQ(screen.eventPrefabs.size(), 4u);
    EXPECT_EQ(screen.eventPrefabs[0]->GetNode().Name(), "EventCard");
}

TEST_F(OccasionMenuTest, CardsShowAParishAloneAndATimeOnlyWithItsMinutes) {
    Start();
    OpenList();
    // With a parish alone there is no comma before it; with both, the place comes first, as in the
    // card checked next.
    EXPECT_EQ(Card(2).eventLocal->GetText(), "Ribeira Seca");
    EXPECT_TRUE(Card(2).eventLocal->GetNode().ActiveSelf());
    EXPECT_EQ(Card(0).eventLocal->GetText(), "Sítio da Lombada, Serra Verde");
    const std::string noOpening = Translate::This("OCCASION_MENU_NOOPENINGDATE");
    // This occurrence starts at 09:00 and shows the date alone, while the next one, at 09:15,
    // shows its time. Minutes of zero count as no time given, even when the hour is set.
    EXPECT_EQ(Card(0).eventDuration->GetText(),
              Translate::This("OCCASION_MENU_CLOSINGDATE", "01/12/2026") + "\n" + noOpening);
    EXPECT_EQ(Card(1).eventDuration->GetText(),
              Translate::This("OCCASION_MENU_CLOSINGDATE", "09:15 01/12/2026") + "\n" + noOpening);
    EXPECT_EQ(Card(0).icon->GetSprite()->name, theme.Get_EventImage("Incêndios").name);
}

TEST_F(OccasionMenuTest, TwoSelectedKindsShowOnlyTheirsUntilBothAreDeselected) {
    Start();
    Screen().Press_OpenCloseFilter();
    scene.RunFor(0.3);
    Press(Row("FilterRow_Incêndios"));
    Press(Row("FilterRow_Acidente"));
    scene.RunFor(0.3);
    // The selected kinds add up: Incêndios lets through 0 and Acidente 1, so both are shown. The
    // markers follow the same choice as the cards.
    EXPECT_EQ(Shown(), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(MarkerScales(), (std::vector<float>{1, 1, 0, 0}));
    // The highlight over a row has alpha 1 when its kind is selected and 0 otherwise.
    EXPECT_EQ(Row("FilterRow_Incêndios").canvasFilter->Alpha(), 1);
    EXPECT_EQ(Row("FilterRow_Inundações").canvasFilter->Alpha(), 0);
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Occasion", "F_Incêndios"},
                                                     {"APP_Menu", "Occasion", "F_Acidente"}}));

    Press(Row("FilterRow_Incêndios"));
    EXPECT_EQ(Shown(), (std::vector<size_t>{1}));
    Press(Row("FilterRow_Acidente"));
    scene.RunFor(0.3);
    // An empty selection means no filter, so taking away the last kind brings back everything
    // instead of leaving an empty list.
    EXPECT_EQ(Shown(), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(MarkerScales(), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(Row("FilterRow_Incêndios").canvasFilter->Alpha(), 0);
    EXPECT_TRUE(session->eventTypesFilter.empty());
}

TEST_F(OccasionMenuTest, AFilterChangeTouchesOnlyTheMarkersWhoseScaleChanges) {
    Start();
    // A marker's revision changes when the marker does, so comparing two of these lists tells
    // which markers were touched in between.
    const auto revisions = [this] {
        std::vector<unsigned long long> seen;
        for (const platform::MapMarker* marker : Screen().Markers()) {
            seen.push_back(marker->Revision());
        }
        return seen;
    };
    const std::vector<unsigned long long> before = revisions();
    Screen().Press_OpenCloseFilter();
    scene.RunFor(0.3);
    Press(Row("FilterRow_Acidente"));
    EXPECT_EQ(MarkerScales(), (std::vector<float>{0, 1, 0, 0}));
    const std::vector<unsigned long long> narrowed = revisions();
    // These three went from scale 1 to 0. Marker 1 keeps its scale, so its revision has to stay as
    // it was.
    for (size_t i : {0u, 2u, 3u}) {
        EXPECT_NE(narrowed[i], before[i]) << i;
    }
    EXPECT_EQ(narrowed[1], before[1]) << "shown before and after";
    // The word is in the name of occurrence 1, the only one the kind filter left. The search and
    // the filter both apply, the result is the same, and no marker may be touched.
    Screen().eventSearchInput->SetText("despiste");
    EXPECT_EQ(revisions(), narrowed) << "the same markers pass";
}

TEST_F(OccasionMenuTest, EachKeystrokeNarrowsCardsAndMarkersInAnyLetterCase) {
    Start();
    engine::InputField& search = *Screen().eventSearchInput;
    EXPECT_EQ(search.GetNode().Name(), "EventSearch");
    // The field is given the focus first, as typing goes to an active field.
    search.ActivateInputField();
    const struct {
        // The text builds up: "S" is found in "Sítio" and in "SÃO", then "SÃ" and "SÃO" only in
        // occurrence 1. No frame runs between the keys, so each result has to be ready as soon as
        // the key is typed.
        const char* typed;
        std::vector<size_t> shown;
    } steps[] = {
        {"S", {0, 1}},  // the parish ("Ribeira Seca") is not searched
        {"Ã", {1}},
        {"O", {1}},
    };
    std::string sofar;
    for (const auto& step : steps) {
        search.Type(step.typed);
        sofar += step.typed;
        EXPECT_EQ(Shown(), step.shown) << sofar;
    }
    EXPECT_EQ(MarkerScales(), (std::vector<float>{0, 1, 0, 0}));
    // Replaces the whole text and filters at once, as typing does. Lower case finds "Câmara" here,
    // and capitals find "Cheia" below.
    search.SetText("câmara");
    EXPECT_EQ(Shown(), (std::vector<size_t>{3}));
    search.SetText("CHEIA");
    EXPECT_EQ(Shown(), (std::vector<size_t>{2})) << "no local: the name is searched";
    search.SetText("nothing like it");
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(Screen().noEventsObject->ActiveSelf());
    search.SetText("");
    EXPECT_EQ(Shown(), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_TRUE(Screen().noEventsObject->ActiveSelf());
}

TEST_F(OccasionMenuTest, AMarkerTapClosesTheListZoomsInAndOpensTheDetail) {
    Start();
    OpenList();
    TheMap().GeoPoint_clicked(2);  // what the component calls for a tapped marker
    scene.RunFor(0.3);
    OccasionMenu& screen = Screen();
    EXPECT_EQ(screen.eventsListCanvasGroup->Alpha(), 0);
    EXPECT_EQ(TheMap().map->GetZoom(), 15);
    const engine::Vector2 centre = TheMap().GetMapLocationCoordenates();
    // The map is centred 0.006 degrees south of the marker, at 32.724 for 32.73, so the marker
    // sits above the middle. The latitude is compared with a tolerance because the subtraction
    // rounds.
    EXPECT_FLOAT_EQ(centre.x, -16.81f);
    EXPECT_NEAR(centre.y, 32.73f - 0.006f, 1e-5);
    EXPECT_EQ(screen.eventSelectCanvasGroup->Alpha(), 1);
    EXPECT_EQ(screen.eventPrefabSelect->GetNode().Name(), "DetailCard");
    EXPECT_EQ(screen.eventPrefabSelect->eventTitle->GetText(), EventTexts::Detail(Sample()[2]));
    EXPECT_TRUE(TakeEvents().empty()) << "a marker tap reports nothing";
}

TEST_F(OccasionMenuTest, ACardPressReportsItsKindAndMarksItSelected) {
    Start();
    OpenList();
    Press(Card(1));
    scene.RunFor(0.3);
    // Taking the events also clears them, so the check after the second press sees only what that
    // press reported.
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Occasion", "B_Acidente"}}));
    EXPECT_EQ(Screen().SelectedIndex(), 1);
    EXPECT_EQ(Screen().eventSelectCanvasGroup->Alpha(), 1);
    EXPECT_EQ(Screen().eventsListCanvasGroup->Alpha(), 0);
    // The card is coloured as selected even though its list has just closed, and the others keep
    // the main colour.
    EXPECT_EQ(Card(1).background->GetColor(), theme.selectColor);
    EXPECT_EQ(Card(0).background->GetColor(), theme.mainColor);
    Press(*Screen().eventPrefabSelect);
    EXPECT_EQ(TakeEvents(),
              (std::vector<platform::AnalyticsEvent>{{"APP_Menu", "Occasion", "B_Acidente"}}))
        << "the detail card only reports";
    EXPECT_EQ(Screen().SelectedIndex(), 1);
}

TEST_F(OccasionMenuTest, BackClosesTheFirstOpenPanelOnly) {
    Start();
    OccasionMenu& screen = Screen();
    // Selecting first and then opening the filters leaves two panels open at once, which the order
    // of closing needs.
    screen.Select_Event(0);
    screen.Press_OpenCloseFilter();
    scene.RunFor(0.3);
    const auto back = [&] {
        // The key is only queued here; the frames that follow handle it and let the panel fade
        // out.
        scene.GetInput().QueueKeyDown(engine::Key::Escape);
        scene.RunFor(0.3);
    };
    back();
    EXPECT_FALSE(screen.eventsFilterCanvasGroup->Interactable());
    EXPECT_EQ(screen.eventSelectCanvasGroup->Alpha(), 1) << "the detail card stays";
    back();
    EXPECT_EQ(screen.eventSelectCanvasGroup->Alpha(), 0);
    OpenList();
    back();
    EXPECT_EQ(screen.eventsListCanvasGroup->Alpha(), 0);
    // With no panel left open, the fourth press changes nothing and the same screen stays. It is
    // still reported, which makes four events.
    back();
    EXPECT_EQ(&Screen(), &screen);
    EXPECT_EQ(TakeEvents(),
              std::vector<platform::AnalyticsEvent>(4, {"APP_UI", "Header", "B_Back"}));
}

TEST_F(OccasionMenuTest, TheMapTypeIsStoredAndSurvivesARestart) {
    Start();
    EXPECT_EQ(TheMap().map->GetMapType(), "google.terrain");
    EXPECT_EQ(Screen().iconMap->GetSprite()->name, theme.iconStreet.name);
    Screen().Press_MapType();
    EXPECT_EQ(TheMap().map->GetMapType(), "google.satellite");
    EXPECT_EQ(Screen().iconMap->GetSprite()->name, theme.iconSatellite.name);

    // A new run reads the data file the press saved, once the old run's
    // writes are done.
    saved->Flush();
    // Another instance of the saved data stands for the next run: it has only the file to learn
    // the map type from.
    auto& restarted = scene.Root().CreateChild("Restarted").AddComponent<AppSavedData>();
    EXPECT_TRUE(restarted.mapUseSatellite);
    // The value in memory is turned back first, so that the true found afterwards can come only
    // from the file.
    saved->mapUseSatellite = false;
    saved->LoadData();
    // The screen is closed and opened anew because it has to apply the stored map type as it
    // starts, not only when the button is pressed.
    manager->ResetStack();
    scene.RunFrames(1);
    manager->OpenMenu(screenLink);
    scene.RunFor(0.5);
    EXPECT_EQ(TheMap().map->GetMapType(), "google.satellite");
    EXPECT_EQ(Screen().iconMap->GetSprite()->name, theme.iconSatellite.name);
}

TEST_F(OccasionMenuTest, TheOpenListCoversTheMapWhichComesBackAsItFades) {
    Start();
    engine::Node& map = TheMap().GetNode();
    Screen().Press_SetList();
    scene.RunFor(0.1);
    // The map is switched off only at the end of the list's fade: still on after 0.1 seconds, off
    // after 0.4.
    EXPECT_TRUE(map.ActiveInHierarchy()) << "still showing through the fading list";
    scene.RunFor(0.3);
    EXPECT_FALSE(map.ActiveInHierarchy());
    Screen().Press_SetList();
    // The other way round one frame is enough: the map has to be back as soon as the list begins
    // to let it through.
    scene.RunFrames(1);
    EXPECT_TRUE(map.ActiveInHierarchy());
    // Covers the map once more, for the second way back: a card press, which closes the list and
    // zooms in on the occurrence.
    Screen().Press_SetList();
    scene.RunFor(0.4);
    Screen().Press_Event(1);  // as a card of the open list does
    scene.RunFrames(1);
    EXPECT_TRUE(map.ActiveInHierarchy());
    EXPECT_EQ(TheMap().map->GetZoom(), 15);
}

// Enough cards to scroll, so a gap between two can be brought over the
// find-place button that lies under the list.
TEST_F(OccasionMenuTest, TheFindPlaceButtonDoesNotShowThroughTheGapsBetweenTheCards) {
    std::vector<API::MapEvents> many;
    // Three copies of the four occurrences make twelve cards.
    for (int copy = 0; copy < 3; ++copy) {
        for (const API::MapEvents& event : Sample()) {
            many.push_back(event);
        }
    }
    Start(many);
    OpenList();
    Node& button = *Screen().areaMenu->Find("FindPlaceButton");
    // The face is the drawn part of the button; the node itself is larger and takes the touches.
    const engine::ScreenRect face = ScreenRectOf(*button.Find("Face"));
    std::vector<engine::ScreenRect> cards;
    for (const EventPrefab* card : Screen().eventsContent->Rows<EventPrefab>()) {
        cards.push_back(ScreenRectOf(card->GetNode()));
    }
    // Sorted from top to bottom, so the first two are neighbours and the space between them is a
    // real gap.
    std::sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    ASSERT_GE(cards.size(), 2u);
    // Screen y grows downwards, so this is the first card's lower edge, where the gap begins.
    const float gap = cards[0].y + cards[0].height;
    ASSERT_LT(gap, cards[1].y);
    // Scrolled up by as much as the gap lies below the face's middle.
    Screen().eventsContent->scroll->content->Rect().anchoredPosition.y += gap - face.Center().y + 1;
    const engine::Vector2 point{face.Center().x, face.Center().y};
    const engine::ScreenRect moved =
        ScreenRectOf(Screen().eventsContent->Rows<EventPrefab>()[0]->GetNode());
    ASSERT_FALSE(moved.Contains(point)) << "the point lies in the gap";
    // Being drawn on top and receiving a touch are separate questions, so both are asked at the
    // same point.
    EXPECT_FALSE(test::PointProbe::PaintedOnTop(scene.Root(), point, button));
    EXPECT_FALSE(test::PointProbe::Reaches(scene.Root(), point, button));
}

// The search's bar lies over the button; the button's touch area reaches past
// its face into the margin beside the bar.
TEST_F(OccasionMenuTest, WhileTheSearchIsOpenItsButtonIsHiddenAndATapBesideTheBarMissesIt) {
    // Pressing the button opens this second screen, so its linker needs a template before the
    // press.
    linkers.selectDestinationMenu.Constructor(AppTemplate<SelectDestinationMenu>(
        "SelectDestinationMenu", &SelectDestinationMenuTemplate::Make));
    Start();
    Node& button = *Screen().areaMenu->Find("FindPlaceButton");
    const engine::ScreenRect touch = ScreenRectOf(button);
    // Two units in from the top right corner of the touch area, in the margin around the face.
    const engine::Vector2 corner{touch.x + touch.width - 2, touch.y + 2};
    scene.RunFor(1);  // the cover has gone
    // Shows that the corner does reach the button at first; otherwise the miss expected later
    // would prove nothing.
    ASSERT_TRUE(test::PointProbe::Reaches(scene.Root(), corner, button));
    Press(*button.GetComponent<DestinationFinder>());
    scene.RunFor(0.5);
    auto& search = Current<SelectDestinationMenu>();
    // The bar does not cover the corner, so the miss below has to come from the button being
    // hidden.
    ASSERT_FALSE(ScreenRectOf(*search.GetNode().Find("MapFrame/SearchBar")).Contains(corner));
    EXPECT_FALSE(test::PointProbe::Reaches(scene.Root(), corner, button));
    EXPECT_FALSE(
        test::PointProbe::PaintedOnTop(scene.Root(), ScreenRectOf(button).Center(), button));
    search.Close();
    scene.RunFor(0.5);
    EXPECT_TRUE(test::PointProbe::Reaches(scene.Root(), corner, button)) << "back once it closed";
    EXPECT_TRUE(
        test::PointProbe::PaintedOnTop(scene.Root(), ScreenRectOf(button).Center(), button));
}

TEST_F(OccasionMenuTest, AHiddenPanelIsSwitchedOffAndComesBackWhenShown) {
    Start();
    OccasionMenu& screen = Screen();
    engine::Node& filters = screen.eventsFilterAnimation->GetNode();
    engine::Node& list = screen.eventsListAnimation->GetNode();
    engine::Node& detail = screen.eventSelectAnimation->GetNode();
    // The panels start switched off, not merely transparent.
    for (engine::Node* panel : {&filters, &list, &detail}) {
        EXPECT_FALSE(panel->ActiveSelf()) << panel->Name();
    }
    // The filter rows exist before their panel is first shown, so opening it has only to switch it
    // on.
    EXPECT_EQ(screen.filterPrefabs.size(), theme.eventTypeImages.size()) << "built with the screen";
    screen.Press_OpenCloseFilter();
    EXPECT_TRUE(filters.ActiveSelf()) << "on from the first frame of its fade";
    scene.RunFor(0.3);
    Press(Row("FilterRow_Acidente"));
    scene.RunFor(0.3);
    screen.Press_OpenCloseFilter();
    scene.RunFor(0.1);
    EXPECT_TRUE(filters.ActiveSelf()) << "still fading";
    scene.RunFor(0.3);
    EXPECT_FALSE(filters.ActiveSelf());
    EXPECT_EQ(screen.filterPrefabs.size(), theme.eventTypeImages.size()) << "its rows kept";
    // The reload makes the rows again while their panel is off, and it has to stay off. The kind
    // pressed above loses its selection.
    CurrentHeader().reloadAction();
    scene.RunFor(0.6);
    EXPECT_FALSE(filters.ActiveSelf());
    EXPECT_EQ(Row("FilterRow_Acidente").canvasFilter->Alpha(), 0) << "built again, unselected";
    EXPECT_EQ(screen.filterPrefabs.size(), theme.eventTypeImages.size());

    OpenList();
    EXPECT_TRUE(list.ActiveSelf());
    Press(Card(2));  // hides the list, shows the detail
    scene.RunFor(0.3);
    EXPECT_FALSE(list.ActiveSelf());
    EXPECT_TRUE(detail.ActiveSelf());
    screen.Close_SelectEvent();
    scene.RunFor(0.3);
    EXPECT_FALSE(detail.ActiveSelf());
    TheMap().GeoPoint_clicked(1);  // a marker's tap shows it again
    // No frame has run since the tap: the panel has to be on at once for its fade to be seen.
    EXPECT_TRUE(detail.ActiveSelf());
    scene.RunFor(0.3);
    EXPECT_EQ(screen.eventSelectCanvasGroup->Alpha(), 1);
    EXPECT_EQ(screen.eventPrefabSelect->eventTitle->GetText(), EventTexts::Detail(Sample()[1]));

    // Shown again halfway through its hiding, a panel stays on.
    screen.Close_SelectEvent();
    scene.RunFor(0.1);
    TheMap().GeoPoint_clicked(3);
    // Longer than what was left of the hiding, so a switch-off still due from it would have
    // happened by now.
    scene.RunFor(0.5);
    EXPECT_TRUE(detail.ActiveSelf());
    EXPECT_EQ(screen.eventSelectCanvasGroup->Alpha(), 1);
}

TEST_F(OccasionMenuTest, WithoutOccurrencesThereAreNoCardsNorMarkers) {
    Start({});
    EXPECT_TRUE(Screen().Markers().empty());
    EXPECT_EQ(TheMap().markers->Count(), 0);
    EXPECT_TRUE(Shown().empty());
    // Both the object for the cards and the note are turned the other way from a screen with
    // occurrences. The note becomes visible only once the list is open.
    EXPECT_FALSE(Screen().noEventsObject->ActiveSelf());
    OpenList();
    EXPECT_TRUE(Screen().eventPrefabs.empty());
    EXPECT_TRUE(Screen().noEventsNote->ActiveInHierarchy());
}

TEST_F(OccasionMenuTest, AReloadEmptiesTheSelectionAndRebuildsBehindTheCover) {
    Start();
    Screen().Press_OpenCloseFilter();
    scene.RunFor(0.3);
    Press(Row("FilterRow_Acidente"));
    scene.RunFor(0.3);
    // The data changes under the open screen, which shows it only after the reload.
    saved->mapEvents.pop_back();
    CurrentHeader().reloadAction();
    // The selection is emptied by the call itself, before any frame runs, so the rebuilt screen
    // starts unfiltered.
    EXPECT_TRUE(session->eventTypesFilter.empty());
    scene.RunFor(0.6);
    EXPECT_EQ(Shown(), (std::vector<size_t>{0, 1, 2}));
    // Three, not the seven there would be if the four old markers had stayed beside the new ones.
    EXPECT_EQ(TheMap().markers->Count(), 3) << "the old markers went";
    EXPECT_EQ(Row("FilterRow_Acidente").canvasFilter->Alpha(), 0);
    EXPECT_FALSE(Screen().eventsFilterCanvasGroup->Interactable()) << "closed as the cover went";
}

TEST_F(OccasionMenuTest, AReloadAfterTheMapWentMakesANewMapWithItsOwnMarkers) {
    Start();
    // The frame completes the removal, after which the shared instance is null; the reload
    // therefore finds no map and has to make one.
    scene.Destroy(TheMap().GetNode());
    scene.RunFrames(1);
    ASSERT_EQ(Map::Instance.Get(), nullptr);
    CurrentHeader().reloadAction();
    scene.RunFor(0.6);
    ASSERT_NE(Map::Instance.Get(), nullptr);
    EXPECT_EQ(TheMap().markers->Count(), 4);
    EXPECT_EQ(Screen().Markers().size(), 4u);
    // Calls the new map as a tapped marker would. The selection changes only if the screen has
    // connected itself to this map too and not just to the first.
    TheMap().GeoPoint_clicked(3);
    EXPECT_EQ(Screen().SelectedIndex(), 3) << "the new map's taps reach the screen";
}

}  // namespace
}  // namespace halden
