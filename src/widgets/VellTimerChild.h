// An entry of the picker's hour list or minute list: a number such as 07.
#pragma once

#include "engine/Component.h"

namespace halden::engine {
class Text;
}

namespace halden {

class VellTimer;

class VellTimerChild : public engine::Component {
  public:
    // Scene data.
    bool isHour = true;  // an entry of the hour list rather than the minute list
    engine::Text* text = nullptr;
    VellTimer* vellTimer = nullptr;

    void Press_Child();
};

}  // namespace halden
