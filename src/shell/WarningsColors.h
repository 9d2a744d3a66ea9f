// Theme row: the colour of one warning level.
#pragma once

#include "data/API.h"
#include "engine/Color.h"

namespace halden {

struct WarningsColors {
    API::WarningColorsType warningColors = API::WarningColorsType::green;
    engine::Color color;
};

}  // namespace halden
