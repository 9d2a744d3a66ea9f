#include "support/MainScreenFixture.h"

#include <array>
#include <fstream>
#include <iterator>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "platform/Assets.h"
#include "shell/FixBackground.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/LoadingPopUp.h"
#include "shell/MenuManager.h"
#include "support/ScreenParts.h"
#include "text/Translate.h"

namespace halden::test {

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Node;

// A panel whose clips fade it in and out.
engine::Animation& FadingPanel(Node& node, float alpha, const std::string& in,
                               const std::string& out, float length) {
    node.AddComponent<engine::CanvasGroup>().SetAlpha(alpha);
    auto& animation = node.AddComponent<engine::Animation>();
    animation.AddClip(ScreenParts::Fade(in, 0, 1, length));
    animation.AddClip(ScreenParts::Fade(out, 1, 0, length));
    return animation;
}

engine::Button& ButtonNode(Node& parent, const std::string& name, std::function<void()> press) {
    auto& button = parent.CreateChild(name).AddComponent<engine::Button>();
    button.onClick.AddListener(std::move(press));
    return button;
}

struct TabWiring {
    const char* name;
    engine::Button* Footer::*button;
    engine::CanvasGroup* Footer::*canvas;
    engine::Animation* Footer::*animation;
    const MenuLinker* Footer::*linker;
    void (Footer::*press)();
};

constexpr std::array<TabWiring, 6> kTabs{{
    {"Weather", &Footer::weatherButton, &Footer::weatherCanvas, &Footer::weatherAnimation,
     &Footer::weatherMenu, &Footer::Press_WarningMenu},
    {"Occasion", &Footer::occasionButton, &Footer::occasionCanvas, &Footer::occasionAnimation,
     &Footer::occasionMenu, &Footer::Press_OccasionMenu},
    {"Notification", &Footer::notificationButton, &Footer::notificationCanvas,
     &Footer::notificationAnimation, &Footer::notificationMenu, &Footer::Press_NotificationMenu},
    {"Contact", &Footer::contactButton, &Footer::contactCanvas, &Footer::contactAnimation,
     &Footer::contactsMenu, &Footer::Press_ContactsMenu},
    {"Book", &Footer::bookButton, &Footer::bookCanvas, &Footer::bookAnimation, &Footer::bookMenu,
     &Footer::Press_BookMenu},
    {"UserProfile", &Footer::userProfileButton, &Footer::userProfileCanvas,
     &Footer::userProfileAnimation, &Footer::profileMenu, &Footer::Press_ProfileMenu},
}};

}  // namespace

void MainScreenFixture::StartWith(const MenuLinker& first) {
    theme.delayTime = kDelayTime;
    theme.repeatTimes = kRepeatTimes;
    for (DeviceLanguage language : {DeviceLanguage::Portuguese, DeviceLanguage::English,
                                    DeviceLanguage::French, DeviceLanguage::German}) {
        const std::string flag = "Flag" + std::string(NameOf(language));
        theme.languages.push_back({language, {flag, "art/" + flag + ".svg", 96, 64}, 0});
    }
    // The table comes to life with its file and languages already set.
    auto translateNode = Node::Create(scene, "Translate");
    auto& translate = translateNode->AddComponent<Translate>();
    std::ifstream file(platform::Assets::Path("translations.csv"));
    translate.translationFile = std::string(std::istreambuf_iterator<char>(file), {});
    translate.appLanguages = {DeviceLanguage::Portuguese, DeviceLanguage::English,
                              DeviceLanguage::French, DeviceLanguage::German};
    scene.Root().AddChild(std::move(translateNode));
    Node& state = scene.Root().CreateChild("State");
    saved = &state.AddComponent<AppSavedData>();
    session = &state.AddComponent<SessionData>();
    theme.appSavedData = saved;
    firebase = &scene.Root().CreateChild("FirebaseControler").AddComponent<FirebaseControler>();
    firebase->appSavedData = saved;
    firebase->sessionData = session;
    manager = &scene.Root().CreateChild("MenuManager").AddComponent<MenuManager>();
    firebase->menuManager = [this](const MenuLinker& linker) { manager->OpenMenu(linker); };
    manager->startingScreen = &first;
    scene.RunFrames(1);
}

double MainScreenFixture::RunUntil(const std::function<bool()>& condition, double limit) {
    const double start = scene.Time();
    while (!condition() && scene.Time() - start < limit) {
        scene.RunFrames(1);
    }
    return scene.Time() - start;
}

Header& MainScreenFixture::CurrentHeader() const {
    return *Current<MainMenu>().header;
}

Footer& MainScreenFixture::CurrentFooter() const {
    return *Current<MainMenu>().footer;
}

std::vector<platform::AnalyticsEvent> MainScreenFixture::TakeEvents() {
    return std::exchange(analytics.events, {});
}

void MainScreenFixture::Furnish(Node& root, MainMenu& screen) {
    root.AddComponent<engine::Canvas>();
    screen.appImageAndColors = &theme;
    screen.areaMenu = &root.CreateChild("Area");
    screen.areaMenu->CreateChild("Content").AddComponent<engine::Image>();
    screen.footer = &BuildFooter(root, screen);
    screen.header = &BuildHeader(root, screen);
}

Header& MainScreenFixture::BuildHeader(Node& root, MainMenu& screen) {
    Node& node = root.CreateChild("Header");
    Header& header = node.AddComponent<Header>();
    header.appSavedData = saved;
    header.appImageAndColors = &theme;
    header.sessionData = session;
    header.footer = screen.footer;
    header.emergencyMenu = &emergencyLink;
    header.haldenMenu = &haldenLink;
    header.loadingPop = &loadingLink;
    header.currentMenu = &screen;

    header.backButton =
        &ButtonNode(node, "BackButton", [&header] { header.Press_OnBack(); }).GetNode();
    ButtonNode(node, "ReloadButton", [&header] { header.Press_LoadOnlineData(); });
    ButtonNode(node, "EmergencyButton", [&header] { header.Press_Emergency(); });
    ButtonNode(node, "LogoButton", [&header] { header.Press_Halden(); });
    header.warningLocalDate = &node.CreateChild("LocalDataMarker");
    Node& banner =
        ButtonNode(node, "UpdateBanner", [&header] { header.Press_UpdateApp(); }).GetNode();
    header.updateWarning = &banner;
    header.updateWarningText = &banner.CreateChild("Text").AddComponent<engine::RichText>();

    // The current language's flag sits in the bar, the others in the list
    // that drops down under it.
    Node& list = node.CreateChild("LanguageList");
    header.laguageAnimation = &FadingPanel(list, 0, "LanguageDown", "LanguageUp", 0.25f);
    header.safeZoneLanguage = list.GetComponent<engine::CanvasGroup>();
    header.safeZoneLanguage->SetInteractable(false);
    header.safeZoneLanguage->SetBlocksRaycasts(false);
    for (int i = 0; i < static_cast<int>(theme.languages.size()); ++i) {
        Node& parent = i == 0 ? node : list;
        engine::Button& flag = ButtonNode(parent, "Flag" + std::to_string(i),
                                          [&header, i] { header.Press_SelectLanguage(i); });
        header.flagsImages.push_back(&flag.GetNode().AddComponent<engine::Image>());
    }
    return header;
}

Footer& MainScreenFixture::BuildFooter(Node& root, MainMenu& screen) {
    Node& node = root.CreateChild("Footer");
    Footer& footer = node.AddComponent<Footer>();
    footer.sessionData = session;
    footer.currentMenu = &screen;
    const std::array<const MenuLinker*, 6> linkers{&weatherLink,  &occasionLink, &notificationLink,
                                                   &contactsLink, &bookLink,     &profileLink};
    for (size_t i = 0; i < kTabs.size(); ++i) {
        const TabWiring& tab = kTabs[i];
        footer.*tab.button = &ButtonNode(node, std::string(tab.name) + "Button",
                                         [&footer, press = tab.press] { (footer.*press)(); });
        Node& highlight = node.CreateChild(std::string(tab.name) + "Highlight");
        footer.*tab.animation =
            &FadingPanel(highlight, 0, "ShowNoEvent", "HideNoEvent", kHighlightClip);
        footer.*tab.canvas = highlight.GetComponent<engine::CanvasGroup>();
        footer.*tab.linker = linkers[i];
    }

    // The cover is opaque when the screen is created; the screen's layout
    // settling fades it out.
    Node& coverNode = node.CreateChild("Cover");
    engine::Animation& animation = FadingPanel(coverNode, 1, "Show", "Hide", kCoverClip);
    FixBackground& cover = coverNode.AddComponent<FixBackground>();
    AnimationClip show = ScreenParts::Fade("Show", 0, 1, kCoverClip);
    show.AddEvent(kCoverClip, "End_Animation");
    animation.AddClip(show);
    animation.AddEventHandler("End_Animation", [&cover] { cover.End_Animation(); });
    cover.animationFix = &animation;
    cover.canvasGroup = coverNode.GetComponent<engine::CanvasGroup>();
    footer.fixBackground = &cover;
    return footer;
}

}  // namespace halden::test
