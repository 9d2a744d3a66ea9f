// The occurrences screen: cards, markers, filter rows, panels and the map's
// type.
#include "map/OccasionMenu.h"

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "map/EventPrefab.h"
#include "map/EventTexts.h"
#include "map/FilterPrefab.h"
#include "map/Map.h"
#include "platform/MapMarker.h"
#include "shell/AppImageAndColors.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/SceneWiring.h"
#include "text/TextEdits.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

// The detail card covers the lower part of the map: the map centres this far
// south of the occurrence so that its marker shows above the card.
constexpr float kDetailLatitudeShift = 0.006f;
constexpr int kEventZoom = 15;

}  // namespace

// A reload and a language change run the same redraw, so both header callbacks are registered
// before the first build and share one path.
void OccasionMenu::Start() {
    Header& wiredHeader = Wired(header, "header");
    wiredHeader.Set_ReloadFunction([this] { FixBackgroundToReload(); });
    wiredHeader.Set_ReloadLanguage([this] { FixBackgroundToReload(); });
    ShowHideMap();
}

// The kind selection is emptied before ShowHideMap starts the rebuild, because
// Check_EventsFiltered reads it from the same session data at the end of that rebuild.
void OccasionMenu::FixBackgroundToReload() {
    Wired(sessionData, "sessionData").eventTypesFilter.clear();
    Footer& wiredFooter = Wired(footer, "footer");
    Wired(wiredFooter.fixBackground, "footer.fixBackground").Show(nullptr);
    ShowHideMap();
}

void OccasionMenu::ShowHideMap() {
    // An existing map is kept and only set up again, so a reload never adds a second one. After a
    // new one is instantiated, Map::Instance is dereferenced below, which relies on the instance
    // being set by then.
    if (!Map::Instance.Get()) {
        Wired(mapPrefab ? &*mapPrefab : nullptr, "mapPrefab")
            .Instantiate(Wired(mapParent, "mapParent"));
    }
    SetMapIcon();
    Map& map = *Map::Instance;
    map.ChangeMapType(ChosenMapType());
    // The map holds one tap handler. The index given to CreateMarker comes back here, so it must
    // stay the occurrence's position in events_.
    map.SelectPointer = [this](int index) { Press_Event(index); };
    StartCoroutine(Check_MapActive());
}

// Populate_Events dereferences Map::Instance without a check, so the filling waits here until the
// instance exists.
engine::Routine OccasionMenu::Check_MapActive() {
    co_await engine::WaitUntil{[] { return Map::Instance.Get() != nullptr; }};
    Populate_Events();
    Populate_Filters();
    FixSizes();
}

void OccasionMenu::HideBackgroundFix() {
    MainMenu::HideBackgroundFix();
    if (FilterOpen()) {
        Wired(eventsFilterAnimation, "eventsFilterAnimation").Play("HideFilters");
    }
}

// Rebuilds cards and markers from the stored list. Old markers and cards go before events_ is
// replaced, since both refer to occurrences by position. Afterwards index i means the same
// occurrence in events_, filter_, markers_ and shown_.
void OccasionMenu::Populate_Events() {
    Clear_Markers();
    ListView& cards = Wired(eventsContent, "eventsContent");
    cards.Clear();
    // The screen keeps its own copy: a reload replaces the stored list a
    // frame before the screen redraws, and rows are bound as they scroll in.
    events_ = Wired(appSavedData, "appSavedData").mapEvents;
    filter_ = EventFilter(events_);
    // An index from the previous list could point at another occurrence in the new one, so the
    // selection is dropped.
    selectedIndex_ = -1;
    cards.Show<EventPrefab>(
        Wired(eventPrefab ? &*eventPrefab : nullptr, "eventPrefab"), events_.size(),
        [this](EventPrefab& card, size_t i) {
            card.Init(
                static_cast<int>(i), events_[i], [this](int index) { Press_Event(index); },
                [this](EventPrefab& built) { Add_EventToList(built); });
            // Select_Event reaches only the cards built at that moment; a card that scrolls into
            // view later picks up the current selection here.
            card.CheckSelectedEvent(selectedIndex_);
        },
        [this](EventPrefab& card) { std::erase(eventPrefabs, &card); });
    Map& map = *Map::Instance;
    // Remembers which map made these markers, so that Clear_Markers does not hand them to a later
    // one.
    markersMap_ = engine::Weak<Map>(map);
    const AppImageAndColors& theme = Wired(appImageAndColors, "appImageAndColors");
    markers_.reserve(events_.size());
    for (size_t i = 0; i < events_.size(); ++i) {
        markers_.push_back(map.CreateMarker(events_[i].eventCoordinateVector2,
                                            theme.Get_EventTexture(events_[i].eventType),
                                            static_cast<int>(i)));
    }
    // Runs last because it sets the scale of the markers just created and filters the cards just
    // shown.
    Check_EventsFiltered();
}

void OccasionMenu::Populate_Filters() {
    ListView& rows = Wired(eventsFilterContent, "eventsFilterContent");
    std::vector<API::EventType> kinds;
    for (const EventTypeImages& entry :
         Wired(appImageAndColors, "appImageAndColors").eventTypeImages) {
        // The none kind gets no filter row.
        if (entry.eventType != API::EventType::none) {
            kinds.push_back(entry.eventType);
        }
    }
    // The rows are built with the screen and at each reload although the
    // panel is switched off while hidden: it is on while the list builds them.
    engine::Node& panel = Wired(eventsFilterAnimation, "eventsFilterAnimation").GetNode();
    const bool hidden = !panel.ActiveSelf();
    panel.SetActive(true);
    // Row 0 is the user row, so row i stands for kinds[i - 1]: with 3 kinds there are 4 rows, and
    // row 2 shows kinds[1]. The list may build rows after this method returns, so the callback
    // keeps its own copy of kinds.
    rows.Show<FilterPrefab>(
        Wired(filterPrefab ? &*filterPrefab : nullptr, "filterPrefab"), kinds.size() + 1,
        [this, kinds](FilterPrefab& row, size_t i) {
            const auto add = [this](FilterPrefab& built) { Add_FilterToList(built); };
            if (i == 0) {
                row.InitUser(0, add);
            } else {
                row.InitFilter(
                    static_cast<int>(i), kinds[i - 1],
                    [this](API::EventType kind) { SelectFilter(kind); }, add);
            }
        },
        [this](FilterPrefab& row) { std::erase(filterPrefabs, &row); });
    // Puts back the state found on entry, so a panel that was on stays on through a reload.
    panel.SetActive(!hidden);
}

// Works out once per occurrence whether it passes, then applies that one result to markers and
// cards alike, so map and list agree. It needs filter_ to be built from the current events_.
void OccasionMenu::Check_EventsFiltered() {
    const std::string search =
        TextEdits::LowerCase(Wired(eventSearchInput, "eventSearchInput").GetText());
    const SessionData& session = Wired(sessionData, "sessionData");
    shown_.assign(filter_.Count(), false);
    bool any = false;
    for (size_t i = 0; i < shown_.size(); ++i) {
        shown_[i] = filter_.Passes(i, session, search);
        any = any || shown_[i];
        // A marker set to the scale it has is still drawn again: only the
        // markers whose kind or search result changed are touched.
        const float scale = shown_[i] ? 1 : 0;
        // Scale 0 hides a marker without removing it, which keeps markers_ aligned with events_.
        // The size and null checks skip occurrences that have no marker.
        if (i < markers_.size() && markers_[i] && markers_[i]->GetScale() != scale) {
            markers_[i]->SetScale(scale);
        }
    }
    Wired(eventsContent, "eventsContent").Filter([this](size_t i) { return shown_[i]; });
    if (Map* map = Map::Instance.Get()) {
        map->RefreshMap();
    }
    // With no occurrences at all, any stays false and the note shows, just as when the filter
    // rejects everything.
    Wired(noEventsObject, "noEventsObject").SetActive(any);
    Wired(noEventsNote, "noEventsNote").SetActive(!any);
}

// Shared by card presses and marker taps. An index outside events_ is ignored, so a negative value
// such as Map::kSilentIndex opens nothing.
void OccasionMenu::Press_Event(int index) {
    if (index < 0 || static_cast<size_t>(index) >= events_.size()) {
        return;
    }
    if (Wired(eventsListCanvasGroup, "eventsListCanvasGroup").Alpha() == 1) {
        Wired(eventsListAnimation, "eventsListAnimation").Play("HideNoEvent");
    }
    if (Map* map = Map::Instance.Get()) {
        const engine::Vector2 at = events_[static_cast<size_t>(index)].eventCoordinateVector2;
        map->SetZoom(kEventZoom);
        // Latitude is y: an occurrence at 32.658 puts the map's centre at 32.652.
        map->GoToTheseCoordinates({at.x, at.y - kDetailLatitudeShift});
    }
    Select_Event(index);
}

void OccasionMenu::Select_Event(int selectedIndex) {
    // Stored before the cards are updated, so that cards built later can read it as well.
    selectedIndex_ = selectedIndex;
    for (EventPrefab* card : eventPrefabs) {
        card->CheckSelectedEvent(selectedIndex);
    }
    if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < events_.size()) {
        Wired(eventPrefabSelect, "eventPrefabSelect")
            .Init_Selected(events_[static_cast<size_t>(selectedIndex)]);
    }
    ShowPanel(Wired(eventSelectAnimation, "eventSelectAnimation"), "ShowNoEvent");
}

// Only the closing clip plays; selectedIndex_ is left alone, so the card in the list stays marked.
void OccasionMenu::Close_SelectEvent() {
    Wired(eventSelectAnimation, "eventSelectAnimation").Play("HideNoEvent");
}

void OccasionMenu::SelectFilter(API::EventType eventType) {
    // The session is updated first, because Check_EventsFiltered reads the selection back from it.
    Wired(sessionData, "sessionData").CheckFilter(eventType);
    Check_EventsFiltered();
    if (Map* map = Map::Instance.Get()) {
        map->Redraw_Map();
    }
}

void OccasionMenu::Press_OpenCloseFilter() {
    engine::Animation& clips = Wired(eventsFilterAnimation, "eventsFilterAnimation");
    if (FilterOpen()) {
        clips.Play("HideFilters");
    } else {
        ShowPanel(clips, "ShowFilters");
    }
}

void OccasionMenu::Press_SetList() {
    engine::Animation& clips = Wired(eventsListAnimation, "eventsListAnimation");
    // Only opacity 0 counts as closed here; a press while the list is partly faded plays the
    // closing clip.
    if (Wired(eventsListCanvasGroup, "eventsListCanvasGroup").Alpha() == 0) {
        ShowPanel(clips, "ShowNoEvent");
    } else {
        clips.Play("HideNoEvent");
    }
}

void OccasionMenu::Press_MapType() {
    AppSavedData& saved = Wired(appSavedData, "appSavedData");
    // The flag flips before the map is updated, since ChosenMapType reads it. Without a map the
    // choice is still saved, and ShowHideMap applies it to the map later.
    saved.mapUseSatellite = !saved.mapUseSatellite;
    SetMapIcon();
    if (Map* map = Map::Instance.Get()) {
        map->ChangeMapType(ChosenMapType());
    }
    saved.SaveData();
}

void OccasionMenu::Press_Share() {
    // An empty function is passed on as null, so it goes through the same wiring check as the
    // scene fields instead of being called.
    Wired(shareScreen ? &shareScreen : nullptr, "shareScreen")();
}

// Each press closes at most one panel, trying the filter first, then the detail card, then the
// list.
void OccasionMenu::OnBackPressed() {
    FirebaseControler::Report("APP_UI", "Header", "B_Back");
    if (FilterOpen()) {
        Wired(eventsFilterAnimation, "eventsFilterAnimation").Play("HideFilters");
    } else if (Wired(eventSelectCanvasGroup, "eventSelectCanvasGroup").Alpha() == 1) {
        Wired(eventSelectAnimation, "eventSelectAnimation").Play("HideNoEvent");
    } else if (Wired(eventsListCanvasGroup, "eventsListCanvasGroup").Alpha() == 1) {
        Wired(eventsListAnimation, "eventsListAnimation").Play("HideNoEvent");
    }
}

void OccasionMenu::SetMapCovered(bool covered) {
    Wired(mapParent, "mapParent").SetActive(!covered);
}

void OccasionMenu::ShowPanel(engine::Animation& clips, const char* clip) {
    clips.GetNode().SetActive(true);
    clips.Play(clip);
}

void OccasionMenu::Clear_Markers() {
    // Markers die with the map that made them; only that one removes them.
    if (Map* map = markersMap_.Get()) {
        for (platform::MapMarker* marker : markers_) {
            map->Remove_Marker(marker);
        }
    }
    // The pointers are dropped even when their map is gone; in that case they are never
    // dereferenced.
    markers_.clear();
}

// The pointer is not owned. The list's removal callback in Populate_Events erases it, so
// eventPrefabs holds no card the list has released.
void OccasionMenu::Add_EventToList(EventPrefab& card) {
    eventPrefabs.push_back(&card);
}

void OccasionMenu::Add_FilterToList(FilterPrefab& row) {
    filterPrefabs.push_back(&row);
}

void OccasionMenu::SetMapIcon() {
    Wired(iconMap, "iconMap")
        .SetSprite(Wired(appImageAndColors, "appImageAndColors").GetTypeOfMap());
}

// Only satellite and terrain can result; relief is not reachable from the stored flag.
MapType OccasionMenu::ChosenMapType() const {
    return Wired(appSavedData, "appSavedData").mapUseSatellite ? MapType::satellite
                                                               : MapType::terrain;
}

bool OccasionMenu::FilterOpen() const {
    return Wired(eventsFilterCanvasGroup, "eventsFilterCanvasGroup").Interactable();
}

// Turns a scene pointer into a reference, passing the class and field name to the check. Optional
// templates are handed in as a pointer to their content or null, so they follow the same rule.
template <class T>
T& OccasionMenu::Wired(T* field, std::string_view name) const {
    return SceneWiring::Required(field, *this, "OccasionMenu", name);
}

}  // namespace halden
