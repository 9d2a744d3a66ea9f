// Theme row: where the user left one booklet scrolled.
#pragma once

#include "data/API.h"

namespace halden {

struct BookStruck {
    API::PanfletType panfletType = API::PanfletType::none;
    float panfletAnchorPositionX = 0;
};

}  // namespace halden
