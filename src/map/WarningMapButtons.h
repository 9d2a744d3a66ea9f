// One sub-region button of the warnings map: which sub-region it selects
// and the animation player whose clips show it selected or not.
#pragma once

#include "data/API.h"

namespace halden::engine {
class Animation;
}

namespace halden {

struct WarningMapButtons {
    API::WarningLocal local = API::WarningLocal::OI;
    engine::Animation* animationButton = nullptr;  // "SelectRegion", "NotSelectRegion"
};

}  // namespace halden
