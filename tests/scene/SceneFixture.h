// A scene for the app's own templates: the main-screen fixture's state,
// services and screen stack, plus the skin, linkers and context the
// templates are built with, and a look-up of their nodes by name.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Input.h"
#include "engine/InputRouter.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/UiFixture.h"
#include "platform/Services.h"
#include "scene/Linkers.h"
#include "scene/PopUpTemplate.h"
#include "scene/SceneContext.h"
#include "shell/UIData.h"
#include "support/MainScreenFixture.h"
#include "support/RecordingPermissions.h"

namespace halden::test {

class SceneFixture : public MainScreenFixture {
  protected:
    engine::testing::ReferenceScreen screen;
    engine::InputRouter router{scene};
    RecordingPermissions permissions;
    platform::ServicesScope withPermissions{WithPermissions()};
    UIData skin;
    Linkers linkers;
    std::optional<SceneContext> context;

    SceneFixture() {
        router.Install();
        theme.textSizes = {{API::TextType::Title, 46, 6},
                           {API::TextType::Text, 36, 4},
                           {API::TextType::Info, 28, 3}};
    }

    // The scene up to its first screen, and the context of the templates.
    void StartScene() {
        StartWith(emergencyLink);
        context.emplace(SceneContext{*saved, *session, theme, skin, linkers, *manager});
        linkers.popUp.Constructor(PopUpTemplate::Make(*context));
        scene.RunFrames(1);
    }

    // The first node of that name under `root`, depth first.
    static engine::Node& Named(const engine::Node& root, const std::string& name) {
        if (engine::Node* found = Search(root, name)) {
            return *found;
        }
        throw std::runtime_error("no node named " + name);
    }
    // A finger pressed and lifted at the centre of the node, through the
    // scene's input routing: what covers it or is not interactable takes the
    // touch as it would on a phone.
    void Tap(const engine::Node& root, const std::string& name) {
        // Laid out as the renderer would before the frame is shown.
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene.Root());
        const engine::ScreenRect rect = engine::RectResolver::ScreenRectOf(Named(root, name));
        TapAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
    }
    // The same at a point of the screen, in reference units from the top left.
    void TapAt(engine::Vector2 point) {
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Down, point});
        scene.RunFrames(1);
        scene.GetInput().QueuePointer({0, engine::PointerPhase::Up, point});
        scene.RunFrames(1);
    }

  private:
    platform::ServiceSet WithPermissions() {
        platform::ServiceSet set = platform::Services::Current();
        set.permissions = &permissions;
        return set;
    }
    static engine::Node* Search(const engine::Node& root, const std::string& name) {
        for (const auto& child : root.Children()) {
            if (child->Name() == name) {
                return child.get();
            }
            if (engine::Node* found = Search(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }
};

}  // namespace halden::test
