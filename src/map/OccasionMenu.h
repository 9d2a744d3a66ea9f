// The occurrences screen: the civil-protection occurrences as markers on the
// map and as cards of a list, narrowed by kind in the filter panel and by
// the search field, each opening its detail card over the map. The map is
// created from its template when none exists; its type button's choice is
// stored.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/Routine.h"
#include "engine/Template.h"
#include "engine/Weak.h"
#include "map/EventFilter.h"
#include "map/MapType.h"
#include "shell/MainMenu.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class Image;
class InputField;
}  // namespace halden::engine

namespace halden::platform {
class MapMarker;
}

namespace halden {

class AppSavedData;
class EventPrefab;
class FilterPrefab;
class ListView;
class Map;
class SessionData;

class OccasionMenu : public MainMenu {
  public:
    // Scene data (the theme, content area, header and footer are MainMenu's).
    AppSavedData* appSavedData = nullptr;
    SessionData* sessionData = nullptr;
    engine::Node* backButton = nullptr;
    engine::Node* noEventsObject = nullptr;   // shown while at least one card is
    engine::Node* noEventsNote = nullptr;     // shown while no card is
    ListView* eventsContent = nullptr;        // the cards
    ListView* eventsFilterContent = nullptr;  // the filter rows
    engine::Animation* eventsFilterAnimation = nullptr;
    engine::CanvasGroup* eventsFilterCanvasGroup = nullptr;  // open while interactable
    engine::InputField* eventSearchInput = nullptr;
    engine::Animation* eventsListAnimation = nullptr;
    engine::CanvasGroup* eventsListCanvasGroup = nullptr;  // opacity 1 open, 0 closed
    engine::Animation* eventSelectAnimation = nullptr;
    engine::CanvasGroup* eventSelectCanvasGroup = nullptr;
    EventPrefab* eventPrefabSelect = nullptr;  // the detail card
    engine::Image* iconMap = nullptr;
    std::optional<engine::Template<EventPrefab>> eventPrefab;
    std::optional<engine::Template<FilterPrefab>> filterPrefab;
    std::optional<engine::Template<Map>> mapPrefab;
    engine::Node* mapParent = nullptr;  // where a new map is placed, under the panels
    // Shares a picture of the screen (the share service sits above this folder).
    std::function<void()> shareScreen;

    // The cards and filter rows built now (the lists build only what is in view).
    std::vector<EventPrefab*> eventPrefabs;
    std::vector<FilterPrefab*> filterPrefabs;

    // Redraw after a reload or a change of language: the kind selection is
    // emptied and everything rebuilt behind the footer's cover.
    void FixBackgroundToReload();
    void ShowHideMap();
    void HideBackgroundFix() override;

    void Populate_Events();
    void Populate_Filters();
    void Check_EventsFiltered();

    // Handlers.
    void Press_Event(int index);
    void Select_Event(int selectedIndex);
    void Close_SelectEvent();
    void SelectFilter(API::EventType eventType);
    void Press_OpenCloseFilter();
    void Press_SetList();
    void Press_MapType();
    void Press_Share();
    void OnBackPressed() override;

    // The open list covers the whole map: while it does, the map is not
    // drawn (a thousand markers cost more to draw than the list itself).
    void SetMapCovered(bool covered);

    // The occurrence whose detail shows; -1 before the first.
    int SelectedIndex() const { return selectedIndex_; }
    // Which occurrences pass the kind selection and the search now.
    const std::vector<bool>& ShownEvents() const { return shown_; }
    // The marker of each occurrence, in the occurrences' order.
    const std::vector<platform::MapMarker*>& Markers() const { return markers_; }

  protected:
    void Start() override;

  private:
    engine::Routine Check_MapActive();
    void Clear_Markers();
    void Add_EventToList(EventPrefab& card);
    void Add_FilterToList(FilterPrefab& row);
    // Hidden panels are switched off; this switches one on and plays its clip.
    void ShowPanel(engine::Animation& clips, const char* clip);
    void SetMapIcon();
    MapType ChosenMapType() const;
    bool FilterOpen() const;

    template <class T>
    T& Wired(T* field, std::string_view name) const;

    std::vector<API::MapEvents> events_;
    EventFilter filter_;
    std::vector<bool> shown_;
    std::vector<platform::MapMarker*> markers_;
    engine::Weak<Map> markersMap_;  // the map the markers belong to
    int selectedIndex_ = -1;
};

}  // namespace halden
