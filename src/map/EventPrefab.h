// A card of the occurrences list: the kind's icon, the name, the place line,
// the dates and the summary of one occurrence, which opens its detail when
// pressed. The same card, filled whole into its title, is the detail card
// of the map.
#pragma once

#include <functional>
#include <string>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;
class SessionData;

class EventPrefab : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;
    engine::Image* background = nullptr;
    engine::Image* icon = nullptr;
    engine::Text* eventTitle = nullptr;
    engine::Text* eventLocal = nullptr;
    engine::Text* eventDuration = nullptr;
    engine::Text* eventResume = nullptr;

    // Set by Init.
    API::MapEvents mapEvents;
    std::function<void(int)> ClickPrefab;
    int eventIndex = -17;

    // Fills the card for the occurrence at `index` and hands it to `addToList`.
    void Init(int index, const API::MapEvents& _mapEvents, std::function<void(int)> _clickPrefab,
              const std::function<void(EventPrefab&)>& addToList);
    // The detail card: everything in the title, no press callback.
    void Init_Selected(const API::MapEvents& _mapEvents);

    void Press_Event();
    // Marks the card as the selected one or not; true when it is.
    bool CheckSelectedEvent(int selectIndex);

  private:
    void SetIcon(const API::MapEvents& event);
    const AppImageAndColors& Theme() const;
    // The detail's last line: how far the occurrence is from the user.
    std::string DistanceLine() const;
};

}  // namespace halden
