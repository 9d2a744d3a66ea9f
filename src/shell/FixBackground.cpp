// The full-screen cover and its hand-over at the end of its show clip.
#include "shell/FixBackground.h"

#include "engine/Animation.h"
#include "engine/CanvasGroup.h"

namespace halden {

void FixBackground::Show(std::function<void()> _GoToMenu) {
    GoToMenu = std::move(_GoToMenu);
    if (!GoToMenu) {
        canvasGroup->SetAlpha(1);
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
