// The node tree of the date and time picker, built into the screen that
// carries it: a veil, and a card with the header, the four panels (days,
// months, years, hours and minutes) and the footer. It starts put away.
#pragma once

#include "engine/Node.h"

namespace halden {

struct SceneContext;
class VellCalendar;

class VellCalendarTemplate {
  public:
    static constexpr int kDayButtons = 42;  // six weeks show every month whole
    static constexpr int kYearButtons = 16;
    static constexpr float kClip = 0.25f;

    static VellCalendar& Build(engine::Node& parent, const SceneContext& context);
};

}  // namespace halden
