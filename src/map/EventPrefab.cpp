// An occurrence card: filling, selection and press.
#include "map/EventPrefab.h"

#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/EventTexts.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"

namespace halden {

void EventPrefab::Init(int index, const API::MapEvents& _mapEvents,
                       std::function<void(int)> _clickPrefab,
                       const std::function<void(EventPrefab&)>& addToList) {
    mapEvents = _mapEvents;
    ClickPrefab = std::move(_clickPrefab);
    eventIndex = index;
    SetIcon(mapEvents);
    SceneWiring::Required(eventTitle, *this, "EventPrefab", "eventTitle")
        .SetText(EventTexts::Clean(mapEvents.eventName));
    engine::Text& place = SceneWiring::Required(eventLocal, *this, "EventPrefab", "eventLocal");
    place.SetText(EventTexts::PlaceLine(mapEvents));
    place.GetNode().SetActive(!place.GetText().empty());
    SceneWiring::Required(eventDuration, *this, "EventPrefab", "eventDuration")
        .SetText(EventTexts::Duration(mapEvents));
    SceneWiring::Required(eventResume, *this, "EventPrefab", "eventResume")
        .SetText(EventTexts::Resume(mapEvents));
    if (addToList) {
        addToList(*this);
    }
}

void EventPrefab::Init_Selected(const API::MapEvents& _mapEvents) {
    mapEvents = _mapEvents;
    SetIcon(mapEvents);
    SceneWiring::Required(eventTitle, *this, "EventPrefab", "eventTitle")
        .SetText(EventTexts::Detail(mapEvents));
}

void EventPrefab::Press_Event() {
    FirebaseControler::Report("APP_Menu", "Occasion", "B_" + mapEvents.eventType);
    if (ClickPrefab) {
        ClickPrefab(eventIndex);
    }
}

bool EventPrefab::CheckSelectedEvent(int selectIndex) {
    const bool selected = selectIndex == eventIndex;
    SceneWiring::Required(background, *this, "EventPrefab", "background")
        .SetColor(selected ? Theme().selectColor : Theme().mainColor);
    return selected;
}

void EventPrefab::SetIcon(const API::MapEvents& event) {
    SceneWiring::Required(icon, *this, "EventPrefab", "icon")
        .SetSprite(Theme().Get_EventImage(event.eventType));
}

const AppImageAndColors& EventPrefab::Theme() const {
    return SceneWiring::Required(appImageAndColors, *this, "EventPrefab", "appImageAndColors");
}

}  // namespace halden
