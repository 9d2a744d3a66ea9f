// The main-screen fixture: the app's frame around stand-in screens, and the scene around them.
#include "support/MainScreenFixture.h"

#include <fstream>
#include <iterator>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/SessionData.h"
#include "engine/Node.h"
#include "platform/Assets.h"
#include "scene/LoadingPopUpTemplate.h"
#include "shell/Footer.h"
#include "shell/Header.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"
#include "text/Translate.h"

namespace halden::test {

using engine::Node;

// Registers templates for the main screens and the loading pop-up, then assembles the scene that
// shows them. The templates capture the fixture and dereference `context` only as they build, so
// StartWith has to fill it before a screen is made. StartWith creates the translation table, state
// objects, messaging service and menu manager, wires them together and runs one frame. Tests then
// step the scene and inspect the screen on top.
MainScreenFixture::MainScreenFixture() {
    weatherLink.Constructor(MainScreen<WeatherScreen>("WarningMenu"));
    occasionLink.Constructor(MainScreen<OccasionScreen>("OccasionMenu"));
    notificationLink.Constructor(MainScreen<NotificationScreen>("NotificationMenu"));
    contactsLink.Constructor(MainScreen<ContactsScreen>("ContactsMenu"));
    bookLink.Constructor(MainScreen<BookScreen>("BookMenu"));
    profileLink.Constructor(MainScreen<ProfileScreen>("ProfileMenu"));
    emergencyLink.Constructor(MainScreen<EmergencyScreen>("EmergencyMenu"));
    haldenLink.Constructor(MainScreen<HaldenScreen>("HaldenMenu"));
    loadingLink.Constructor(AppTemplate<LoadingPopUp>("LoadingPopUp", &LoadingPopUpTemplate::Make));
}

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
    // Until this call the node hangs outside the tree, which is what lets the fields above be
    // filled first.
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
    // Needs the saved data, session and manager created above, and must come before the first
    // frame, because templates dereference this optional as they build.
    context.emplace(SceneContext{*saved, *session, theme, skin, linkers, *manager});
    // Only the address is kept, so `first` must outlive its use by the manager, as the fixture's
    // own links do.
    manager->startingScreen = &first;
    scene.RunFrames(1);
}

// The limit counts scene time, not real time. A condition that already holds returns 0 without
// running a frame; with the default limit, a result below 5 means the condition was met.
double MainScreenFixture::RunUntil(const std::function<bool()>& condition, double limit) {
    const double start = scene.Time();
    while (!condition() && scene.Time() - start < limit) {
        scene.RunFrames(1);
    }
    return scene.Time() - start;
}

// The reference cast in Current throws std::bad_cast when the screen on top is not a MainMenu.
Header& MainScreenFixture::CurrentHeader() const {
    return *Current<MainMenu>().header;
}

Footer& MainScreenFixture::CurrentFooter() const {
    return *Current<MainMenu>().footer;
}

std::vector<platform::AnalyticsEvent> MainScreenFixture::TakeEvents() {
    // Leaves an empty list behind, so the next call returns only events logged since this one.
    return std::exchange(analytics.events, {});
}

}  // namespace halden::test
