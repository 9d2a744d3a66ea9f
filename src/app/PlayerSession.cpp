/*
 * Sets up one run of the app and drives its headless modes. The constructor joins log, services,
 * scene, renderer and driver, then lets the builder fill the scene. Scripts and tour steps go to
 * the driver, which calls back through the hooks made here after its frames and for screenshots
 * and output lines. Other threads may log during a run, so they get the time from an atomic copy
 * and share the error stream under a mutex.
 */
#include "app/PlayerSession.h"

#include <thread>

#include "app/RunStopped.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "engine/Screen.h"
#include "engine/SpriteCache.h"
#include "platform/Assets.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden {

// The order of the members matters: the log subscription calls ErrorLine, which needs errors_ and
// errorsMutex_, and driver_ takes the scene and the services built before it.
PlayerSession::PlayerSession(const CommandLine& line, std::ostream& out, std::ostream& errors,
                             const SceneBuilder& build)
    : errors_(errors),
      stats_(line.stats),
      draw_(line.draw),
      events_(
          out, [this] { return Clock(); }, EventStream::DefaultSecrets()),
      // Every log line also goes to standard error, as written; the writer
      // threads log too.
      errorLog_([this](engine::LogLevel level, const std::string& text) {
          ErrorLine(std::string(engine::LogLevelName(level)) + ": " + text);
      }),
      services_(line, events_),
      renderer_(line.size.width, line.size.height),
      driver_(*scene_, &services_.Http(), DriverHooks()) {
    engine::Screen::SetPixelSize(line.size.width, line.size.height);
    services_.Device().SetScreenSize(
        {static_cast<float>(line.size.width), static_cast<float>(line.size.height)});
    renderer_.SetAssetRoot(platform::Assets::Folder());
    // services_ has installed its set by now, so this is the storage of this run.
    engine::SpriteCache::KeepRastersIn(platform::Services::GetStorage().TemporaryCachePath() /
                                       kRasterFolder);
    if (line.headless) {
        events_.FollowLog();
    }
    router_.Install();
    services_.AttachTo(*scene_);
    if (line.traceFramesOver) {
        driver_.TraceFramesOver(*line.traceFramesOver);
    }
    // Comes last, so the screens are built with the pixel size, services and input routing already
    // in place.
    build(*scene_);
}

PlayerSession::~PlayerSession() {
    // Saved before the reset, because Clock() falls back to it once scene_ is null, which it
    // already is while the scene's destructor runs.
    frameTime_ = scene_->Time();
    scene_.reset();
    // The folder was set through a static call, so it would otherwise stay set after this session.
    engine::SpriteCache::KeepRastersIn({});
    platform::PictureFiles::Finish();
}

double PlayerSession::Clock() const {
    // Only the frame loop's thread may read the scene, which it changes.
    return std::this_thread::get_id() == frameThread_ && scene_ ? scene_->Time()
                                                                : frameTime_.load();
}

void PlayerSession::ErrorLine(const std::string& line) {
    // Keeps a line and its line break together when several threads write at once.
    const std::lock_guard lock(errorsMutex_);
    errors_ << line << '\n';
}

void PlayerSession::AfterFrame() {
    // Stored each frame so that other threads, which may not read the scene, stamp their events
    // with a recent time.
    frameTime_ = scene_->Time();
    watcher_.Check();
}

int PlayerSession::RunScriptFile(const std::filesystem::path& script) {
    std::string text;
    try {
        text = ScriptParser::Read(script);
    } catch (const ScriptError& error) {
        ErrorLine(std::string("halden: ") + error.what());
        // Returns without WithStats, since the driver has run nothing yet.
        return ScriptDriver::kExitFailed;
    }
    return RunScript(text, ScriptError::Shown(script.string()));
}

int PlayerSession::RunScript(const std::string& text, const std::string& source) {
    return WithStats(
        driver_.RunScript(text, source, [this](const std::string& line) { ErrorLine(line); }));
}

int PlayerSession::WithStats(int status) {
    if (stats_) {
        driver_.WriteStats();
    }
    return status;
}

std::vector<std::string> PlayerSession::TourSteps(const std::filesystem::path& folder) {
    static constexpr const char* kTabs[] = {"WeatherTab", "OccasionTab", "NotificationTab",
                                            "ContactTab", "BookTab",     "ProfileTab"};
    const auto shot = [&folder](int number, const std::string& name) {
        // Two digits keep the files in tour order when sorted by name: number 3 gives
        // "03-WeatherTab.png".
        return "screenshot " +
               (folder /
                (std::to_string(number / 10) + std::to_string(number % 10) + "-" + name + ".png"))
                   .string() +
               "\n";
    };
    std::vector<std::string> steps = {"wait 1\n" + shot(1, "start-up"),
                                      "wait 9\n" + shot(2, "first-screen")};
    for (const char* tab : kTabs) {
        // The size is read before the step is added: two steps exist at the first tab, so it
        // becomes picture 3, and the sixth tab picture 8.
        steps.push_back("tap name:" + std::string(tab) + "\nwait 2\n" +
                        shot(static_cast<int>(steps.size()) + 1, tab));
    }
    return steps;
}

int PlayerSession::WindowExitStatus() {
    const int signal = StopSignals::Received();
    if (signal == 0) {
        return 0;
    }
    const RunStopped stop(signal);
    ErrorLine(std::string("halden: ") + stop.what());
    return stop.ExitStatus();
}

int PlayerSession::RunTour(const std::filesystem::path& folder) {
    const std::vector<std::string> steps = TourSteps(folder);
    for (size_t i = 0; i < steps.size(); ++i) {
        try {
            // Steps are parsed and run one at a time, so a missing tab costs only its own picture.
            // A stop signal ends the tour at once, and each way out passes through WithStats.
            driver_.Run(ScriptParser::Parse(steps[i], "tour"),
                        "tour step " + std::to_string(i + 1));
        } catch (const RunStopped& stop) {
            ErrorLine(std::string("halden: ") + stop.what());
            return WithStats(stop.ExitStatus());
        } catch (const ScriptError& error) {
            ErrorLine(std::string("halden: skipped ") + error.what());
            if (i == 0) {
                return WithStats(ScriptDriver::kExitFailed);
            }
        }
    }
    return WithStats(0);
}

void PlayerSession::Screenshot(const std::filesystem::path& file) {
    std::error_code error;
    // A bare file name has no folder to create. A failure to create one is not reported here; it
    // shows when WritePng cannot write the file.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    platform::PictureFiles::Flush();
    renderer_.Render(*scene_);
    if (!renderer_.WritePng(file.string())) {
        throw ScriptError("cannot write the screenshot '" + ScriptError::Shown(file.string()) +
                          "'");
    }
    ErrorLine("halden: screenshot " + file.string());
}

ScriptDriver::Hooks PlayerSession::DriverHooks() {
    // Starts from the services' hooks and adds those that need the scene, renderer or event
    // stream.
    ScriptDriver::Hooks hooks = services_.DriverHooks();
    hooks.screenshot = [this](const std::filesystem::path& file) { Screenshot(file); };
    hooks.printLine = [this](const std::string& line) { events_.WriteLine(line); };
    hooks.afterFrame = [this] {
        AfterFrame();
        // As the window does, a frame with a picture still on its way to
        // the disk waits for the next.
        if (draw_ && !platform::PictureFiles::Waiting()) {
            const engine::FramePhases::Scope phase(engine::FramePhase::Drawing);
            renderer_.RenderIfChanged(*scene_);
        }
    };
    return hooks;
}

}  // namespace halden
