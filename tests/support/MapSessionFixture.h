// The app's own scene in a headless player session, its tiles and map
// services from the dev server on loopback, for tests that drive a map with
// automation scripts; the maps key is a test value the event stream must mask.
// Header only: it runs the player, which the support library does not link.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/PlayerSession.h"
#include "app/ServeCommand.h"
#include "engine/Node.h"
#include "map/Map.h"
#include "platform/TileLoader.h"
#include "platform/TileMap.h"
#include "scene/AppScene.h"
#include "support/ScopedVariable.h"
#include "support/TemporaryFolder.h"

namespace halden::test {

class MapSessionFixture : public ::testing::Test {
  protected:
    static constexpr const char* kMapsKey = "e2e-secret-maps-key-0123456789abcdefghi";

    // The pictures go to the folder `screensVariable` names when it is set
    // (the docs' screenshots), else to the temporary folder.
    MapSessionFixture(const char* screensVariable, std::string scriptName)
        : scriptName_(std::move(scriptName)) {
        const char* screens = std::getenv(screensVariable);
        shots = screens ? std::filesystem::path(screens) : folder.Path();
    }

    // Starts the player on the app's scene; `addToScene`, when given, then
    // adds what the test needs to it.
    void Start(const std::function<void(engine::Scene&)>& addToScene = {}) {
        session.emplace(
            CommandLine::Parse({"run", "--headless", "--size", "1080x1920", "--location",
                                "32.651,-16.915", "--data-dir", (folder / "data").string()}),
            out, errors, [this, addToScene](engine::Scene& scene) {
                AppScene::Build(scene, {server.ContentUrl()});
                scene_ = &scene;
                if (addToScene) {
                    addToScene(scene);
                }
            });
    }
    // The session ends while the test's own state, which its callbacks
    // may reach, is still alive.
    void TearDown() override { session.reset(); }

    int Run(const std::string& script) { return session->RunScript(script, scriptName_); }
    platform::TileMap& Tiles() { return *map->GetNode().GetComponent<platform::TileMap>(); }
    // Frames until every tile in view has arrived and been decoded.
    void Settle() {
        for (int i = 0; i < 200; ++i) {
            Run("wait 0.2\n");
            if (!Tiles().Tiles()->Busy()) {
                return;
            }
        }
        ADD_FAILURE() << "the tiles never settled";
    }
    std::string Shot(const std::string& name) {
        std::filesystem::create_directories(shots);
        return (shots / name).string();
    }

    TemporaryFolder folder;
    std::filesystem::path shots;
    DevServer server{ServeCommand::DefaultContent(), "q7Hn2Lm9XaB"};
    bool started = server.Start();
    ScopedVariable tiles{"HALDEN_TILE_URL", server.TileUrl()};
    ScopedVariable services{"HALDEN_MAPS_WEB_BASE", server.MapsWebBase()};
    ScopedVariable attribution{"HALDEN_TILE_ATTRIBUTION", "© Quenby region data"};
    ScopedVariable key{"HALDEN_MAPS_API_KEY", kMapsKey};
    ScopedVariable cache{"XDG_CACHE_HOME", (folder / "cache").string()};
    std::ostringstream out;
    std::ostringstream errors;
    engine::Scene* scene_ = nullptr;
    Map* map = nullptr;
    std::optional<PlayerSession> session;

  private:
    std::string scriptName_;
};

}  // namespace halden::test
