// The composition root of the app's scene.
#include "scene/AppScene.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <typeindex>

#include "data/AppSavedData.h"
#include "data/FirebaseControler.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "map/GetGPSLocation.h"
#include "platform/Assets.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "scene/BookMenuTemplate.h"
#include "scene/ContactsMenuTemplate.h"
#include "scene/EmergencyMenuTemplate.h"
#include "scene/HaldenMenuTemplate.h"
#include "scene/LoadingPopUpTemplate.h"
#include "scene/MapTemplate.h"
#include "scene/NotificationMenuTemplate.h"
#include "scene/OccasionMenuTemplate.h"
#include "scene/PopUpTemplate.h"
#include "scene/ProfileMenuTemplate.h"
#include "scene/SceneAssets.h"
#include "scene/SelectDestinationMenuTemplate.h"
#include "scene/SideMenuTemplate.h"
#include "scene/SplashMenuTemplate.h"
#include "scene/VellDebugTemplate.h"
#include "scene/WarningMenuTemplate.h"
#include "screens/VellNativeShare.h"
#include "shell/MenuManager.h"
#include "shell/ThemeFile.h"
#include "text/Translate.h"

namespace halden {

namespace {

using engine::Node;

// Assembles the app under the scene's root. The asset holder and the state objects are created in
// place, while the translation table, the services and the menu manager are filled on detached
// nodes and attached once their fields are set. A shared context gathers references to the state,
// the theme and the manager, and the screen templates are made from it. The order matters, because
// later steps keep pointers to what earlier ones created.
std::string ReadAsset(const char* relative) {
    std::ifstream in(platform::Assets::Path(relative), std::ios::binary);
    if (!in) {
        // Nothing here catches this, so an asset that can't be opened ends Build halfway.
        throw std::runtime_error(std::string("cannot read asset ") + relative);
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void AppScene::Build(engine::Scene& scene, const AppSceneOptions& options) {
    Node& root = scene.Root();
    // This component holds the theme, the skin, the linkers and the context. Templates and
    // services refer to them by address, so it has to outlive both.
    SceneAssets& assets = root.CreateChild("Assets").AddComponent<SceneAssets>();

    Node& state = root.CreateChild("State");
    auto& appSavedData = state.AddComponent<AppSavedData>();
    auto& sessionData = state.AddComponent<SessionData>();

    ThemeFile::Read(platform::Assets::Path("theme.json"),
                    platform::Services::GetStorage().TemporaryCachePath() / "glyphs", assets.theme,
                    assets.skin);
    assets.theme.appSavedData = &appSavedData;

    // The table's columns are the theme's languages; its start language is
    // chosen when it comes to life, so it is filled before it is attached.
    auto translateNode = Node::Create(scene, "Translate");
    Translate& translate = translateNode->AddComponent<Translate>();
    translate.translationFile = ReadAsset("translations.csv");
    translate.defaultLanguage = DeviceLanguage::English;
    // The two lists grow together, so the same index gives a language and its flag.
    for (const LanguageStruct& language : assets.theme.languages) {
        translate.appLanguages.push_back(language.language);
        translate.languageFlags.push_back(language.flag);
    }
    root.AddChild(std::move(translateNode));

    auto managerNode = Node::Create(scene, "MenuManager");
    MenuManager& manager = managerNode->AddComponent<MenuManager>();
    // Only the linker's address is taken here. Its template is set by Constructor below, before
    // the manager joins the tree and can open it.
    manager.startingScreen = &assets.linkers.splashMenu;
    // Kept in the assets and not in a local variable, because template builders capture the
    // context by reference and must still find it after Build has returned. It has to be filled
    // before the first Make call.
    assets.context.emplace(SceneContext{appSavedData, sessionData, assets.theme, assets.skin,
                                        assets.linkers, manager});
    const SceneContext& context = *assets.context;
    assets.linkers.popUp.Constructor(PopUpTemplate::Make(context));
    assets.linkers.loadingPop.Constructor(LoadingPopUpTemplate::Make(context));
    assets.linkers.splashMenu.Constructor(SplashMenuTemplate::Make(context));
    assets.linkers.emergencyMenu.Constructor(EmergencyMenuTemplate::Make(context));
    assets.linkers.haldenMenu.Constructor(HaldenMenuTemplate::Make(context));
    assets.linkers.contactsMenu.Constructor(ContactsMenuTemplate::Make(context));
    assets.linkers.notificationMenu.Constructor(NotificationMenuTemplate::Make(context));
    assets.linkers.bookMenu.Constructor(BookMenuTemplate::Make(context));
    assets.linkers.sideMenu.Constructor(SideMenuTemplate::Make(context));
    // Unlike its neighbours, the map is stored as a template of its own and not behind a linker.
    assets.mapTemplate.emplace(MapTemplate::Make(context));
    assets.linkers.occasionMenu.Constructor(OccasionMenuTemplate::Make(context));
    assets.linkers.profileMenu.Constructor(ProfileMenuTemplate::Make(context));
    assets.linkers.warningMenu.Constructor(WarningMenuTemplate::Make(context));
    assets.linkers.selectDestinationMenu.Constructor(SelectDestinationMenuTemplate::Make(context));

    // Wired while detached, so each service's creation hook sees its fields.
    auto servicesNode = Node::Create(scene, "Services");
    Node& services = *servicesNode;
    auto& online = services.AddComponent<GetOnlineData>();
    online.appSavedData = &appSavedData;
    online.sessionData = &sessionData;
    online.allDataURL = options.contentUrl;
    auto& firebase = services.AddComponent<FirebaseControler>();
    firebase.appSavedData = &appSavedData;
    firebase.appImageAndColors = &assets.theme;
    firebase.sessionData = &sessionData;
    firebase.splashMenu = &assets.linkers.splashMenu;
    // A notification tapped while the start-up screen is up joins the run in
    // progress: a second one on top would leave the first, covered and
    // inactive, unable to finish.
    firebase.menuManager = [&manager](const MenuLinker& linker) {
        // The typeid of the dereferenced pointer is compared with the class the linker builds.
        // With no menu showing, the linker is opened; with a menu of the same class on top, the
        // call does nothing, whichever screen that is.
        const Menu* top = manager.GetCurrentShowingMenu();
        if (!top || std::type_index(typeid(*top)) != linker.Menu().Type()) {
            manager.OpenMenu(linker);
        }
    };
    auto& location = services.AddComponent<GetGPSLocation>();
    location.appImageAndColors = &assets.theme;
    location.sessionData = &sessionData;
    services.AddComponent<VellNativeShare>();
    root.AddChild(std::move(servicesNode));

    // Attached after the services, so they are in place before the starting screen opens. The
    // context and the notification handler already refer to the manager, which relies on the move
    // handing over the node without relocating its component.
    Node& managerRoot = root.AddChild(std::move(managerNode));
    if (options.debugPopups) {
        // Needs the manager's node in its final place, hence after AddChild.
        VellDebugTemplate::Add(root, managerRoot, context);
    }
}

}  // namespace halden
