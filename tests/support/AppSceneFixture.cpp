// The app's scene over the recording fakes, for tests of screens.
#include "support/AppSceneFixture.h"

#include <utility>

#include "data/AppSavedData.h"
#include "data/SessionData.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/MenuManager.h"

namespace halden::test {

namespace {

// Builds the app's scene over the fakes and gives screen tests the means to open a screen, find
// its nodes, tap buttons and drain what the fakes recorded. The constructor builds the scene and
// looks up the shared components, and a test then calls Open before anything that reads the screen
// on top. Searches by name go depth first, parents before children, and start below the screen's
// own node.
void CollectNamed(engine::Node& node, const std::string& name, std::vector<engine::Node*>& found) {
    for (const auto& child : node.Children()) {
        // Skipping an inactive child also skips everything under it.
        if (!child->ActiveSelf()) {
            continue;
        }
        if (child->Name() == name) {
            found.push_back(child.get());
        }
        CollectNamed(*child, name, found);
    }
}

}  // namespace

AppSceneFixture::AppSceneFixture() : AppSceneFixture(nullptr, {}) {}

// The services take the raw pointer from http, so http must stay declared before them in the
// class.
AppSceneFixture::AppSceneFixture(std::unique_ptr<platform::Http> withHttp,
                                 const std::string& contentUrl)
    : http(std::move(withHttp)) {
    // Granted as on a desktop, so the location keeps flowing.
    permissions.runsOnAndroid = false;
    AppScene::Build(scene, {contentUrl});
    engine::Node& root = scene.Root();
    // These lookups rely on the nodes Build has just made; the scene keeps ownership of the
    // components.
    assets = root.Find("Assets")->GetComponent<SceneAssets>();
    saved = root.Find("State")->GetComponent<AppSavedData>();
    session = root.Find("State")->GetComponent<SessionData>();
    manager = root.Find("MenuManager")->GetComponent<MenuManager>();
}

void AppSceneFixture::Open(const MenuLinker& linker) {
    // Before the first frame it is enough to name the starting screen, which opens during the run
    // below.
    if (scene.FrameCount() == 0) {
        manager->startingScreen = &linker;
    } else {
        manager->OpenMenu(linker);
    }
    scene.RunFor(1);
}

Menu& AppSceneFixture::Top() const {
    Menu* top = manager->GetCurrentShowingMenu();
    EXPECT_NE(top, nullptr);
    return *top;
}

engine::Node& AppSceneFixture::Part(const std::string& path) const {
    engine::Node* node = Top().GetNode().Find(path);
    EXPECT_NE(node, nullptr) << path;
    return *node;
}

std::vector<engine::Node*> AppSceneFixture::AllNamed(const std::string& name) const {
    std::vector<engine::Node*> found;
    CollectNamed(Top().GetNode(), name, found);
    return found;
}

engine::Node& AppSceneFixture::Named(const std::string& name) const {
    const std::vector<engine::Node*> found = AllNamed(name);
    EXPECT_FALSE(found.empty()) << name;
    // On an empty list at() throws, which ends the test after the failure above has named the
    // node.
    return *found.at(0);
}

void AppSceneFixture::Tap(const std::string& name) {
    engine::Button* button = Named(name).GetComponent<engine::Button>();
    // A failed assertion returns from Tap only; the calling test carries on.
    ASSERT_NE(button, nullptr) << name << " is no button";
    button->Click();
}

std::vector<platform::AnalyticsEvent> AppSceneFixture::TakeEvents() {
    // Leaves an empty list behind, so each call returns just the events since the last one.
    return std::exchange(analytics.events, {});
}

std::vector<std::string> AppSceneFixture::TakeUrls() {
    std::vector<std::string> urls = std::exchange(device.openedUrls, {});
    // Dropped addresses follow all opened ones, whatever the order in time: opened a, c and
    // dropped b give a, c, b.
    for (std::string& dropped : std::exchange(device.droppedUrls, {})) {
        urls.push_back(std::move(dropped));
    }
    return urls;
}

}  // namespace halden::test
