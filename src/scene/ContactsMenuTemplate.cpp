// The node tree of the contacts screen.
#include "scene/ContactsMenuTemplate.h"

#include <array>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/FirstContactPrefabTemplate.h"
#include "scene/ListRows.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/SecoundContactPrefabTemplate.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"
#include "screens/Area3Content.h"
#include "shell/Header.h"
#include "text/TranslateText.h"
#include "widgets/ListView.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the tree of a screen whose three areas lie on top of one another and start out invisible.
// The first two get a heading, an empty list and a row prefab, and the third gets fixed rows built
// from a table plus a button. The builders put no contact data in; they hand pointers to the nodes
// over to the screen, or to the detail component, to be filled later. The frame comes first,
// because the areas are placed inside it and the back button is taken from its header.
constexpr float kMargin = 30;
constexpr float kHeadingHeight = 150;
constexpr float kFade = 0.25f;
constexpr engine::RectOffset kListPadding{kMargin, kMargin, 20, 30};

// An area of the screen, hidden until its "ShowNoEvent" clip plays.
engine::Animation& Area(Node& parent, const char* name) {
    Node& area = parent.CreateChild(name);
    UiFactory::Fill(area);
    auto& group = area.AddComponent<engine::CanvasGroup>();
    // The areas overlap, so a hidden one must not take touches meant for the one in view.
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& clips = area.AddComponent<engine::Animation>();
    // The three areas use the same two clip names, so a clip has to be played through the
    // animation of the area it is meant for.
    clips.AddClip(UiFactory::FadeWithTouch(std::string(NameOf(API::AnimationsName::ShowNoEvent)), 0,
                                           1, kFade));
    clips.AddClip(UiFactory::FadeWithTouch(std::string(NameOf(API::AnimationsName::HideNoEvent)), 1,
                                           0, kFade));
    return clips;
}

// The label starts empty: the caller either adds a translation tag or keeps the pointer to set the
// text later. The width runs from `left` to the right margin, so 50 gives 1000 and 180 gives 870.
engine::Text& Heading(Node& area, const SceneContext& context, const Palette& palette, float left) {
    engine::Text& title = TextSizing::Follow(
        UiFactory::Label(area, "Title", "", 46, palette.Main(), TextAnchor::MiddleLeft),
        API::TextType::Title, context);
    title.SetStyle(engine::FontStyle::Bold);
    UiFactory::Box(title.GetNode(), left, 0, 1080 - left - kMargin, kHeadingHeight);
    return title;
}

ListView& List(Node& area, const char* name) {
    ListView& list = ListView::Build(area, name, 12, kListPadding);
    // The top inset equals the heading's height, so the rows start right below the title.
    UiFactory::Fill(list.GetNode(), 0, kHeadingHeight, 0, 0);
    return list;
}

void BuildKinds(Node& area, ContactsMenu& screen, const SceneContext& context,
                const Palette& palette) {
    screen.area1 = &Area(area, "Area1");
    Node& node = screen.area1->GetNode();
    Heading(node, context, palette, kMargin + 20)
        .GetNode()
        .AddComponent<TranslateText>()
        .translationTag = "CONTACTS_MENU_TITLE";
    screen.contentArea1 = &List(node, "Kinds");
    // No rows are made here; the screen receives the list and the prefab to make them from.
    screen.firstContactPrefab = FirstContactPrefabTemplate::Make(context);
}

void BuildContacts(Node& area, ContactsMenu& screen, const SceneContext& context,
                   const Palette& palette) {
    screen.area2 = &Area(area, "Area2");
    Node& node = screen.area2->GetNode();
    // Created without a sprite, since the icon depends on the kind that is chosen.
    screen.area2Icon = &UiFactory::Picture(node, "Icon", {}, palette.Main());
    // Spans 50 to 150 across, which leaves 30 before the heading at 180.
    UiFactory::Box(screen.area2Icon->GetNode(), kMargin + 20, 25, 100, 100);
    screen.area2Title = &Heading(node, context, palette, kMargin + 150);
    screen.contentArea2 = &List(node, "Contacts");
    screen.secoundContactPrefab = SecoundContactPrefabTemplate::Make(context);
}

// Describes a row through pointers to members of Area3Content, so one builder can fill the fields
// of any row: for "PhoneRow", detail.*row.text is detail.phoneText.
struct DetailRow {
    const char* name;
    SpriteSheet icon;
    engine::Node* Area3Content::*object;
    engine::Text* Area3Content::*text;
    engine::Image* Area3Content::*background;
    void (Area3Content::*press)();  // empty: the row only shows its text
};

// The order here is the order on the screen, from top to bottom. The array's size has to match the
// entries: a larger one would add rows with null member pointers, which BuildDetailRow would then
// dereference.
constexpr std::array<DetailRow, 4> kDetailRows = {{
    {"PhoneRow", SpriteSheet::Phone, &Area3Content::phoneObject, &Area3Content::phoneText,
     &Area3Content::phoneBackground, &Area3Content::Press_PhoneNumber},
    {"EmailRow", SpriteSheet::Email, &Area3Content::emailObject, &Area3Content::emailText,
     &Area3Content::emailBackground, &Area3Content::Press_Email},
    {"AddressRow", SpriteSheet::MyPosition, &Area3Content::addressObject,
     &Area3Content::addressText, &Area3Content::addressBackground, nullptr},
    {"InfoRow", SpriteSheet::QuestionMark, &Area3Content::infoObject, &Area3Content::infoText,
     &Area3Content::infoBackground, nullptr},
}};

void BuildDetailRow(Node& column, Area3Content& detail, const SceneContext& context,
                    const Palette& palette, const DetailRow& row) {
    engine::Image& background = UiFactory::Panel(column, row.name, palette.Page());
    Node& node = background.GetNode();
    // A row that leads somewhere says so with the arrow of the lists.
    const float right = row.press ? ListRows::kArrowWidth : 40;
    // The left padding of 150 keeps the text clear of the icon, which is set in by 40.
    ListRows::Column(node, {150, right, 36, 36}, 0);
    // One line of text leaves a row short of a finger; the rows touch.
    node.AddComponent<engine::LayoutElement>().minHeight = UiFactory::kMinTouch;
    ListRows::SideIcon(node, "Icon", palette.Picture(row.icon), palette.Main(),
                       ListRows::Side::Left, 40);
    engine::Text& text = TextSizing::Follow(
        UiFactory::Label(node, "Text", "", 38, palette.Ink(), TextAnchor::MiddleLeft),
        API::TextType::Text, context);
    if (row.press) {
        // The method pointer is copied into the listener, while the detail is held by reference;
        // it sits on the area that contains this row. Rows without a method get no button at all.
        node.AddComponent<engine::Button>().onClick.AddListener(
            [&detail, press = row.press] { (detail.*press)(); });
        ListRows::Arrow(node, palette);
    }
    detail.*row.object = &node;
    detail.*row.text = &text;
    detail.*row.background = &background;
}

void BuildDetail(Node& area, ContactsMenu& screen, const SceneContext& context,
                 const Palette& palette) {
    screen.area3 = &Area(area, "Area3");
    Node& node = screen.area3->GetNode();
    Area3Content& detail = node.AddComponent<Area3Content>();
    detail.appSavedData = &context.appSavedData;
    detail.appImageAndColors = &context.theme;
    detail.sessionData = &context.sessionData;
    detail.titleIcon = &UiFactory::Picture(node, "Icon", {}, palette.Main());
    UiFactory::Box(detail.titleIcon->GetNode(), kMargin + 20, 25, 100, 100);
    detail.titleText = &Heading(node, context, palette, kMargin + 150);
    detail.titleSubText = &TextSizing::Follow(
        UiFactory::Label(node, "Name", "", 42, palette.Ink(), TextAnchor::MiddleLeft),
        API::TextType::Text, context);
    detail.titleSubText->SetStyle(engine::FontStyle::Bold);
    // Ends at 150 + 130 = 280, so the column of rows, which starts at 300, leaves a gap of 20.
    UiFactory::Box(detail.titleSubText->GetNode(), kMargin + 20, kHeadingHeight, 1080 - 100, 130);

    Node& column = node.CreateChild("Rows");
    UiFactory::Box(column, kMargin, kHeadingHeight + 150, 1080 - 2 * kMargin, 900);
    auto& layout = column.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 0;
    // Without this the rows would be stretched to share the column's 900 units.
    layout.childForceExpandHeight = false;
    for (const DetailRow& row : kDetailRows) {
        BuildDetailRow(column, detail, context, palette, row);
    }
    // The column's spacing is 0 so that the rows touch; the room above the button therefore needs
    // an element of its own.
    column.CreateChild("Gap").AddComponent<engine::LayoutElement>().preferredHeight = 40;
    // As a child of the column, the button moves with the height the rows take up instead of
    // keeping a fixed place.
    engine::Button& directions = UiFactory::ButtonPanel(column, "DirectionsButton", palette.Main());
    directions.GetNode().AddComponent<engine::LayoutElement>().preferredHeight = 140;
    directions.onClick.AddListener([&detail] { detail.Press_GotoDirection(); });
    engine::Text& label =
        UiFactory::Label(directions.GetNode(), "Label", "", 40, engine::Color::White());
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(label.GetNode());
    label.GetNode().AddComponent<TranslateText>().translationTag = "CONTACTS_MENU_DIRECTIONS";
    screen.area3Content = &detail;
}

}  // namespace

engine::Template<ContactsMenu> ContactsMenuTemplate::Make(const SceneContext& context) {
    // The context is captured by reference and has to stay alive for as long as the template can
    // build screens.
    return engine::Template<ContactsMenu>("ContactsMenu", [&context](Node& root) -> ContactsMenu& {
        const Palette palette(context.theme, context.skin);
        root.AddComponent<engine::Canvas>();
        ContactsMenu& screen = root.AddComponent<ContactsMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        screen.appSavedData = &context.appSavedData;
        Node& area = MainScreenFrame::Build(root, screen, context);
        BuildKinds(area, screen, context, palette);
        BuildContacts(area, screen, context, palette);
        BuildDetail(area, screen, context, palette);
        // The header exists only once MainScreenFrame::Build has run on this screen.
        screen.backbotton = screen.header->backButton;
        MainScreenFrame::Finish(root, screen, context);
        return screen;
    });
}

}  // namespace halden
