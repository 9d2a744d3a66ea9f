// An occurrence card: filling, selection and press.
#include "map/EventPrefab.h"

#include <charconv>

#include "data/SessionData.h"

#include "data/FirebaseControler.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "map/EventTexts.h"
#include "map/GetGPSLocation.h"
#include "shell/AppImageAndColors.h"
#include "shell/SceneWiring.h"
#include "text/Translate.h"

namespace halden {

void EventPrefab::Init(int index, const API::MapEvents& _mapEvents,
                       std::function<void(int)> _clickPrefab,
                       const std::function<void(EventPrefab&)>& addToList) {
    // The card keeps its own copy of the record, so Press_Event and DistanceLine can read it after
    // the caller's list is gone.
    mapEvents = _mapEvents;
    ClickPrefab = std::move(_clickPrefab);
    eventIndex = index;
    SetIcon(mapEvents);
    SceneWiring::Required(eventTitle, *this, "EventPrefab", "eventTitle")
        .SetText(EventTexts::Clean(mapEvents.eventName));
    engine::Text& place = SceneWiring::Required(eventLocal, *this, "EventPrefab", "eventLocal");
    place.SetText(EventTexts::PlaceLine(mapEvents));
    // An occurrence with no local, parish or county has an empty place line, and its node is
    // switched off. The call also passes true for a filled line, so a card that is filled again
    // gets its node back.
    place.GetNode().SetActive(!place.GetText().empty());
    SceneWiring::Required(eventDuration, *this, "EventPrefab", "eventDuration")
        .SetText(EventTexts::Duration(mapEvents));
    SceneWiring::Required(eventResume, *this, "EventPrefab", "eventResume")
        .SetText(EventTexts::Resume(mapEvents));
    // The card is handed over last, when its texts, index and callback are all in place.
    if (addToList) {
        addToList(*this);
    }
}

// Touches only the icon and the title, so a detail card needs no other text wired. The index and
// the callback stay as they were: on a card never given to Init they are -17 and empty, and a
// press is then reported but opens nothing.
void EventPrefab::Init_Selected(const API::MapEvents& _mapEvents) {
    mapEvents = _mapEvents;
    SetIcon(mapEvents);
    // The distance is worked out once, from the position held at this moment; it changes only when
    // the card is filled again.
    SceneWiring::Required(eventTitle, *this, "EventPrefab", "eventTitle")
        .SetText(EventTexts::Detail(mapEvents) + DistanceLine());
}

std::string EventPrefab::DistanceLine() const {
    const GetGPSLocation* location = GetGPSLocation::Instance.Get();
    // (0, 0) until the device's first fix: no distance to tell.
    if (!location || !sessionData || sessionData->userLocation == engine::Vector2{}) {
        return "";
    }
    // Check_Distance takes the latitude as x, so the two halves are swapped: a stored (-16.9,
    // 32.6) is passed as (32.6, -16.9).
    const engine::Vector2 at = mapEvents.eventCoordinateVector2;  // longitude first
    const float km = location->Check_Distance({at.y, at.x});
    // Written the same whatever the device's language, as the contacts' are.
    char digits[32];
    // One decimal, so 12.34 becomes "12.3". No two points on Earth are much over 20000 km apart,
    // so 32 characters are ample. to_chars writes no terminating zero, hence the string is made
    // from the two pointers.
    char* end = std::to_chars(digits, digits + sizeof digits, km, std::chars_format::fixed, 1).ptr;
    return "\n\n" + Translate::This("OCCASION_MENU_DISTANCE", std::string(digits, end));
}

void EventPrefab::Press_Event() {
    FirebaseControler::Report("APP_Menu", "Occasion", "B_" + mapEvents.eventType);
    if (ClickPrefab) {
        ClickPrefab(eventIndex);
    }
}

bool EventPrefab::CheckSelectedEvent(int selectIndex) {
    // A card colours only itself, so after a change of selection both the old and the new card
    // must be asked. An index that no card holds clears them all.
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
