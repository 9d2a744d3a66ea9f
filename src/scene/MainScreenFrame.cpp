// The header, footer and cover every main screen carries.
#include "scene/MainScreenFrame.h"

#include <array>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/HorizontalLayoutGroup.h"
#include "engine/Image.h"
#include "engine/LayoutElement.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/Linkers.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MainMenu.h"
#include "shell/SideMenuButton.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds what the main screens share: a page background, a body with banners and a content area, a
// header bar, a footer with tabs and a cover over it all. Build creates the parts in that order,
// wires header, footer and screen to one another and returns the content area for the caller to
// fill. Finish must follow once the content is in place, because it adds the cover and hands it to
// the footer that Build stored in the screen. The parts keep pointers into the context, whose data
// and linkers must therefore outlive the screen.
constexpr float kBarButton = 130;
constexpr float kBarPadding = 24;  // the bar's edges and the gap between its items
constexpr float kFlagWidth = 110;
constexpr float kFlagHeight = 74;
constexpr float kBannerPadding = 12;  // above and below a banner's text

// The item takes exactly this size in its row or column.
void Sized(Node& node, float width, float height) {
    auto& element = node.AddComponent<engine::LayoutElement>();
    element.preferredWidth = width;
    element.preferredHeight = height;
    // No flexible size, so spare room in the header goes to the logo button and not to this item.
    element.flexibleWidth = 0;
    element.flexibleHeight = 0;
}

// A square button for the header bar; its glyph fills the button, and a clear fill lets the bar's
// colour show through.
engine::Button& BarButton(Node& bar, const char* name, char32_t glyph, const engine::Color& fill) {
    engine::Button& button = UiFactory::ButtonPanel(bar, name, fill);
    Sized(button.GetNode(), kBarButton, kBarButton);
    UiFactory::Fill(
        UiFactory::Icon(button.GetNode(), "Icon", glyph, 76, engine::Color::White()).GetNode());
    return button;
}

engine::Image& Flag(Node& parent, const char* name) {
    engine::Image& flag = UiFactory::Panel(parent, name, engine::Color::White());
    flag.SetPreserveAspect(true);
    return flag;
}

// The current flag in the bar; the others in a list that drops down under it,
// right-aligned with it whatever the bar shows on its left.
void BuildLanguageList(Node& bar, Header& header, const Palette& palette) {
    // The flag is smaller than a finger; its touch area is not.
    const UiFactory::PaddedButton padded =
        UiFactory::Padded(bar, "LanguageButton", engine::Color::White(), kFlagWidth, kFlagHeight);
    engine::Button& current = padded.button;
    // The button takes the bar's full button height and the minimum touch width, while the visible
    // flag inside keeps its own smaller size.
    Sized(current.GetNode(), UiFactory::kMinTouch, kBarButton);
    engine::Image& currentFlag = padded.face;
    currentFlag.SetPreserveAspect(true);
    current.onClick.AddListener([&header] { header.Press_SelectLanguage(0); });
    // The order of flagsImages matters: the current flag is entry 0 and the choices follow as 1 to
    // 3, the same numbers that Press_SelectLanguage receives.
    header.flagsImages.push_back(&currentFlag);

    Node& list = bar.CreateChild("LanguageList");
    // The list is a child of the bar but hangs below it; without this the header's row would give
    // it a place among the buttons.
    list.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    list.AddComponent<engine::Image>().SetColor(palette.Main());
    engine::RectTransform& rect = list.Rect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    // 24 + 2 * (130 + 24) = 332: the bar's edge, then the emergency and reload buttons with their
    // gaps. Another item to the right of the flag would have to be counted here too.
    const float rightOfFlag = kBarPadding + 2 * (kBarButton + kBarPadding);
    // The choices are inset by 20 in the list, so the list starts 20 further right, at 312, and
    // their right edges fall at 332, where the language button ends.
    rect.anchoredPosition = {-(rightOfFlag - 20), -MainScreenFrame::kHeaderHeight};
    // 3 * (74 + 30) + 30 = 342: three flags with a gap of 30 above each and one below the last.
    rect.sizeDelta = {kFlagWidth + 40, 3 * (kFlagHeight + 30) + 30};
    auto& group = list.AddComponent<engine::CanvasGroup>();
    group.SetAlpha(0);
    // Transparency alone would leave the closed list catching touches meant for the content
    // beneath it, so it starts without interaction and without blocking raycasts.
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    auto& clips = list.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::Fade("LanguageDown", 0, 1, 0.2f));
    clips.AddClip(UiFactory::Fade("LanguageUp", 1, 0, 0.2f));
    for (int i = 1; i <= 3; ++i) {
        engine::Button& choice = UiFactory::ButtonPanel(list, "LanguageChoice_" + std::to_string(i),
                                                        engine::Color::Clear());
        // The tops are 30, 134 and 238; the last flag ends at 312, which leaves 30 of the list's
        // 342.
        UiFactory::Box(choice.GetNode(), 20, 30 + (i - 1) * (kFlagHeight + 30), kFlagWidth,
                       kFlagHeight);
        engine::Image& flag = Flag(choice.GetNode(), "Flag");
        UiFactory::Fill(flag.GetNode());
        // The number is copied, so each choice keeps its own; the header is held by reference.
        choice.onClick.AddListener([&header, i] { header.Press_SelectLanguage(i); });
        header.flagsImages.push_back(&flag);
    }
    header.safeZoneLanguage = &group;
    header.laguageAnimation = &clips;
}

// A band of the body over the content, as high as its text needs in the
// current language: while shown it pushes the content down.
Node& Banner(Node& body, const char* name, const engine::Color& color) {
    engine::Image& banner = UiFactory::Panel(body, name, color);
    Node& node = banner.GetNode();
    auto& column = node.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {kBarPadding, kBarPadding, kBannerPadding, kBannerPadding};
    column.childForceExpandHeight = false;
    // Banners start hidden; the header gets pointers to them in Build so that it can show them.
    node.SetActive(false);
    return node;
}

// Between the header and the footer, from the top: the stored-content
// marker, the update banner and the content area, which takes the rest.
Node& BuildBody(Node& root, const Palette& palette, Node*& local, Node*& update,
                engine::RichText*& updateText) {
    Node& body = root.CreateChild("Body");
    // The insets keep the body clear of the header above and the footer below.
    UiFactory::Fill(body, 0, MainScreenFrame::kHeaderHeight, 0, MainScreenFrame::kFooterHeight);
    auto& column = body.AddComponent<engine::VerticalLayoutGroup>();
    column.childForceExpandHeight = false;

    // The order of creation is the order in the column. The banners are passed out through the
    // parameters because the header that will hold them does not exist yet.
    local = &Banner(body, "LocalDataMarker", palette.Accent());
    engine::Text& localText = UiFactory::Label(*local, "Label", "", 30, engine::Color::White());
    localText.GetNode().AddComponent<TranslateText>().translationTag = "HEADER_LOCAL_DATA";

    update = &Banner(body, "UpdateBanner", palette.Main());
    updateText = &UiFactory::RichLabel(*update, "Label", 30, engine::Color::White(),
                                       TextAnchor::MiddleCenter);

    Node& area = body.CreateChild("AreaMenu");
    UiFactory::Fill(area);
    auto& rest = area.AddComponent<engine::LayoutElement>();
    // The area asks for no height of its own, however tall its content, and takes what the banners
    // leave: in a body of 1600, a banner of 60 leaves it 1540.
    rest.minHeight = 0;
    rest.preferredHeight = 0;
    rest.flexibleHeight = 1;
    return area;
}

// Left to right, evenly spaced: the side-menu button, the back arrow (only on
// screens with a way back: hidden, it takes no room), the name, which takes
// what is left, the current flag, reload and emergency.
Header& BuildHeader(Node& root, MainMenu& screen, const SceneContext& context,
                    const Palette& palette) {
    engine::Image& bar = UiFactory::Panel(root, "Header", palette.Main());
    UiFactory::TopBand(bar.GetNode(), 0, MainScreenFrame::kHeaderHeight);
    Node& node = bar.GetNode();
    auto& row = node.AddComponent<engine::HorizontalLayoutGroup>();
    row.padding = {kBarPadding, kBarPadding, 0, 0};
    row.spacing = kBarPadding;
    row.childAlignment = TextAnchor::MiddleLeft;
    row.childForceExpandWidth = false;
    row.childForceExpandHeight = false;

    // Added before the buttons, since their listeners refer to it.
    Header& header = node.AddComponent<Header>();
    header.appSavedData = &context.appSavedData;
    header.appImageAndColors = &context.theme;
    header.sessionData = &context.sessionData;
    header.emergencyMenu = &context.linkers.emergencyMenu;
    header.haldenMenu = &context.linkers.haldenMenu;
    header.loadingPop = &context.linkers.loadingPop;
    header.currentMenu = &screen;

    engine::Button& side = BarButton(node, "SideMenuButton", 0xF35C, engine::Color::Clear());
    // The opener sits on the button's own node and records the screen it opens the side menu from.
    auto& opener = side.GetNode().AddComponent<SideMenuButton>();
    opener.fromMenu = &screen;
    opener.sideMenu = &context.linkers.sideMenu;
    side.onClick.AddListener([&opener] { opener.OpenSideMenu(); });

    engine::Button& back = BarButton(node, "BackButton", 0xF04D, engine::Color::Clear());
    back.onClick.AddListener([&header] { header.Press_OnBack(); });
    back.GetNode().SetActive(false);  // screens with a way back show it
    header.backButton = &back.GetNode();

    engine::Button& logo = UiFactory::ButtonPanel(node, "LogoButton", engine::Color::Clear());
    auto& rest = logo.GetNode().AddComponent<engine::LayoutElement>();
    // No preferred width and the row's one flexible share: the logo takes the room left by the
    // other items and gives it up when the back arrow appears.
    rest.preferredWidth = 0;
    rest.flexibleWidth = 1;
    rest.preferredHeight = kBarButton;
    engine::Text& name = UiFactory::Label(logo.GetNode(), "Label", "Halden", 64,
                                          engine::Color::White(), TextAnchor::MiddleLeft);
    name.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(name.GetNode());
    logo.onClick.AddListener([&header] { header.Press_Halden(); });

    // The list's position assumes that exactly the two buttons below follow the flag, so keep this
    // order.
    BuildLanguageList(node, header, palette);
    BarButton(node, "ReloadButton", 0xF453, engine::Color::Clear()).onClick.AddListener([&header] {
        header.Press_LoadOnlineData();
    });
    BarButton(node, "EmergencyButton", 0xF3F2, palette.Emergency()).onClick.AddListener([&header] {
        header.Press_Emergency();
    });
    return header;
}

// What a tab looks like: node name, picture and translation key. What it does is in the slot table
// of BuildFooter.
struct TabArt {
    const char* name;
    SpriteSheet icon;
    const char* labelKey;
};

// The order gives the tabs from left to right and must match the slots in BuildFooter, which are
// paired with these by index.
constexpr std::array<TabArt, 6> kTabs = {{
    {"WeatherTab", SpriteSheet::WeatherMenu, "FOOTER_WARNINGS"},
    {"OccasionTab", SpriteSheet::MapMenu, "FOOTER_OCCASIONS"},
    {"NotificationTab", SpriteSheet::NotificationMenu, "FOOTER_NOTIFICATIONS"},
    {"ContactTab", SpriteSheet::ContactMenu, "FOOTER_CONTACTS"},
    {"BookTab", SpriteSheet::BookMenu, "FOOTER_BOOKS"},
    {"ProfileTab", SpriteSheet::ProfileMenu, "FOOTER_PROFILE"},
}};

// Pointers to the components of a finished tab, for the footer to keep; the tab's nodes hold the
// components themselves.
struct BuiltTab {
    engine::Button* button;
    engine::CanvasGroup* highlight;
    engine::Animation* clips;
};

// Draws a tab's icon and label in one colour. BuildTab calls it twice with the same positions, so
// the lit face lies exactly over the muted one and fading it in looks like a change of colour.
void TabFace(Node& parent, const TabArt& art, const Palette& palette, const engine::Color& color) {
    engine::Image& icon = UiFactory::Panel(parent, "Icon", color);
    icon.SetSprite(palette.Picture(art.icon));
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    // 45 + 90 + 45 = 180 centres the icon in the tab; it ends at 118, and the label follows at
    // 126.
    UiFactory::Box(icon.GetNode(), 45, 28, 90, 90);
    engine::Text& label = UiFactory::Label(parent, "Label", "", 26, color);
    UiFactory::Box(label.GetNode(), 0, 126, 180, 50);
    label.GetNode().AddComponent<TranslateText>().translationTag = art.labelKey;
}

BuiltTab BuildTab(Node& bar, const TabArt& art, int index, const Palette& palette) {
    engine::Button& button = UiFactory::ButtonPanel(bar, art.name, engine::Color::Clear());
    // Six tabs of 180 fill a width of 1080; the last, index 5, starts at 900.
    UiFactory::Box(button.GetNode(), index * 180.0f, 0, 180, MainScreenFrame::kFooterHeight);
    TabFace(button.GetNode(), art, palette, palette.Muted());

    Node& lit = button.GetNode().CreateChild("Highlight");
    UiFactory::Fill(lit);
    auto& group = lit.AddComponent<engine::CanvasGroup>();
    // Tabs start unlit: the highlight is there but transparent until its clip or the footer raises
    // the alpha.
    group.SetAlpha(0);
    engine::Image& strip = UiFactory::Panel(lit, "Strip", palette.Accent());
    UiFactory::TopBand(strip.GetNode(), 0, 10);
    TabFace(lit, art, palette, palette.Main());
    auto& clips = lit.AddComponent<engine::Animation>();
    clips.AddClip(UiFactory::Fade("ShowNoEvent", 0, 1, MainScreenFrame::kHighlightFade));
    clips.AddClip(UiFactory::Fade("HideNoEvent", 1, 0, MainScreenFrame::kHighlightFade));
    return {&button, &group, &clips};
}

Footer& BuildFooter(Node& root, MainMenu& screen, const SceneContext& context,
                    const Palette& palette) {
    engine::Image& bar = UiFactory::Panel(root, "Footer", engine::Color::White());
    UiFactory::BottomBand(bar.GetNode(), 0, MainScreenFrame::kFooterHeight);
    Node& node = bar.GetNode();
    engine::Image& edge = UiFactory::Panel(node, "Edge", palette.Skin(ColorSheet::OddLineTable));
    UiFactory::TopBand(edge.GetNode(), 0, 4);

    Footer& footer = node.AddComponent<Footer>();
    footer.sessionData = &context.sessionData;
    footer.currentMenu = &screen;
    const Linkers& linkers = context.linkers;
    // These must be set before the slot table below, which copies the pointers; the loop then uses
    // the copies to ask for HasMenu.
    footer.weatherMenu = &linkers.warningMenu;
    footer.occasionMenu = &linkers.occasionMenu;
    footer.notificationMenu = &linkers.notificationMenu;
    footer.contactsMenu = &linkers.contactsMenu;
    footer.bookMenu = &linkers.bookMenu;
    footer.profileMenu = &linkers.profileMenu;

    // Ties one tab to the footer: the addresses of the three fields to fill, the method to call
    // and the linker of the screen it leads to.
    struct Slot {
        engine::Button** button;
        engine::CanvasGroup** canvas;
        engine::Animation** animation;
        void (Footer::*press)();
        const MenuLinker* linker;
    };
    // Must stay in the order of kTabs. A swapped pair would still compile, but a tab would then
    // show one screen's picture and open another.
    const std::array<Slot, 6> slots = {{
        {&footer.weatherButton, &footer.weatherCanvas, &footer.weatherAnimation,
         &Footer::Press_WarningMenu, footer.weatherMenu},
        {&footer.occasionButton, &footer.occasionCanvas, &footer.occasionAnimation,
         &Footer::Press_OccasionMenu, footer.occasionMenu},
        {&footer.notificationButton, &footer.notificationCanvas, &footer.notificationAnimation,
         &Footer::Press_NotificationMenu, footer.notificationMenu},
        {&footer.contactButton, &footer.contactCanvas, &footer.contactAnimation,
         &Footer::Press_ContactsMenu, footer.contactsMenu},
        {&footer.bookButton, &footer.bookCanvas, &footer.bookAnimation, &Footer::Press_BookMenu,
         footer.bookMenu},
        {&footer.userProfileButton, &footer.userProfileCanvas, &footer.userProfileAnimation,
         &Footer::Press_ProfileMenu, footer.profileMenu},
    }};
    for (size_t i = 0; i < slots.size(); ++i) {
        const BuiltTab tab = BuildTab(node, kTabs[i], static_cast<int>(i), palette);
        *slots[i].button = tab.button;
        *slots[i].canvas = tab.highlight;
        *slots[i].animation = tab.clips;
        // The method pointer is copied because the slot table is local and gone by the time a tab
        // is pressed.
        tab.button->onClick.AddListener([&footer, press = slots[i].press] { (footer.*press)(); });
        // Asked once, while the screen is built: a template attached later does not brighten this
        // tab. The faded tab keeps its listener and can still be pressed.
        if (!slots[i].linker->HasMenu()) {
            // Shown faded: this build does not carry that screen yet.
            tab.button->GetNode().AddComponent<engine::CanvasGroup>().SetAlpha(0.35f);
        }
    }
    return footer;
}

}  // namespace

// The screen component must already be on its node, since the header and footer keep its address
// and the screen receives theirs.
Node& MainScreenFrame::Build(Node& root, MainMenu& screen, const SceneContext& context) {
    const Palette palette(context.theme, context.skin);
    UiFactory::Fill(root);
    // A template may have added its own canvas, as the about screen does; this adds one only where
    // it is missing.
    if (!root.GetComponent<engine::Canvas>()) {
        root.AddComponent<engine::Canvas>();
    }
    // Created first so that the other parts lie over it.
    UiFactory::Fill(UiFactory::Panel(root, "Page", palette.Page()).GetNode());
    Node* local = nullptr;
    Node* update = nullptr;
    engine::RichText* updateText = nullptr;
    // The body comes before the header, so the language list that hangs from the bar lies over the
    // content. The banner pointers wait in the locals until the header exists.
    Node& area = BuildBody(root, palette, local, update, updateText);
    Header& header = BuildHeader(root, screen, context, palette);
    header.warningLocalDate = local;
    header.updateWarning = update;
    header.updateWarningText = updateText;
    // The banner becomes a button here and not in BuildBody, because its listener needs the
    // header.
    update->AddComponent<engine::Button>().onClick.AddListener(
        [&header] { header.Press_UpdateApp(); });
    Footer& footer = BuildFooter(root, screen, context, palette);
    header.footer = &footer;
    screen.appImageAndColors = &context.theme;
    screen.areaMenu = &area;
    screen.header = &header;
    screen.footer = &footer;
    return area;
}

void MainScreenFrame::Finish(Node& root, MainMenu& screen, const SceneContext& context) {
    const Palette palette(context.theme, context.skin);
    // As the last child added to the root, the cover lies over body, header and footer. It starts
    // opaque, hiding the screen until it is faded. Build must have run before this, or
    // screen.footer is not set.
    screen.footer->fixBackground =
        &UiFactory::Cover(root, palette.Page(), kCoverFade, UiFactory::CoverStart::Opaque);
}

}  // namespace halden
