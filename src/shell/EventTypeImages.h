// Theme row: the list icon and the map-marker texture of one occurrence kind.
#pragma once

#include "data/API.h"
#include "engine/Sprite.h"

namespace halden {

struct EventTypeImages {
    API::EventType eventType = API::EventType::none;
    engine::Sprite sprite;
    engine::Sprite texture;
};

}  // namespace halden
