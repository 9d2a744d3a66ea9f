// The picker's header: a label over the panel and three buttons (left,
// centre, right) whose actions the panel shown sets; it also carries the
// picker's working date.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "text/DateTime.h"

namespace halden::engine {
class Button;
class Text;
}  // namespace halden::engine

namespace halden {

class VellCalendarHeader : public engine::Component {
  public:
    using Action = std::function<void()>;

    // Scene data.
    engine::Text* text = nullptr;  // rich text
    // The arrows show, and the centre answers, only while they have an action.
    engine::Button* leftButton = nullptr;
    engine::Button* centerButton = nullptr;
    engine::Button* rightButton = nullptr;

    DateTime dateTime;
    Action LeftAction;
    Action CenterAction;
    Action RightAction;

    void Set_Buttons(Action left, Action center, Action right);
    // A bold down-pointing triangle, a space, then the label.
    void Set_Label(const std::string& labelText);

    void Press_Left();
    void Press_Center();
    void Press_Right();
};

}  // namespace halden
