/*
 * Runs the usual main-screen start, then points the header's callbacks at counters and settles the
 * layout.
 */
#include "support/StandInScreen.h"

#include "shell/Header.h"

namespace halden::test {

void StandInScreen::Start() {
    MainMenu::Start();
    ++starts;
    header->Set_BackFunction([this] { ++backs; });
    header->Set_ReloadFunction([this] { ++reloads; });
    header->Set_ReloadLanguage([this] { ++languageReloads; });
    FixSizes();
}

}  // namespace halden::test
