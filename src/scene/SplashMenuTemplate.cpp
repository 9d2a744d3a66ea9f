// The node tree of the start-up screen.
#include "scene/SplashMenuTemplate.h"

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "scene/Linkers.h"
#include "scene/Palette.h"
#include "scene/SceneContext.h"
#include "scene/UiFactory.h"
#include "shell/AppImageAndColors.h"
#include "shell/PermitionsAndroid.h"
#include "text/TranslateText.h"

namespace halden {

namespace {

using engine::Node;
using engine::TextAnchor;

// Builds the first screen, from its picture and loading mark to its buttons, and connects it to
// the data and the linkers of the screens that may follow. Make adds the components first, since
// the handlers and helpers need the splash object, then the visible parts from back to front. The
// helpers each add one group of buttons whose presses call the splash. Parts that change while the
// app loads are stored in the splash as pointers.
void BuildSos(Node& root, SplashMenu& splash, const Palette& palette) {
    engine::Button& sos = UiFactory::ButtonPanel(root, "SOSButton", engine::Color::White());
    engine::Image& art = *sos.GetComponent<engine::Image>();
    art.SetSprite(palette.Picture(SpriteSheet::SOSCall));
    art.SetPreserveAspect(true);
    UiFactory::Centred(sos.GetNode(), 360, 360, 0, 470);
    sos.onClick.AddListener([&splash] { splash.Press_SOS(); });
}

// Where the loading text was; shown once a failed download's pop-up is closed.
void BuildRepeat(Node& root, SplashMenu& splash, const Palette& palette) {
    engine::Button& repeat = UiFactory::ButtonPanel(root, "RepeatButton", engine::Color::White());
    // Covers the band from 170 - 60 = 110 to 230 below the centre; the loading text takes 110 to
    // 190, so the two are not meant to be seen together.
    UiFactory::Centred(repeat.GetNode(), 520, 120, 0, 170);
    engine::Text& label = UiFactory::Label(repeat.GetNode(), "Label", "", 44, palette.Main());
    label.SetStyle(engine::FontStyle::Bold);
    UiFactory::Fill(label.GetNode());
    label.GetNode().AddComponent<TranslateText>().translationTag = "REPEAT";
    repeat.onClick.AddListener([&splash] { splash.ReloadMenu(); });
    // Hidden from the start; the splash gets the node rather than the button, as it is the node
    // that is switched on and off.
    repeat.GetNode().SetActive(false);
    splash.repeatButton = &repeat.GetNode();
}

// Shows at most four flags, in the order of the theme's languages; with fewer, the right end of
// the row stays empty.
void BuildFlags(Node& root, SplashMenu& splash, const AppImageAndColors& theme) {
    Node& row = root.CreateChild("Languages");
    UiFactory::BottomBand(row, 90, 110, 150);
    const float width = 150;
    // The row is 1080 - 2 * 150 = 780 wide at a screen width of 1080. Four flags take 600, which
    // leaves 180 for three gaps of 60, so the flags start at 0, 210, 420 and 630 and the last ends
    // at 780.
    const float gap = (1080 - 300 - 4 * width) / 3;
    for (size_t i = 0; i < theme.languages.size() && i < 4; ++i) {
        const LanguageStruct& language = theme.languages[i];
        engine::Button& flag = UiFactory::ButtonPanel(
            row, "Flag" + std::string(NameOf(language.language)), engine::Color::White());
        engine::Image& image = *flag.GetComponent<engine::Image>();
        image.SetSprite(language.flag);
        image.SetPreserveAspect(true);
        UiFactory::Box(flag.GetNode(), static_cast<float>(i) * (width + gap), 0, width, 100);
        // Copied, so that the handler holds the value itself and no reference into the theme's
        // list.
        const DeviceLanguage chosen = language.language;
        flag.onClick.AddListener([&splash, chosen] { splash.SetLanguage(chosen); });
    }
}

}  // namespace

engine::Template<SplashMenu> SplashMenuTemplate::Make(const SceneContext& context) {
    return engine::Template<SplashMenu>("SplashMenu", [&context](Node& root) -> SplashMenu& {
        const Palette palette(context.theme, context.skin);
        UiFactory::Fill(root);
        root.AddComponent<engine::Canvas>();
        // The two components point at each other: the permissions are added first, and their
        // fromMenu can be set only once the splash exists.
        auto& permissions = root.AddComponent<PermitionsAndroid>();
        SplashMenu& splash = root.AddComponent<SplashMenu>();
        permissions.popUp = &context.linkers.popUp;
        permissions.fromMenu = &splash;
        splash.appSavedData = &context.appSavedData;
        splash.appImageAndColors = &context.theme;
        splash.sessionData = &context.sessionData;
        splash.permitionsAndroid = &permissions;
        // These are addresses of the linkers, which belong to the scene, so the splash depends on
        // the context's linkers staying alive.
        splash.notificationMenu = &context.linkers.notificationMenu;
        splash.warningMenu = &context.linkers.warningMenu;
        splash.emergencyMenu = &context.linkers.emergencyMenu;
        splash.popUp = &context.linkers.popUp;

        // The picture carries the app's blue itself: drawn untinted.
        engine::Image& page = UiFactory::Panel(root, "Background", engine::Color::White());
        page.SetSprite(palette.Picture(SpriteSheet::BackgroundMenus));
        UiFactory::Fill(page.GetNode());

        engine::Image& mark = UiFactory::Panel(root, "Mark", engine::Color::White());
        mark.SetSprite(palette.Picture(SpriteSheet::Circle));
        // Centred counts dy downwards, so negative values such as -560 and -250 place the mark and
        // the title above the centre.
        UiFactory::Centred(mark.GetNode(), 300, 300, 0, -560);
        engine::Text& glyph = UiFactory::Icon(mark.GetNode(), "Icon", 0xF498, 190, palette.Main());
        UiFactory::Fill(glyph.GetNode());

        // Created without text and without a translation key; filling it is left to the splash.
        splash.splashLabel = &UiFactory::RichLabel(root, "Title", 38, engine::Color::White(),
                                                   TextAnchor::MiddleCenter);
        UiFactory::Centred(splash.splashLabel->GetNode(), 960, 300, 0, -250);

        splash.loading = &UiFactory::Spinner(root, "Loading", palette.Picture(SpriteSheet::loading),
                                             engine::Color::White(), 150);
        // Takes the 150 square from -55 to 95 around the centre, which ends just above the loading
        // text at 110.
        UiFactory::Centred(splash.loading->GetNode(), 150, 150, 0, 20);
        splash.loadingText = &UiFactory::Label(root, "LoadingText", "", 40, engine::Color::White());
        UiFactory::Centred(splash.loadingText->GetNode(), 900, 80, 0, 150);
        splash.loadingText->GetNode().AddComponent<TranslateText>().translationTag =
            "SPLASH_MENU_LOADING";

        BuildRepeat(root, splash, palette);
        BuildSos(root, splash, palette);
        BuildFlags(root, splash, context.theme);
        // Added last so that it lies over everything else on the screen. It starts clear and lets
        // touches through, so the buttons beneath work until its Show clip runs.
        splash.fixBackground =
            &UiFactory::Cover(root, palette.Page(), 0.3f, UiFactory::CoverStart::Clear);
        return splash;
    });
}

}  // namespace halden
