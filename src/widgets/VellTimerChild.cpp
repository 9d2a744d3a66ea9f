// An entry of the picker's hour or minute list.
#include "widgets/VellTimerChild.h"

#include "engine/Text.h"
#include "shell/SceneWiring.h"
#include "widgets/VellTimer.h"

namespace halden {

void VellTimerChild::Press_Child() {
    SceneWiring::Required(vellTimer, *this, "VellTimerChild", "vellTimer")
        .Select_NewHour(SceneWiring::Required(text, *this, "VellTimerChild", "text").GetText(),
                        isHour);
}

}  // namespace halden
