// Chooses the content address of a run and composes the app's scene.
#include "app/AppLauncher.h"

#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "platform/Settings.h"
#include "scene/AppScene.h"

namespace halden {

namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

// A headless run is a script's: its pictures and taps stay those of the app
// unless the pop-ups are asked for.
AppLauncher::AppLauncher(const CommandLine& line)
    : debugPopups_(line.debugPopups || (kDebugBuild && !line.headless)) {
    if (line.contentUrl) {
        contentUrl_ = *line.contentUrl;
        return;
    }
    if (std::getenv("HALDEN_WEB_HOST")) {
        return;  // the build's address under the configured host
    }
    devServer_ = std::make_unique<DevServer>(ServeCommand::DefaultContent(),
                                             platform::Settings::Get("HALDEN_ACCESS_SEGMENT"));
    devServer_->MoveDatesAround(&DateTime::Now);
    if (devServer_->Start()) {
        contentUrl_ = devServer_->ContentUrl();
        // The map draws the dev server's tiles and asks its services, unless
        // the run names others.
        setenv("HALDEN_TILE_URL", devServer_->TileUrl().c_str(), 0);
        setenv("HALDEN_MAPS_WEB_BASE", devServer_->MapsWebBase().c_str(), 0);
    } else {
        std::cerr << "halden: the dev server could not start; using the build's address\n";
        devServer_.reset();
    }
}

AppLauncher::~AppLauncher() = default;

void AppLauncher::Build(engine::Scene& scene) {
    AppScene::Build(scene, {contentUrl_, debugPopups_});
}

}  // namespace halden
