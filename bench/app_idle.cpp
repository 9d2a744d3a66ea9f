// Processor time the window spends on 10 idle seconds of real time: a small
// static screen, and the app itself once its start-up has settled. Idle, the
// window sleeps until the next input or due timer, so an idle screen should
// cost almost nothing; with a timer every quarter second the calls must
// still run on time; while a clip runs it draws every frame, and the rate it
// keeps is measured too. Apart, the processor time of the start-up, from the
// scene's building to the first working screen shown, against the
// start-up's fixed waits, for the whole process with the dev server in
// it, and for the app alone with the server in a child process.
// Runs on the display of DISPLAY, else on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AppLauncher.h"
#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/PlayerSession.h"
#include "app/PlayerWindow.h"
#include "app/ServeCommand.h"
#include "engine/Animation.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "platform/Settings.h"
#include "shell/MenuManager.h"
#include "shell/SplashMenu.h"

namespace {

using halden::CommandLine;
using halden::PlayerSession;
using halden::PlayerWindow;

constexpr double kIdleSeconds = 10;
constexpr long long kIdleFrames = 10 * 60;

double Seconds(const rusage& usage) {
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The whole process's, or the calling thread's alone.
double ProcessorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    return Seconds(usage);
}

void ChooseDisplay() {
    if (!std::getenv("DISPLAY")) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
}

CommandLine Line(const std::string& dataDir) {
    return CommandLine::Parse({"run", "--data-dir", dataDir});
}

// The session's window, open; null, with the benchmark skipped, where no
// display can be opened.
std::unique_ptr<PlayerWindow> OpenWindow(benchmark::State& state, PlayerSession& session,
                                         const CommandLine& line) {
    auto window = std::make_unique<PlayerWindow>(session.Scene(), session.Renderer(),
                                                 [&session] { session.AfterFrame(); });
    std::string error;
    if (!window->Open(line.size, error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return nullptr;
    }
    return window;
}

void BuildStaticScreen(halden::engine::Scene& scene) {
    auto& canvas = scene.Root().CreateChild("Canvas");
    canvas.AddComponent<halden::engine::Canvas>();
    for (int row = 0; row < 20; ++row) {
        auto& line = canvas.CreateChild("Row");
        line.Rect().sizeDelta = {1000, 80};
        line.Rect().anchoredPosition = {0, 900.0f - row * 90};
        line.AddComponent<halden::engine::Image>().SetColor({0.9f, 0.9f, 0.95f, 1});
        line.CreateChild("Label").AddComponent<halden::engine::RichText>().SetText(
            "<b>Row</b> " + std::to_string(row));
    }
}

// The static screen with a panel sliding to and fro all the time.
void BuildSlidingPanel(halden::engine::Scene& scene) {
    BuildStaticScreen(scene);
    auto& panel = scene.Root().Child(0).CreateChild("Panel");
    panel.Rect().sizeDelta = {600, 300};
    panel.AddComponent<halden::engine::CanvasGroup>();
    panel.AddComponent<halden::engine::Image>().SetColor({0.2f, 0.4f, 0.8f, 0.8f});
    auto& animation = panel.AddComponent<halden::engine::Animation>();
    halden::engine::AnimationClip clip("Slide", 1);
    clip.SetLooping(true).AddTrack("", halden::engine::AnimatedProperty::AnchoredPositionX,
                                   {{0, -200}, {0.5f, 200}, {1, -200}});
    animation.AddClip(std::move(clip));
    animation.Play("Slide");
}

// A delayed call every quarter second, each asking for the next when it runs,
// and noting how far behind the real clock the beats have fallen in all: an
// idle window that sleeps must still wake for them on time.
class Metronome : public halden::engine::Component {
  public:
    static constexpr double kBeat = 0.25;
    double drift = 0;
    int beats = 0;

    void Begin() {
        start_ = std::chrono::steady_clock::now();
        Schedule();
    }

  private:
    void Schedule() {
        Invoke("Beat", kBeat, [this] {
            ++beats;
            const std::chrono::duration<double> since = std::chrono::steady_clock::now() - start_;
            drift = std::max(drift, since.count() - beats * kBeat);
            Schedule();
        });
    }

    std::chrono::steady_clock::time_point start_;
};

// Warms up for `settleSeconds`, then measures 10 seconds of the window, with
// a metronome ticking when `withTimers`.
void MeasureIdle(benchmark::State& state, const PlayerSession::SceneBuilder& build,
                 double settleSeconds, bool withTimers = false) {
    ChooseDisplay();
    const CommandLine line = Line("/tmp/halden-bench-idle");
    for (auto _ : state) {
        PlayerSession session(line, std::cout, std::cerr, build);
        const std::unique_ptr<PlayerWindow> opened = OpenWindow(state, session, line);
        if (!opened) {
            return;
        }
        PlayerWindow& window = *opened;
        window.RunFor(settleSeconds);
        Metronome* metronome = nullptr;
        if (withTimers) {
            metronome = &session.Scene().Root().CreateChild("Metronome").AddComponent<Metronome>();
            metronome->Begin();
        }
        const long long drawnBefore = window.FramesDrawn();
        const long long steppedBefore = window.FramesStepped();
        const double before = ProcessorSeconds();
        const auto start = std::chrono::steady_clock::now();
        window.RunFor(kIdleSeconds);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const double cpu = ProcessorSeconds() - before;
        const auto drawn = static_cast<double>(window.FramesDrawn() - drawnBefore);
        state.counters["cpu_s_per_10s"] = cpu * kIdleSeconds / wall.count();
        state.counters["core_percent"] = 100 * cpu / wall.count();
        state.counters["frames_drawn"] = drawn;
        state.counters["frames_stepped"] =
            static_cast<double>(window.FramesStepped() - steppedBefore);
        state.counters["drawn_per_s"] = drawn / wall.count();
        if (metronome) {
            state.counters["timer_beats"] = metronome->beats;
            state.counters["timer_drift_ms"] = 1000 * metronome->drift;
        }
    }
}

void BM_IdleStaticScreen(benchmark::State& state) {
    MeasureIdle(state, BuildStaticScreen, 1);
}

void BM_IdleAppAfterStartUp(benchmark::State& state) {
    const CommandLine line = Line("/tmp/halden-bench-idle");
    halden::AppLauncher launcher(line);
    MeasureIdle(
        state, [&launcher](halden::engine::Scene& scene) { launcher.Build(scene); }, 15);
}

void BM_IdleAppWithTimers(benchmark::State& state) {
    const CommandLine line = Line("/tmp/halden-bench-idle");
    halden::AppLauncher launcher(line);
    MeasureIdle(
        state, [&launcher](halden::engine::Scene& scene) { launcher.Build(scene); }, 15, true);
}

// The same frames without the window: the scene's tick and the renderer's
// change check, which is what the window spends of its processor time on
// the scene.
void BM_IdleStaticScreenFramesOnly(benchmark::State& state) {
    const CommandLine line = Line("/tmp/halden-bench-idle");
    PlayerSession session(line, std::cout, std::cerr, BuildStaticScreen);
    session.Renderer().RenderIfChanged(session.Scene());
    for (auto _ : state) {
        const double before = ProcessorSeconds();
        long long drawn = 0;
        for (long long frame = 0; frame < kIdleFrames; ++frame) {
            session.Scene().Tick(PlayerWindow::kFrameLength);
            drawn += session.Renderer().RenderIfChanged(session.Scene()) ? 1 : 0;
        }
        state.counters["cpu_s_per_10s"] = ProcessorSeconds() - before;
        state.counters["frames_drawn"] = static_cast<double>(drawn);
    }
}

void BM_ClipRunning(benchmark::State& state) {
    MeasureIdle(state, BuildSlidingPanel, 1);
}

// True once the start-up screen has handed over to a working screen.
bool PastStartUp(halden::engine::Scene& scene) {
    const auto* manager = scene.Root().GetComponentInChildren<halden::MenuManager>(true);
    const halden::Menu* top = manager ? manager->GetCurrentShowingMenu() : nullptr;
    return top && !dynamic_cast<const halden::SplashMenu*>(top);
}

// The dev server in a child process of its own, so that the start-up's
// processor time can count the app alone, as on a phone whose server is
// another machine. The child serves until its hold pipe closes; its own
// processor time is read when it has ended.
class ServerProcess {
  public:
    ServerProcess() {
        int urls[2];
        int hold[2];
        if (pipe(urls) != 0 || pipe(hold) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            close(urls[0]);
            close(hold[1]);
            Serve(urls[1], hold[0]);
        }
        close(urls[1]);
        close(hold[0]);
        hold_ = hold[1];
        ReadUrls(urls[0]);
        close(urls[0]);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ~ServerProcess() { End(); }

    bool Started() const { return urls_.size() == 3; }
    const std::string& ContentUrl() const { return urls_[0]; }
    const std::string& TileUrl() const { return urls_[1]; }
    const std::string& MapsWebBase() const { return urls_[2]; }

    // Ends the child and gives its processor time in all.
    double End() {
        if (pid_ <= 0) {
            return 0;
        }
        close(hold_);
        rusage usage{};
        int status = 0;
        wait4(pid_, &status, 0, &usage);
        pid_ = -1;
        return Seconds(usage);
    }

  private:
    [[noreturn]] static void Serve(int urls, int hold) {
        halden::DevServer server(halden::ServeCommand::DefaultContent(),
                                 halden::platform::Settings::Get("HALDEN_ACCESS_SEGMENT"));
        server.MoveDatesAround(&halden::DateTime::Now);
        if (server.Start()) {
            const std::string lines =
                server.ContentUrl() + "\n" + server.TileUrl() + "\n" + server.MapsWebBase() + "\n";
            const ssize_t written = write(urls, lines.data(), lines.size());
            close(urls);
            char byte = 0;
            while (written > 0 && read(hold, &byte, 1) > 0) {
            }
            server.Stop();
        }
        _exit(0);
    }

    void ReadUrls(int from) {
        std::string all;
        char buffer[512];
        for (ssize_t n = 0; (n = read(from, buffer, sizeof buffer)) > 0;) {
            all.append(buffer, static_cast<size_t>(n));
        }
        for (size_t start = 0, end = 0; (end = all.find('\n', start)) != std::string::npos;
             start = end + 1) {
            urls_.push_back(all.substr(start, end - start));
        }
    }

    pid_t pid_ = -1;
    int hold_ = -1;
    std::vector<std::string> urls_;
};

// From an empty data folder, as a first start: the scene built, the window
// opened (SDL loaded with it), the content downloaded from the dev server,
// the working screen opened and its cover faded out (kHandOver after the
// screen opened). `line` names the data folder and, for a server of its
// own, the content address.
void MeasureStartUp(benchmark::State& state, const CommandLine& line) {
    constexpr double kHandOver = 0.6;
    constexpr double kStep = 0.01;
    std::filesystem::remove_all(*line.dataDir);
    const double before = ProcessorSeconds();
    const double threadBefore = ProcessorSeconds(RUSAGE_THREAD);
    const auto start = std::chrono::steady_clock::now();
    halden::AppLauncher launcher(line);
    PlayerSession session(line, std::cout, std::cerr,
                          [&launcher](halden::engine::Scene& scene) { launcher.Build(scene); });
    const std::unique_ptr<PlayerWindow> opened = OpenWindow(state, session, line);
    if (!opened) {
        return;
    }
    PlayerWindow& window = *opened;
    while (!PastStartUp(session.Scene()) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        window.RunFor(kStep);
    }
    const std::chrono::duration<double> toScreen = std::chrono::steady_clock::now() - start;
    window.RunFor(kHandOver);
    state.counters["cpu_s"] = ProcessorSeconds() - before;
    state.counters["main_thread_cpu_s"] = ProcessorSeconds(RUSAGE_THREAD) - threadBefore;
    state.counters["wall_to_screen_s"] = toScreen.count();
    state.counters["frames_drawn"] = static_cast<double>(window.FramesDrawn());
}

// The whole process, the dev server's threads in it (AppLauncher starts it).
void BM_StartUp(benchmark::State& state) {
    ChooseDisplay();
    for (auto _ : state) {
        MeasureStartUp(state, Line("/tmp/halden-bench-startup"));
    }
}

// The app's process alone, the dev server in a child process; the server's
// processor time is counted apart, and with the app's in cpu_s_with_server.
void BM_StartUpServerApart(benchmark::State& state) {
    ChooseDisplay();
    for (auto _ : state) {
        ServerProcess server;
        if (!server.Started()) {
            state.SkipWithError("the dev server could not start");
            return;
        }
        setenv("HALDEN_TILE_URL", server.TileUrl().c_str(), 1);
        setenv("HALDEN_MAPS_WEB_BASE", server.MapsWebBase().c_str(), 1);
        MeasureStartUp(state, CommandLine::Parse({"run", "--data-dir", "/tmp/halden-bench-startup",
                                                  "--content-url", server.ContentUrl()}));
        const double serverSeconds = server.End();
        unsetenv("HALDEN_TILE_URL");
        unsetenv("HALDEN_MAPS_WEB_BASE");
        state.counters["server_cpu_s"] = serverSeconds;
        state.counters["cpu_s_with_server"] = state.counters["cpu_s"] + serverSeconds;
    }
}

BENCHMARK(BM_IdleStaticScreenFramesOnly)
    ->Iterations(1)
    ->Repetitions(11)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleStaticScreen)->Iterations(1)->Repetitions(11)->Unit(benchmark::kSecond);
BENCHMARK(BM_ClipRunning)->Iterations(1)->Repetitions(11)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleAppAfterStartUp)->Iterations(1)->Repetitions(11)->Unit(benchmark::kSecond);
BENCHMARK(BM_IdleAppWithTimers)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUp)->Iterations(1)->Repetitions(7)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUpServerApart)->Iterations(1)->Repetitions(7)->Unit(benchmark::kSecond);

}  // namespace
