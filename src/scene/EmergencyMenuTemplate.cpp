// The node tree of the emergency screen.
#include "scene/EmergencyMenuTemplate.h"

#include <array>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

struct Kind {
    SpriteSheet art;
    const char* labelKey;
};

// In the order of the arguments the buttons are wired with; 3 is the
// general emergency.
constexpr std::array<Kind, 4> kKinds = {{
    {SpriteSheet::FireEmergencie, "EMERGENCY_MENU_FIRE"},
    {SpriteSheet::EmergencyServices, "EMERGENCY_MENU_AMBULANCE"},
    {SpriteSheet::WalksEmergencie, "EMERGENCY_MENU_HIKING"},
    {SpriteSheet::Phone, "EMERGENCY_MENU_GENERAL"},
}};

constexpr float kTileWidth = 470;
constexpr float kTilesTop = 230;     // under the header text
constexpr float kTilesBottom = 400;  // over the create-profile button and the note
constexpr float kGap = 40;
constexpr float kProfileBottom = 230;  // from the area's bottom edge
constexpr float kNoteHeight = 190;

// A rectangle `width` wide at `x`, whose lower and upper edges sit at a
// fraction of the area's height plus an offset upwards: the tiles share what
// the area has between the texts, however the marker and the banner above
// the area shrink it.
void Between(Node& node, float x, float width, float lowAnchor, float lowOffset, float highAnchor,
             float highOffset) {
    engine::RectTransform& rect = node.Rect();
    rect.anchorMin = {0, lowAnchor};
    rect.anchorMax = {0, highAnchor};
    rect.pivot = {0, 0.5f};
    rect.sizeDelta = {width, highOffset - lowOffset};
    rect.anchoredPosition = {x, (lowOffset + highOffset) / 2};
}

void BuildTile(Node& area, EmergencyMenu& screen, const Palette& palette, int argument) {
    const Kind& kind = kKinds[static_cast<size_t>(argument)];
    engine::Button& tile = UiFactory::ButtonPanel(
        area, "EmergencyButton_" + std::to_string(argument), palette.Emergency());
    const float x = 50 + static_cast<float>(argument % 2) * (kTileWidth + kGap);
    // The two rows split the room between kTilesTop and kTilesBottom at its middle.
    const float middle = (kTilesBottom - kTilesTop) / 2;
    if (argument < 2) {
        Between(tile.GetNode(), x, kTileWidth, 0.5f, middle + kGap / 2, 1, -kTilesTop);
    } else {
        Between(tile.GetNode(), x, kTileWidth, 0, kTilesBottom, 0.5f, middle - kGap / 2);
    }
    engine::Image& art = UiFactory::Panel(tile.GetNode(), "Art", engine::Color::White());
    art.SetSprite(palette.Picture(kind.art));
    art.SetPreserveAspect(true);
    art.SetRaycastTarget(false);
    UiFactory::Fill(art.GetNode(), 0, 40, 0, 150);
    engine::Text& label = UiFactory::Label(tile.GetNode(), "Label", "", 46, engine::Color::White());
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::BottomBand(label.GetNode(), 20, 110, 20);
    label.GetNode().AddComponent<TranslateText>().translationTag = kind.labelKey;
    tile.onClick.AddListener([&screen, argument] { screen.Press_EmergencyNumber(argument); });
}

void BuildCreateProfile(Node& area, EmergencyMenu& screen, const Palette& palette) {
    engine::Button& button = UiFactory::ButtonPanel(area, "CreateProfileButton", palette.Accent());
    UiFactory::BottomBand(button.GetNode(), kProfileBottom, 130, 50);
    engine::Text& icon =
        UiFactory::Icon(button.GetNode(), "Icon", 0xF004, 80, engine::Color::White());
    UiFactory::Box(icon.GetNode(), 30, 15, 100, 100);
    engine::Text& label = UiFactory::Label(button.GetNode(), "Label", "", 44,
                                           engine::Color::White(), TextAnchor::MiddleLeft);
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(label.GetNode(), 150, 0, 800, 130);
    label.GetNode().AddComponent<TranslateText>().translationTag = "EMERGENCY_MENU_CREATE_PROFILE";
    button.onClick.AddListener([&screen] { screen.Press_CreateProfile(); });
    screen.createProfileButton = &button.GetNode();
}

}  // namespace

engine::Template<EmergencyMenu> EmergencyMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<EmergencyMenu>(
        "EmergencyMenu", [&context](Node& root) -> EmergencyMenu& {
            const Palette palette(context.theme, context.skin);
            root.AddComponent<engine::Canvas>();
            EmergencyMenu& screen = root.AddComponent<EmergencyMenu>();
            // Main screens replace the stack: each carries its own header and footer.
            screen.resetMenuStackOnStart = true;
            screen.appSavedData = &context.appSavedData;
            Node& area = MainScreenFrame::Build(root, screen, context);

            screen.headerLabel = &UiFactory::RichLabel(area, "HeaderLabel", 38, palette.Ink(),
                                                       TextAnchor::MiddleCenter);
            UiFactory::Box(screen.headerLabel->GetNode(), 60, 20, 960, 190);
            for (int argument = 0; argument < 4; ++argument) {
                BuildTile(area, screen, palette, argument);
            }
            BuildCreateProfile(area, screen, palette);
            screen.footerLabel = &UiFactory::RichLabel(area, "FooterLabel", 32, palette.Ink(),
                                                       TextAnchor::MiddleCenter);
            UiFactory::BottomBand(screen.footerLabel->GetNode(),
                                  kProfileBottom - kGap / 2 - kNoteHeight, kNoteHeight, 60);
            MainScreenFrame::Finish(root, screen, context);
            return screen;
        });
}

}  // namespace halden
