// The real app's screens drawn frame by frame from what changed, each frame
// compared pixel for pixel with a whole redraw: a screen opening, its list
// dragged and flung, the contacts' cross-fades and detail, at 1080 × 1920
// against the dev server.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/PlayerSession.h"
#include "app/ServeCommand.h"
#include "app/TargetFinder.h"
#include "engine/Input.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/Assets.h"
#include "platform/PictureFiles.h"
#include "platform/Settings.h"
#include "scene/AppScene.h"
#include "scene/SceneAssets.h"
#include "shell/MenuManager.h"
#include "support/SessionFolder.h"

namespace halden {
namespace {

class DamagedFrames : public ::testing::Test {
  protected:
    DamagedFrames() { whole.SetAssetRoot(platform::Assets::Folder()); }

    // Runs a frame, draws what changed and counts the pixels off the whole
    // redraw's picture. The map's pictures written meanwhile are on disk
    // first, as the window waits for them, so both drawings read the same.
    int Frame() {
        engine::Scene& scene = session.Scene();
        scene.RunFrames(1);
        platform::PictureFiles::Flush();
        if (session.Renderer().RenderIfChanged(scene)) {
            partial += session.Renderer().LastDrawn().Area() < 1080 * 1920;
        }
        whole.Render(scene);
        const engine::FrameImage drawn = session.Renderer().CaptureFrame();
        const engine::FrameImage expected = whole.CaptureFrame();
        int off = 0;
        for (size_t i = 0; i < drawn.Rgb().size(); i += 3) {
            off += !std::equal(&drawn.Rgb()[i], &drawn.Rgb()[i] + 3, &expected.Rgb()[i]);
        }
        return off;
    }
    void Pointer(engine::PointerPhase phase, engine::Vector2 at) {
        session.Scene().GetInput().QueuePointer({0, phase, at});
    }
    // Taps `target`, then runs `frames` frames; the pixels off, over all.
    int TapAndRun(const std::string& target, int frames) {
        engine::Node* node = TargetFinder::Find(session.Scene().Root(), target);
        EXPECT_NE(node, nullptr) << target;
        if (!node) {
            return 0;
        }
        const engine::Vector2 at = engine::RectResolver::ScreenRectOf(*node).Center();
        Pointer(engine::PointerPhase::Down, at);
        int off = Frame();
        Pointer(engine::PointerPhase::Up, at);
        for (int i = 0; i < frames; ++i) {
            off += Frame();
        }
        return off;
    }

    test::SessionFolder folder;
    DevServer server{ServeCommand::DefaultContent(),
                     platform::Settings::Get("HALDEN_ACCESS_SEGMENT")};
    bool started = server.Start();
    CommandLine line = CommandLine::Parse(
        {"run", "--headless", "--size", "1080x1920", "--data-dir", (folder / "data").string()});
    std::ostringstream out;
    std::ostringstream errors;
    PlayerSession session{line, out, errors, [this](engine::Scene& scene) {
                              AppScene::Build(scene, {server.ContentUrl()});
                          }};
    engine::Renderer whole{1080, 1920};
    int partial = 0;  // frames drawn in part
};

class DamagedFramesEndToEndTest : public DamagedFrames,
                                  public ::testing::WithParamInterface<const char*> {};
using DamagedFadesEndToEndTest = DamagedFrames;

TEST_P(DamagedFramesEndToEndTest, EveryFrameOfAScreenIsTheWholeRedrawsPicture) {
    ASSERT_TRUE(started);
    engine::Scene& scene = session.Scene();
    scene.RunFor(4);
    auto& manager = *scene.Root().GetComponentInChildren<MenuManager>();
    auto& assets = *scene.Root().GetComponentInChildren<SceneAssets>();
    const std::string name = GetParam();
    MenuLinker* linker = name == "WarningMenu"        ? &assets.linkers.warningMenu
                         : name == "NotificationMenu" ? &assets.linkers.notificationMenu
                                                      : &assets.linkers.contactsMenu;
    platform::PictureFiles::Flush();
    session.Renderer().RenderIfChanged(scene);
    manager.OpenMenu(*linker);
    int off = 0, frames = 0;
    for (; frames < 60; ++frames) {  // the opening
        off += Frame();
    }
    Pointer(engine::PointerPhase::Down, {540, 1500});
    for (int step = 1; step <= 20; ++step, ++frames) {
        Pointer(engine::PointerPhase::Move, {540, 1500.0f - 37.3f * step});
        off += Frame();
    }
    Pointer(engine::PointerPhase::Up, {540, 1500.0f - 37.3f * 20});
    for (int step = 0; step < 60; ++step, ++frames) {  // the fling
        off += Frame();
    }
    EXPECT_EQ(off, 0) << "pixels off the whole redraw over " << frames << " frames";
    EXPECT_GT(partial, 20) << "frames drawn in part";
}

// The kinds and the contacts cross-fade, and a contact's detail fades in over
// the list and out, each drawn through layers kept while only their alpha
// changes.
TEST_F(DamagedFadesEndToEndTest, TheContactsFadesAreTheWholeRedrawsPicture) {
    ASSERT_TRUE(started);
    engine::Scene& scene = session.Scene();
    scene.RunFor(4);
    auto& manager = *scene.Root().GetComponentInChildren<MenuManager>();
    manager.OpenMenu(scene.Root().GetComponentInChildren<SceneAssets>()->linkers.contactsMenu);
    platform::PictureFiles::Flush();
    session.Renderer().RenderIfChanged(scene);
    int off = 0;
    for (int i = 0; i < 60; ++i) {
        off += Frame();
    }
    off += TapAndRun("name:KindRow_Bombeiros", 40);  // kinds to contacts
    const int before = partial;
    off += TapAndRun("name:ContactRow", 40);  // the detail opens
    session.Scene().GetInput().QueueKeyDown(engine::Key::Escape);
    off += Frame();
    session.Scene().GetInput().QueueKeyUp(engine::Key::Escape);
    for (int i = 0; i < 40; ++i) {  // and closes
        off += Frame();
    }
    EXPECT_EQ(off, 0) << "pixels off the whole redraw";
    EXPECT_GT(partial, before) << "frames drawn in part";
}

INSTANTIATE_TEST_SUITE_P(Screens, DamagedFramesEndToEndTest,
                         ::testing::Values("WarningMenu", "NotificationMenu", "ContactsMenu"));

}  // namespace
}  // namespace halden
