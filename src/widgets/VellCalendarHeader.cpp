// The picker's header: its label and its three actions.
#include "widgets/VellCalendarHeader.h"

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "shell/SceneWiring.h"
#include "widgets/VellCallback.h"

namespace halden {

// Each panel calls this when it is drawn. All three actions are replaced, empty ones included, so
// no button keeps the action of the panel shown before.
void VellCalendarHeader::Set_Buttons(Action left, Action center, Action right) {
    LeftAction = std::move(left);
    CenterAction = std::move(center);
    RightAction = std::move(right);
    if (leftButton) {
        leftButton->GetNode().SetActive(static_cast<bool>(LeftAction));
    }
    if (centerButton) {
        // An arrow without an action disappears with its node, but the centre button stays in view
        // and only stops responding, as on the year panel.
        centerButton->SetInteractable(static_cast<bool>(CenterAction));
    }
    if (rightButton) {
        rightButton->GetNode().SetActive(static_cast<bool>(RightAction));
    }
}

void VellCalendarHeader::Set_Label(const std::string& labelText) {
    SceneWiring::Required(text, *this, "VellCalendarHeader", "text")
        .SetText("<b>\u25BC</b> " + labelText);
}

void VellCalendarHeader::Press_Left() {
    VellCallback::Run(LeftAction);
}

void VellCalendarHeader::Press_Center() {
    VellCallback::Run(CenterAction);
}

void VellCalendarHeader::Press_Right() {
    VellCallback::Run(RightAction);
}

}  // namespace halden
