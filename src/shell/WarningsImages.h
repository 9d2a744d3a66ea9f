// Theme row: the icon of one warning kind.
#pragma once

#include "data/API.h"
#include "engine/Sprite.h"

namespace halden {

struct WarningsImages {
    API::WarningType warningType = API::WarningType::coastalevent;
    engine::Sprite sprite;
};

}  // namespace halden
