// A small node tree for the general pop-up, with every field wired, for the
// tests of the screens that open it.
#pragma once

#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "shell/Menu.h"
#include "shell/PopUp.h"

namespace halden::test {

// Builds a pop-up on a canvas each time the template is instantiated. Two local helpers create
// named child nodes under the root and return pointers to their components, which go straight into
// the pop-up's fields. Those fields point into the node tree, so they are valid only while its
// nodes live.
inline engine::Template<Menu> PopUpTemplate() {
    return engine::Template<PopUp>("PopUp", [](engine::Node& root) -> PopUp& {
        root.AddComponent<engine::Canvas>();
        auto& popUp = root.AddComponent<PopUp>();
        // Each icon carries a sprite named after it, so tests can tell which shows.
        auto image = [&root](const std::string& name) {
            auto* shown = &root.CreateChild(name).AddComponent<engine::Image>();
            // Only the name is set here; the sprite is given no picture.
            engine::Sprite sprite;
            sprite.name = name;
            shown->SetSprite(sprite);
            return shown;
        };
        // Passing `label` adds a "Text" child and stores its component through the pointer:
        // CenterButton fills `centerButtonText` this way, while Background passes none and gets no
        // child.
        auto button = [&root](const std::string& name, engine::Text** label = nullptr) {
            engine::Node& node = root.CreateChild(name);
            if (label) {
                *label = &node.CreateChild("Text").AddComponent<engine::Text>();
            }
            return &node.AddComponent<engine::Button>();
        };
        popUp.correctIcon = image("CorrectIcon");
        popUp.informationIcon = image("InformationIcon");
        popUp.questionMarkIcon = image("QuestionMarkIcon");
        popUp.warningIcon = image("WarningIcon");
        popUp.serverErrorIcon = image("ServerErrorIcon");
        popUp.icon = image("Icon");
        popUp.mask = &root.CreateChild("Mask");
        // The photo hangs under the mask, not the root, so `mask` has to be assigned first. Unlike
        // the icons, it starts without a named sprite.
        popUp.photo = &popUp.mask->CreateChild("Photo").AddComponent<engine::Image>();
        popUp.description = &root.CreateChild("Description").AddComponent<engine::Text>();
        popUp.background = button("Background");
        popUp.centerButton = button("CenterButton", &popUp.centerButtonText);
        popUp.leftButton = button("LeftButton", &popUp.leftButtonText);
        popUp.rightButton = button("RightButton", &popUp.rightButtonText);
        popUp.upperLeftButton = button("UpperLeftButton");
        popUp.upperRightButton = button("UpperRightButton");
        return popUp;
    });
}

}  // namespace halden::test
