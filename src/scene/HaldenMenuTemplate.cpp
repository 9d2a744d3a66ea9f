// The node tree of the about screen.
#include "scene/HaldenMenuTemplate.h"

#include <array>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "scene/MainScreenFrame.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/TextSizing.h"
#include "scene/UiFactory.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the about screen inside the shared main-screen frame: a banner with the service's name
// and version, then a column of link buttons made from one table. Each table entry pairs a button
// with the screen method it calls, and either with a screen field that receives its label or with
// a translation key. The screen component must exist before the frame and the links, because they
// store pointers in it and call it when pressed.
constexpr float kMargin = 50;
// 1080 - 2 * 50 = 980; the positions below count on a content area 1080 wide.
constexpr float kRowWidth = 1080 - 2 * kMargin;
constexpr float kRowHeight = 130;
constexpr float kRowGap = 24;

// One row of the link table. A non-null text member marks a row of the service; the row is then
// coloured differently and its labelKey is not read.
struct Link {
    const char* name;
    SpriteSheet icon;
    void (HaldenMenu::*press)();
    const char* labelKey;  // empty: the row shows a text of the service
    engine::Text* HaldenMenu::*text;
};

// The service's card, then the links about the app, top to bottom.
constexpr std::array<Link, 6> kLinks = {{
    {"EmailButton", SpriteSheet::Email, &HaldenMenu::Press_Email, "", &HaldenMenu::emailText},
    {"PhoneButton", SpriteSheet::Phone, &HaldenMenu::Press_Phone, "", &HaldenMenu::phoneText},
    {"SiteButton", SpriteSheet::Website, &HaldenMenu::Press_Site, "", &HaldenMenu::websiteText},
    {"DataProtectionButton", SpriteSheet::QuestionMark, &HaldenMenu::Press_DataProtection,
     "HD_MENU_DATA_PROTECTION", nullptr},
    {"TermsButton", SpriteSheet::Panflets, &HaldenMenu::Press_TC, "HD_MENU_TERMS", nullptr},
    {"MakerButton", SpriteSheet::Vellsoft_APP, &HaldenMenu::Press_Vellsoft, "HD_MENU_MAKER",
     nullptr},
}};

void BuildLink(Node& area, HaldenMenu& screen, const SceneContext& context, const Palette& palette,
               const Link& link, float y) {
    // This one test decides the colours and where the label comes from: service rows are white
    // with coloured icons, the others are filled with the main colour and have white icons and
    // text.
    const bool serviceRow = link.text != nullptr;
    engine::Button& button = UiFactory::ButtonPanel(
        area, link.name, serviceRow ? engine::Color::White() : palette.Main());
    UiFactory::Box(button.GetNode(), kMargin, y, kRowWidth, kRowHeight);
    const engine::Color ink = serviceRow ? palette.Main() : engine::Color::White();
    engine::Image& icon =
        UiFactory::Picture(button.GetNode(), "Icon", palette.Picture(link.icon), ink);
    UiFactory::Box(icon.GetNode(), 35, 25, 80, 80);
    engine::Text& label =
        TextSizing::Follow(UiFactory::Label(button.GetNode(), "Label", "", 40,
                                            serviceRow ? palette.Ink() : engine::Color::White(),
                                            TextAnchor::MiddleLeft),
                           API::TextType::Text, context);
    // The label starts 35 after the icon, which ends at 115, and stops 30 before the row's right
    // edge: 150 + 800 = 950 of 980.
    UiFactory::Box(label.GetNode(), 150, 0, kRowWidth - 180, kRowHeight);
    if (serviceRow) {
        // The label is created empty and handed to the screen through the member named in the
        // table, so these rows carry no TranslateText.
        screen.*link.text = &label;
    } else {
        label.SetStyle(engine::FontStyle::Bold);
        label.GetNode().AddComponent<TranslateText>().translationTag = link.labelKey;
    }
    // The method pointer is copied into the listener, while the screen is held by reference and
    // must live as long as the button can be pressed.
    button.onClick.AddListener([&screen, press = link.press] { (screen.*press)(); });
}

void BuildBanner(Node& area, HaldenMenu& screen, const Palette& palette) {
    engine::Image& banner = UiFactory::Panel(area, "Banner", engine::Color::White());
    banner.SetSprite(palette.Picture(SpriteSheet::banner));
    banner.SetPreserveAspect(true);
    UiFactory::Box(banner.GetNode(), 0, 0, 1080, 300);
    engine::Text& service = UiFactory::Label(area, "ServiceName", "", 44, palette.Main());
    service.SetStyle(engine::FontStyle::Bold);
    // The name takes 330 to 400 and the version 400 to 460, which leaves 40 before the first link
    // at 500.
    UiFactory::Box(service.GetNode(), kMargin, 330, kRowWidth, 70);
    service.GetNode().AddComponent<TranslateText>().translationTag = "HD_MENU_SERVICE";
    screen.version = &UiFactory::Label(area, "VersionText", "", 34, palette.Muted());
    UiFactory::Box(screen.version->GetNode(), kMargin, 400, kRowWidth, 60);
}

}  // namespace

engine::Template<HaldenMenu> HaldenMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<HaldenMenu>("HaldenMenu", [&context](Node& root) -> HaldenMenu& {
        const Palette palette(context.theme, context.skin);
        root.AddComponent<engine::Canvas>();
        HaldenMenu& screen = root.AddComponent<HaldenMenu>();
        // Main screens replace the stack: each carries its own header and footer.
        screen.resetMenuStackOnStart = true;
        screen.appSavedData = &context.appSavedData;
        Node& area = MainScreenFrame::Build(root, screen, context);
        BuildBanner(area, screen, palette);
        // Tops of the rows: 500, 654 and 808 for the service, then 1010, 1164 and 1318 after the
        // wider gap. The test on index 3 relies on the first three entries of kLinks being the
        // service's.
        float y = 500;
        for (size_t i = 0; i < kLinks.size(); ++i) {
            // A wider gap parts the service's card from the links about the app.
            y += i == 3 ? 2 * kRowGap : 0;
            BuildLink(area, screen, context, palette, kLinks[i], y);
            y += kRowHeight + kRowGap;
        }
        // Comes after the content, since it lays the cover over the screen and needs the footer
        // that Build stored in it.
        MainScreenFrame::Finish(root, screen, context);
        return screen;
    });
}

}  // namespace halden
