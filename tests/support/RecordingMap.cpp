// A map component that records what the app asks of it.
#include "support/RecordingMap.h"

#include <algorithm>

namespace halden::test {

// Gives out ids of its own and pairs each with the id the observer list returned, so that
// RemoveListener can find the right entry in both.
platform::MapView::ListenerId RecordingMap::OnChangePosition(Listener listener) {
    listenerIds_.emplace_back(nextId_, positionListeners_.Add(std::move(listener)));
    // Ids start at 1 and are not reused: after listeners 1 and 2, removing 1 still makes the next
    // one 3.
    return nextId_++;
}

// Zoom listeners share the position list: TellPositionChanged raises both.
platform::MapView::ListenerId RecordingMap::OnChangeZoom(Listener listener) {
    return OnChangePosition(std::move(listener));
}

// An id that was not given out, or was already removed, matches no entry and is ignored.
void RecordingMap::RemoveListener(ListenerId id) {
    const auto it = std::find_if(listenerIds_.begin(), listenerIds_.end(),
                                 [id](const auto& entry) { return entry.first == id; });
    if (it != listenerIds_.end()) {
        positionListeners_.Remove(it->second);
        listenerIds_.erase(it);
    }
}

// Takes away the oldest line, the one at the front; with no lines it does nothing.
void RecordingMap::RemoveFirstDrawing() {
    if (!lines.empty()) {
        lines.erase(lines.begin());
    }
}

platform::MapMarker& RecordingMap::Create(engine::Vector2 p, std::optional<engine::Sprite> texture,
                                          const std::string& label, int geoNum) {
    // The vector holds pointers, so the returned reference stays valid while more markers are
    // added, until Remove takes this one.
    markers_.push_back(std::make_unique<platform::MapMarker>(p, std::move(texture), label, geoNum));
    return *markers_.back();
}

// Matches by address, so a marker with equal contents stays. The match is destroyed here and
// references to it end.
void RecordingMap::Remove(platform::MapMarker& marker) {
    std::erase_if(markers_, [&](const auto& owned) { return owned.get() == &marker; });
}

void RecordingMap::FindAutocomplete(const std::string& key, const std::string& input,
                                    Answer answer) {
    requests.push_back({"autocomplete", key, input, {}, {}, std::move(answer)});
}

// The position goes into the destination field; origin keeps its default value.
void RecordingMap::FindLocationName(const std::string& key, engine::Vector2 p, Answer answer) {
    requests.push_back({"geocode", key, "", {}, p, std::move(answer)});
}

void RecordingMap::FindPlaceDetails(const std::string& key, const std::string& placeId,
                                    Answer answer) {
    requests.push_back({"details", key, placeId, {}, {}, std::move(answer)});
}

void RecordingMap::FindDirection(const std::string& key, engine::Vector2 origin,
                                 engine::Vector2 destination, Answer answer) {
    requests.push_back({"directions", key, "", origin, destination, std::move(answer)});
}

}  // namespace halden::test
