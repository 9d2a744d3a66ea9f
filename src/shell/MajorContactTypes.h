// Theme row: the icon of one contact kind.
#pragma once

#include "data/API.h"
#include "engine/Sprite.h"

namespace halden {

struct MajorContactTypes {
    API::ContactType contactType = API::ContactType::Bombeiros;
    engine::Sprite icon;
};

}  // namespace halden
