// The node tree of the weather warnings screen: the title and the share
// button, the painted map of the region with one button per sub-region, the
// cards in a list view with the no-warning panel in its place, and the
// advice panel over the whole content.
#include "scene/WarningMenuTemplate.h"

#include <array>
#include <cmath>

#include "data/AppSavedData.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Mask.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "map/RegionPicker.h"
#include "map/YouAreHereMark.h"
#include "platform/Assets.h"
#include "scene/MainScreenFrame.h"
#include "scene/MapPictures.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "scene/WeatherWarningPrefabTemplate.h"
#include "screens/VellNativeShare.h"
#include "shell/PopUpSuggestion.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using WarningLocal = API::WarningLocal;
using engine::Node;
using engine::TextAnchor;

// The artwork's canvas and the part of it the screen shows (the sea round
// the islands trimmed), in the artwork's units.
constexpr float kArtWidth = 1000;
constexpr float kArtHeight = 600;
constexpr float kShownLeft = 40;
constexpr float kShownTop = 80;
constexpr float kShownWidth = 940;
constexpr float kShownHeight = 440;
constexpr float kMapTop = 130;
// Whole pixels at the reference size for every picture: a picture placed
// between pixels, or clipped by a frame that is, is filtered at every frame.
constexpr float kMapScale = 1.1f;
constexpr float kMapWidth = kShownWidth * kMapScale;
constexpr float kMapHeight = kShownHeight * kMapScale;
constexpr float kListTop = kMapTop + 494;  // below the map
constexpr float kRaise = 12;               // how far a selected area rises
constexpr float kOutline = 5;              // the selected area's dark rim
constexpr float kSelectClip = 0.2f;        // seconds
constexpr float kOuterIsleMargin = 36;     // touches this close to the small isle select it
constexpr float kAdviceFade = 0.25f;

struct Area {
    WarningLocal local;
    const char* name;
    const char* art;  // the area's own shape, under assets/
};

// Drawn in this order: the smaller areas over the larger.
constexpr std::array<Area, 4> kAreas = {{
    {WarningLocal::SS, "SouthShoreArea", "art/map/south-shore-fill.svg"},
    {WarningLocal::UP, "UplandsArea", "art/map/mountainous-region-fill.svg"},
    {WarningLocal::NS, "NorthShoreArea", "art/map/north-coast-fill.svg"},
    {WarningLocal::OI, "OuterIsleArea", "art/map/outer-isle-fill.svg"},
}};

// Map layers are pictures in their own colours, drawn untinted, each over
// its part of the map's canvas.
engine::Image& MapLayer(Node& parent, const char* name, const engine::Sprite& sprite,
                        const MapPictures::Part& part, engine::Vector2 offset = {}) {
    engine::Image& layer = UiFactory::Panel(parent, name, engine::Color::White());
    layer.SetSprite(sprite);
    layer.SetRaycastTarget(false);
    UiFactory::Box(layer.GetNode(), std::round(part.x * kMapScale + offset.x),
                   std::round(part.y * kMapScale - offset.y), std::round(part.width * kMapScale),
                   std::round(part.height * kMapScale));
    return layer;
}

// The part of the canvas an area covers, with a little room for the edge's
// smoothing.
MapPictures::Part PartOf(const RegionOutline& outline) {
    constexpr float kRoom = 3;
    const auto [least, greatest] = outline.Bounds();
    return {least.x - kRoom, least.y - kRoom, greatest.x - least.x + 2 * kRoom,
            greatest.y - least.y + 2 * kRoom};
}

// Selected: the area rises over a shadow and gets a dark rim; the clips
// "SelectRegion" and "NotSelectRegion" run between the two states.
engine::Animation& SelectionClips(Node& button) {
    auto& clips = button.AddComponent<engine::Animation>();
    const auto clip = [](const char* name, float from, float to) {
        engine::AnimationClip made(name, kSelectClip);
        made.AddTrack("Shadow", engine::AnimatedProperty::Alpha, {{0, from}, {kSelectClip, to}});
        made.AddTrack("Raised/Outline", engine::AnimatedProperty::Alpha,
                      {{0, from}, {kSelectClip, to}});
        made.AddTrack("Raised", engine::AnimatedProperty::AnchoredPositionY,
                      {{0, from * kRaise}, {kSelectClip, to * kRaise}});
        return made;
    };
    clips.AddClip(clip("SelectRegion", 0, 1));
    clips.AddClip(clip("NotSelectRegion", 1, 0));
    return clips;
}

engine::Image& BuildArea(Node& map, const Area& area, WarningMenu& screen, RegionPicker& picker,
                         const SceneContext& context) {
    const int value = static_cast<int>(area.local);
    const MapPictures::Part part = PartOf(picker.outlines[static_cast<size_t>(value)]);
    auto& pictures = screen.areaPictures[static_cast<size_t>(value)];
    for (size_t level = 0; level < pictures.size(); ++level) {
        const auto name = NameOf(static_cast<API::WarningColorsType>(level));
        pictures[level] =
            MapPictures::Coloured(area.art, context.theme.Get_WarningColor(name), part);
    }
    // A clear image over the whole map catches the touch; the picker tells
    // which outline it fell in, so the sea and the neighbours select nothing.
    engine::Button& button = UiFactory::ButtonPanel(map, "RegionButton_" + std::to_string(value),
                                                    engine::Color::Clear());
    Node& node = button.GetNode();
    UiFactory::Fill(node);
    button.onClick.AddListener([&screen, &picker] {
        if (const auto local = picker.RegionOfRelease()) {
            screen.Press_SelectRegion(static_cast<int>(*local));
        }
    });

    engine::Image& shadow =
        MapLayer(node, "Shadow", MapPictures::Coloured(area.art, {0, 0, 0, 0.45f}, part), part,
                 {kRaise / 2, -kRaise / 2});
    shadow.GetNode().AddComponent<engine::CanvasGroup>().SetAlpha(0);

    Node& raised = node.CreateChild("Raised");
    UiFactory::Fill(raised);
    Node& outline = raised.CreateChild("Outline");
    UiFactory::Fill(outline);
    outline.AddComponent<engine::CanvasGroup>().SetAlpha(0);
    const engine::Vector2 offsets[] = {
        {kOutline, 0}, {-kOutline, 0}, {0, kOutline}, {0, -kOutline}};
    const engine::Sprite rim =
        MapPictures::Coloured(area.art, Palette(context.theme, context.skin).Ink(), part);
    for (const engine::Vector2 offset : offsets) {
        MapLayer(outline, "Rim", rim, part, offset);
    }
    engine::Image& image = MapLayer(raised, area.name, pictures[0], part);

    screen.warningMapButtons.push_back({area.local, &SelectionClips(node)});
    return image;
}

RegionPicker& BuildPicker(Node& map) {
    auto art = [](const char* relative) { return platform::Assets::Path(relative); };
    auto& picker = map.AddComponent<RegionPicker>();
    picker.artSize = {kArtWidth, kArtHeight};
    picker.outlines[0] =
        RegionPicker::OutlineOf({art("art/map/outer-isle-fill.svg")}, {}, kOuterIsleMargin);
    picker.outlines[1] = RegionPicker::OutlineOf({art("art/map/north-coast-fill.svg")}, {});
    picker.outlines[2] = RegionPicker::OutlineOf({art("art/map/mountainous-region-fill.svg")}, {});
    picker.outlines[3] = RegionPicker::OutlineOf(
        {art("art/map/quenby-fill.svg")},
        {art("art/map/north-coast-fill.svg"), art("art/map/mountainous-region-fill.svg")});
    return picker;
}

void BuildMap(Node& area, WarningMenu& screen, const SceneContext& context) {
    // The frame clips the canvas, and the touches on it, to the part shown.
    Node& frame = area.CreateChild("MapFrame");
    UiFactory::Box(frame, std::round((1080 - kMapWidth) / 2), kMapTop, std::round(kMapWidth),
                   std::round(kMapHeight));
    frame.AddComponent<engine::Mask>();
    Node& map = frame.CreateChild("Map");
    UiFactory::Box(map, std::round(-kShownLeft * kMapScale), std::round(-kShownTop * kMapScale),
                   std::round(kArtWidth * kMapScale), std::round(kArtHeight * kMapScale));
    RegionPicker& picker = BuildPicker(map);
    for (const Area& shape : kAreas) {
        engine::Image& image = BuildArea(map, shape, screen, picker, context);
        switch (shape.local) {
            case WarningLocal::OI:
                screen.outerIsleMap = &image;
                break;
            case WarningLocal::NS:
                screen.northCoastMap = &image;
                break;
            case WarningLocal::UP:
                screen.mountainRegionMap = &image;
                break;
            default:
                screen.southRegionMap = &image;
        }
    }
}

// Where each area's pin stands (0..1 of its picture from the top left): a
// point well inside the shape, clear of the neighbours drawn over it.
constexpr std::array<engine::Vector2, 4> kPinPoints = {
    {{0.5f, 0.5f}, {0.52f, 0.55f}, {0.49f, 0.75f}, {0.5f, 0.96f}}};

void BuildYouAreHere(Node& area, WarningMenu& screen, const SceneContext& context,
                     const Palette& palette) {
    auto& mark = area.AddComponent<YouAreHereMark>();
    mark.sessionData = &context.sessionData;
    mark.areas = {screen.outerIsleMap, screen.northCoastMap, screen.mountainRegionMap,
                  screen.southRegionMap};
    mark.pinPoints = kPinPoints;
    engine::Text& line =
        UiFactory::Label(area, "YouAreHereLine", "", 36, palette.Ink(), TextAnchor::MiddleLeft);
    UiFactory::Box(line.GetNode(), 40, 118, 840, 50);
    mark.line = &line;
    engine::Text& pin = UiFactory::Icon(area, "YouAreHere", 0xF34E, 72, palette.Ink());
    pin.SetRaycastTarget(false);
    engine::RectTransform& rect = pin.GetNode().Rect();
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {72, 72};
    pin.GetNode().SetActive(false);
    mark.pin = &pin.GetNode();
}

void BuildTitle(Node& area, WarningMenu& screen, const Palette& palette) {
    engine::Text& title =
        UiFactory::Label(area, "WarningTitle", "", 54, palette.Main(), TextAnchor::MiddleLeft);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), 40, 20, 840, 100);
    screen.warningTextTitle = &title;

    // The face is 120 × 100 beside the title; the touch area takes a whole
    // finger about it.
    const UiFactory::PaddedButton padded =
        UiFactory::Padded(area, "ShareButton", palette.Main(), 120, 100);
    engine::Button& share = padded.button;
    UiFactory::Box(share.GetNode(), 980 - UiFactory::kMinTouch / 2, 70 - UiFactory::kMinTouch / 2,
                   UiFactory::kMinTouch, UiFactory::kMinTouch);
    UiFactory::Fill(
        UiFactory::Icon(padded.face.GetNode(), "Icon", 0xF497, 64, engine::Color::White())
            .GetNode());
    share.onClick.AddListener([&screen] { screen.PressShare(); });
    screen.shareScreenshot = [] {
        if (VellNativeShare* service = VellNativeShare::Instance.Get()) {
            service->Share_ScreenShoot();
        }
    };
}

void BuildList(Node& area, WarningMenu& screen, const SceneContext& context,
               const Palette& palette) {
    ListView& list = ListView::Build(area, "WarningList", 20, {40, 40, 10, 30});
    UiFactory::Fill(list.GetNode(), 0, kListTop, 0, 0);
    list.estimatedRowHeight = 220;
    screen.warningsContent = &list;
    screen.weatherWarningPrefab = WeatherWarningPrefabTemplate::Make(context);

    engine::Image& panel = UiFactory::Panel(area, "NoWarning", engine::Color::White());
    panel.SetRaycastTarget(false);
    UiFactory::Box(panel.GetNode(), 40, kListTop + 10, 1000, 300);
    engine::Text& icon = UiFactory::Icon(panel.GetNode(), "Icon", 0xF599, 90, palette.Main());
    UiFactory::Box(icon.GetNode(), 0, 20, 1000, 100);
    engine::Text& text = UiFactory::Label(panel.GetNode(), "NoWarningText", "", 40, palette.Ink(),
                                          TextAnchor::MiddleCenter);
    UiFactory::Box(text.GetNode(), 40, 120, 920, 160);
    screen.noWarning = &panel.GetNode();
    screen.noWarningsDateText = &text;
}

void BuildAdvice(Node& area, WarningMenu& screen, const SceneContext& context,
                 const Palette& palette) {
    Node& root = area.CreateChild("PopUpSuggestion");
    UiFactory::Fill(root);
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& clips = root.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::FadeWithTouch("ShowNoEvent", 0, 1, kAdviceFade));
    clips.AddClip(UiFactory::FadeWithTouch("HideNoEvent", 1, 0, kAdviceFade));

    auto& popUp = root.AddComponent<PopUpSuggestion>();
    popUp.appSavedData = &context.appSavedData;
    popUp.appImageAndColors = &context.theme;
    popUp.animationPopUp = &clips;
    // A tap beside the panel closes it, as the back key does.
    engine::Button& veil = UiFactory::ButtonPanel(root, "Veil", palette.Dim());
    UiFactory::Fill(veil.GetNode());
    veil.onClick.AddListener([&popUp] { popUp.ClosePopUp(); });

    engine::Image& panel = UiFactory::Panel(root, "Panel", engine::Color::White());
    UiFactory::Centred(panel.GetNode(), 960, 880);
    engine::Image& iconTile = UiFactory::Panel(panel.GetNode(), "IconTile", palette.Ink());
    iconTile.SetRaycastTarget(false);
    UiFactory::Box(iconTile.GetNode(), 360, 40, 240, 240);
    engine::Image& icon = UiFactory::Panel(iconTile.GetNode(), "Icon", engine::Color::White());
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    UiFactory::Fill(icon.GetNode(), 20, 20, 20, 20);
    popUp.icon = &icon;
    popUp.textWarning = &UiFactory::RichLabel(panel.GetNode(), "AdviceText", 40, palette.Ink(),
                                              TextAnchor::UpperLeft);
    UiFactory::Box(popUp.textWarning->GetNode(), 60, 310, 840, 430);

    engine::Button& close = UiFactory::ButtonPanel(panel.GetNode(), "CloseButton", palette.Main());
    UiFactory::Box(close.GetNode(), 330, 746, 300, UiFactory::kMinTouch);
    UiFactory::Fill(
        UiFactory::Icon(close.GetNode(), "Icon", 0xF156, 60, engine::Color::White()).GetNode());
    close.onClick.AddListener([&popUp] { popUp.ClosePopUp(); });

    screen.popUpSuggestion = &popUp;
    screen.popUpSuggestionCanvasGroup = &group;
}

}  // namespace

engine::Template<WarningMenu> WarningMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<WarningMenu>("WarningMenu", [&context](Node& root) -> WarningMenu& {
        const Palette palette(context.theme, context.skin);
        root.AddComponent<engine::Canvas>();
        WarningMenu& screen = root.AddComponent<WarningMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        screen.appSavedData = &context.appSavedData;
        Node& area = MainScreenFrame::Build(root, screen, context);
        BuildTitle(area, screen, palette);
        BuildMap(area, screen, context);
        BuildYouAreHere(area, screen, context, palette);
        BuildList(area, screen, context, palette);
        BuildAdvice(area, screen, context, palette);
        MainScreenFrame::Finish(root, screen, context);
        return screen;
    });
}

}  // namespace halden
