// The node tree of the destination search.
#include "scene/SelectDestinationMenuTemplate.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "map/DestinationFinder.h"
#include "scene/Linkers.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "shell/AppImageAndColors.h"
#include "text/TranslateText.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Lays the search for a destination over a map and provides the button that leads to it. Make
// builds the screen inside one frame that fills the root; its helpers put the controls there and
// store in the screen the ones it needs later. Presses go straight to the screen's methods through
// handlers that hold a reference to it. AddFindPlaceButton works on another screen: it puts a
// finder on a new button and gives it that screen and the linker of the search.
constexpr float kMargin = 30;
constexpr float kBarHeight = 140;
constexpr float kRowHeight = 130;
constexpr float kButtonHeight = 140;
constexpr float kRoundButton = 140;
constexpr float kPin = 120;
constexpr float kFindButton = 110;
constexpr char32_t kMagnify = 0xF349;
constexpr char32_t kClose = 0xF156;
constexpr char32_t kMarker = 0xF34E;
constexpr char32_t kCrosshairs = 0xF1A4;

// A square of `size` at `offset` from the parent's corner `corner` (0 or 1
// per axis, the engine counting upwards).
void Corner(Node& node, engine::Vector2 corner, engine::Vector2 offset, float size) {
    // Anchors and pivot coincide, so the offset runs from corner to corner: at {1, 1} it has to be
    // negative on both axes to move the square inwards, at {1, 0} negative in x and positive in y.
    engine::RectTransform& rect = node.Rect();
    rect.anchorMin = rect.anchorMax = rect.pivot = corner;
    rect.anchoredPosition = offset;
    rect.sizeDelta = {size, size};
}

// Returns its argument so that the call can be nested in a placement; the labels passed in are
// created empty and get their wording through the key.
engine::Text& Translated(engine::Text& text, const char* key) {
    text.GetNode().AddComponent<TranslateText>().translationTag = key;
    return text;
}

// The palette is captured by value because the template is stored in the screen and outlives the
// palette it was made from, a local of Make's builder.
engine::Template<engine::Button> RowTemplate(const Palette& palette) {
    return engine::Template<engine::Button>(
        "DestinationRow", [palette](Node & root) -> auto& {
            root.AddComponent<engine::LayoutElement>().preferredHeight = kRowHeight;
            root.AddComponent<engine::Image>();  // white
            engine::Button& row = root.AddComponent<engine::Button>();
            engine::Text& label =
                UiFactory::Label(root, "Label", "", 38, palette.Ink(), TextAnchor::MiddleLeft);
            UiFactory::Fill(label.GetNode(), 40, 0, 40, 0);
            // The label and the line below let touches through to the row's own image, so the
            // whole row acts as the button.
            label.SetRaycastTarget(false);
            engine::Image& line = UiFactory::Panel(root, "Line", palette.Page());
            UiFactory::BottomBand(line.GetNode(), 0, 2);
            line.SetRaycastTarget(false);
            return row;
        });
}

void BuildSearchBar(Node& frame, SelectDestinationMenu& screen, const Palette& palette) {
    engine::Image& bar = UiFactory::Panel(frame, "SearchBar", engine::Color::White());
    UiFactory::TopBand(bar.GetNode(), kMargin, kBarHeight, kMargin);

    engine::Text& icon = UiFactory::Icon(bar.GetNode(), "SearchIcon", kMagnify, 70, palette.Main());
    UiFactory::Box(icon.GetNode(), 20, 0, 100, kBarHeight);
    screen.searchIcon = &icon.GetNode();
    engine::Animation& spinner = UiFactory::Spinner(
        bar.GetNode(), "SearchLoading", palette.Picture(SpriteSheet::loading), palette.Main(), 70);
    // Centred on the icon's box, so the two share one spot: 35 + 70 / 2 = 20 + 100 / 2 = 70
    // across, and (140 - 70) / 2 = 35 from the top.
    UiFactory::Box(spinner.GetNode(), 35, (kBarHeight - 70) / 2, 70, 70);
    screen.searchLoading = &spinner;

    engine::Button& box =
        UiFactory::ButtonPanel(bar.GetNode(), "DestinationInput", engine::Color::Clear());
    // Begins past the icon's box, which ends at 20 + 100 = 120, and stops 140 short of the right
    // edge, where the square of the close button goes.
    UiFactory::Fill(box.GetNode(), 130, 0, kBarHeight, 0);
    auto& input = box.GetNode().AddComponent<engine::InputField>();
    input.characterLimit = 200;
    engine::Text& text =
        UiFactory::Label(box.GetNode(), "Text", "", 40, palette.Ink(), TextAnchor::MiddleLeft);
    UiFactory::Fill(text.GetNode());
    input.textComponent = &text;
    engine::Text& placeholder =
        Translated(UiFactory::Label(box.GetNode(), "Placeholder", "", 40, palette.Muted(),
                                    TextAnchor::MiddleLeft),
                   "SELECTDESTINATION_PLACEHOLDER");
    UiFactory::Fill(placeholder.GetNode());
    input.placeholder = &placeholder;
    box.onClick.AddListener([&screen] { screen.EditDestination(); });
    screen.inputField = &input;

    engine::Button& close =
        UiFactory::ButtonPanel(bar.GetNode(), "CloseDestinationButton", engine::Color::Clear());
    UiFactory::Fill(
        UiFactory::Icon(close.GetNode(), "Icon", kClose, 70, palette.Muted()).GetNode());
    Corner(close.GetNode(), {1, 1}, {0, 0}, kBarHeight);
    close.onClick.AddListener([&screen] { screen.Close(); });
}

void BuildSuggestions(Node& frame, SelectDestinationMenu& screen, const Palette& palette) {
    ListView& list = ListView::Build(frame, "DestinationRows", 0, {0, 0, 0, 0});
    // Only the rows take touches: below fewer rows than the box holds, the
    // map shows through and a drag there moves it.
    list.GetNode().GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Starts at 30 + 140 + 10 = 180, just below the search bar, and is 5 * 130 = 650 high: room
    // for exactly the five rows.
    UiFactory::TopBand(list.GetNode(), kMargin + kBarHeight + 10,
                       SelectDestinationMenuTemplate::kSuggestionRows * kRowHeight, kMargin);
    screen.searchResultsLayout = &list;
    // One slot per row the box has room for; both sizes come from the same constant and have to
    // change together.
    screen.searchedLocations.resize(SelectDestinationMenuTemplate::kSuggestionRows);
    screen.rowTemplate = RowTemplate(palette);
}

void BuildButtons(Node& frame, SelectDestinationMenu& screen, const Palette& palette) {
    // Centred counts dy downwards, so -60 lifts the 120 square by half its height and its lower
    // edge lies on the centre.
    engine::Text& pin = UiFactory::Icon(frame, "CentrePin", kMarker, kPin, palette.Emergency());
    // The pin's tip, not its middle, marks the centre.
    UiFactory::Centred(pin.GetNode(), kPin, kPin, 0, -kPin / 2);
    // The pin stands in the middle of the map, where it would otherwise swallow the start of a
    // drag.
    pin.SetRaycastTarget(false);

    engine::Button& mine =
        UiFactory::ButtonPanel(frame, "MyLocationButton", engine::Color::White());
    UiFactory::Fill(
        UiFactory::Icon(mine.GetNode(), "Icon", kCrosshairs, 80, palette.Main()).GetNode());
    // Stands 2 * 30 + 140 = 200 from the bottom: the select button fills 30 to 170, which leaves a
    // gap of 30. The right inset of 60 equals that button's side margin, so their right edges line
    // up.
    Corner(mine.GetNode(), {1, 0}, {-kMargin - 30, 2 * kMargin + kButtonHeight}, kRoundButton);
    mine.onClick.AddListener([&screen] { screen.GoToMyLocation(); });

    engine::Button& select = UiFactory::ButtonPanel(frame, "SelectLocationButton", palette.Main());
    UiFactory::BottomBand(select.GetNode(), kMargin, kButtonHeight, kMargin + 30);
    UiFactory::Fill(
        Translated(UiFactory::Label(select.GetNode(), "Label", "", 44, engine::Color::White()),
                   "SELECTDESTINATION_SELECT")
            .GetNode());
    select.onClick.AddListener([&screen] { screen.SelectLocation(); });
    screen.selectLocationButton = &select;
}

}  // namespace

engine::Template<SelectDestinationMenu> SelectDestinationMenuTemplate::Make(
    const SceneContext& context) {
    return engine::Template<SelectDestinationMenu>(
        "SelectDestinationMenu", [&context](Node& root) -> SelectDestinationMenu& {
            const Palette palette(context.theme, context.skin);
            // The same fade goes to OverlayRoot, which makes the clips, and to Overlay, which sets
            // the menu's closing time; with two different values the closing time would no longer
            // match the Hide clip.
            UiFactory::OverlayRoot(root, kFade);
            auto& screen = root.AddComponent<SelectDestinationMenu>();
            // The map below stays live: it is what the user drags.
            screen.disableMenusUnder = false;
            UiFactory::Overlay(screen, kFade);
            Node& frame = root.CreateChild("MapFrame");
            UiFactory::Fill(frame);
            screen.mapFrame = &frame;
            BuildSearchBar(frame, screen, palette);
            BuildButtons(frame, screen, palette);
            BuildSuggestions(frame, screen, palette);
            return screen;
        });
}

// The finder stores the address of `screen`, so the screen has to live as long as the button. The
// finder is returned so that the caller can reach it.
DestinationFinder& SelectDestinationMenuTemplate::AddFindPlaceButton(engine::Node& area,
                                                                     Menu& screen, float top,
                                                                     const SceneContext& context) {
    const Palette palette(context.theme, context.skin);
    const UiFactory::PaddedButton padded =
        UiFactory::Padded(area, "FindPlaceButton", palette.Main(), kFindButton, kFindButton);
    engine::Button& button = padded.button;
    // Where the search bar goes, so the open search covers it; the touch
    // area reaches past the face into the margin.
    const float overhang = (UiFactory::kMinTouch - kFindButton) / 2;
    // The face is centred in the touch square, `overhang` inside each edge, so it ends up (30 -
    // overhang) + overhang = 30 from the right and top + 30 from the top, whatever kMinTouch is.
    Corner(button.GetNode(), {1, 1}, {-(kMargin - overhang), -(top + kMargin - overhang)},
           UiFactory::kMinTouch);
    UiFactory::Fill(
        UiFactory::Icon(padded.face.GetNode(), "Icon", kMagnify, 64, engine::Color::White())
            .GetNode());
    auto& finder = button.GetNode().AddComponent<DestinationFinder>();
    finder.buttonGroup = &button.GetNode().AddComponent<engine::CanvasGroup>();
    finder.screen = &screen;
    finder.selectDestinationMenu = &context.linkers.selectDestinationMenu;
    finder.markerPicture = context.theme.iconChosenPlace;
    button.onClick.AddListener([&finder] { finder.Press_FindPlace(); });
    return finder;
}

}  // namespace halden
