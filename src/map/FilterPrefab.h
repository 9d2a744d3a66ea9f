// A row of the occurrence filter: the kind's icon and name and a mark that
// shows whether the kind is selected; pressing it toggles the kind. The first
// row is the legend of the user's own position and selects nothing.
#pragma once

#include <functional>

#include "data/API.h"
#include "engine/Component.h"

namespace halden::engine {
class Animation;
class CanvasGroup;
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class AppImageAndColors;
class AppSavedData;
class SessionData;

class FilterPrefab : public engine::Component {
  public:
    // Scene data.
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;
    engine::Image* background = nullptr;
    engine::Image* iconFilter = nullptr;
    engine::Text* nameFilter = nullptr;
    engine::Animation* animationFilter = nullptr;  // "ShowNoEvent", "HideNoEvent"
    engine::CanvasGroup* canvasFilter = nullptr;   // the selected mark; opacity 0: not selected
    engine::Node* selectFilterBox = nullptr;

    // Set by the Init operations.
    std::function<void(API::EventType)> SelectFilter;
    API::EventType eventType = API::EventType::none;

    // `position` is the row's place in the list, which picks its line colour.
    void InitUser(int position, const std::function<void(FilterPrefab&)>& AddToList);
    void InitFilter(int position, API::EventType _eventType,
                    std::function<void(API::EventType)> _SelectFilter,
                    const std::function<void(FilterPrefab&)>& AddToList);

    void Press_Filter();

  private:
    void Fill(int position, API::EventType type, const std::string& name);
    const AppImageAndColors& Theme() const;
};

}  // namespace halden
