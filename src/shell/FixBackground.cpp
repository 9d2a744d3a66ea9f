// The full-screen cover and its hand-over at the end of its show clip.
#include "shell/FixBackground.h"

#include "engine/Animation.h"
#include "engine/CanvasGroup.h"

namespace halden {

void FixBackground::Show(std::function<void()> _GoToMenu) {
    GoToMenu = std::move(_GoToMenu);
    if (!GoToMenu) {
        // Opaque at once, and catching every touch while the screen behind
        // it redraws: a clip still running would undo both.
        animationFix->Stop();
        canvasGroup->SetAlpha(1);
        canvasGroup->SetInteractable(true);
        canvasGroup->SetBlocksRaycasts(true);
        return;
    }
    animationFix->Play("Show");
}

void FixBackground::ShowSideMenu() {
    animationFix->Play("Show");
}

void FixBackground::Hide() {
    animationFix->Play("Hide");
}

void FixBackground::End_Animation() {
    if (GoToMenu) {
        GoToMenu();
    }
}

}  // namespace halden
