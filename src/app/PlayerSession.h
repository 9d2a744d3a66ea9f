// One run of the app in the player: the event stream on standard output,
// the desktop services, the scene with its input routing and renderer, and
// the watcher of the screen stack. The headless modes run here: a script,
// or the built-in tour that writes a screenshot of each step.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/PlayerServices.h"
#include "app/ScreenWatcher.h"
#include "app/ScriptDriver.h"
#include "app/StopSignals.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace halden {

class PlayerSession {
  public:
    // Fills the scene with the app (the screens, services and state).
    using SceneBuilder = std::function<void(engine::Scene&)>;

    static constexpr const char* kTourFolder = "halden-screens";
    // The sprites' rasters kept from run to run, in the cache folder.
    static constexpr const char* kRasterFolder = "sprites";

    PlayerSession(const CommandLine& line, std::ostream& out, std::ostream& errors,
                  const SceneBuilder& build);
    // The scene goes first, so what its screens do at their end still has
    // the services; events after it carry its last time. The writer threads
    // never read the scene, so one still logging meanwhile is safe.
    ~PlayerSession();
    PlayerSession(const PlayerSession&) = delete;
    PlayerSession& operator=(const PlayerSession&) = delete;

    // 0, or 2 when the script cannot be read or fails.
    int RunScriptFile(const std::filesystem::path& script);
    int RunScript(const std::string& text, const std::string& source);
    // The start-up screen, the first working screen and each footer tab, as
    // PNG files in `folder`; their paths are printed on the error stream. A
    // step whose control is missing (no content came) is skipped with its
    // reason; 2 when not even the start-up could be shown, 128 plus the
    // signal's number when one stopped it.
    int RunTour(const std::filesystem::path& folder);
    // Each step of the tour as script lines.
    static std::vector<std::string> TourSteps(const std::filesystem::path& folder);
    // Once the window's loop has ended: 0 when the window was closed, 128
    // plus the signal's number when a stop signal ended it (said on the
    // error stream).
    int WindowExitStatus();

    engine::Scene& Scene() { return *scene_; }
    engine::Renderer& Renderer() { return renderer_; }
    PlayerServices& Services() { return services_; }
    // After every frame of the window or the driver.
    void AfterFrame();
    // Draws the current frame and writes it; throws ScriptError.
    void Screenshot(const std::filesystem::path& file);

  private:
    ScriptDriver::Hooks DriverHooks();
    // The scene's time on the frame loop's thread; on any other, the time
    // of the last frame it ended.
    double Clock() const;
    // A line on the error stream, whichever thread writes it.
    void ErrorLine(const std::string& line);

    // The statistics event at the end of a headless run, when asked for.
    int WithStats(int status);

    std::ostream& errors_;
    std::mutex errorsMutex_;
    // The last to go, so a stop signal during the end (the writers' last
    // files) is only noted.
    StopSignals stopSignals_;
    const std::thread::id frameThread_ = std::this_thread::get_id();
    std::atomic<double> frameTime_ = 0;
    bool stats_;
    // Each frame of the driver drawn as the window would draw it, so the
    // frame statistics count the drawing.
    bool draw_;
    EventStream events_;
    engine::LogSubscription errorLog_;
    PlayerServices services_;
    std::unique_ptr<engine::Scene> scene_ = std::make_unique<engine::Scene>();
    engine::InputRouter router_{*scene_};
    engine::Renderer renderer_;
    ScreenWatcher watcher_{*scene_, events_};
    ScriptDriver driver_;
};

}  // namespace halden
