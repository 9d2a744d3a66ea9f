// Processor time the window spends on 10 idle seconds of real time: a small
// static screen, and the app itself once its start-up has settled. Idle, the
// window sleeps until the next input or due timer, so an idle screen should
// cost almost nothing; with a timer every quarter second the calls must
// still run on time; while a clip runs it draws every frame, and the rate it
// keeps is measured too. Apart, the processor time of the start-up, from the
// scene's building to the first working screen shown, against the
// start-up's fixed waits.
// Runs on the display of DISPLAY, else on SDL's offscreen driver.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>

#include "app/AppLauncher.h"
#include "app/CommandLine.h"
#include "app/PlayerSession.h"
#include "app/PlayerWindow.h"
#include "engine/Animation.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "shell/MenuManager.h"
#include "shell/SplashMenu.h"

namespace {

using halden::CommandLine;
using halden::PlayerSession;
using halden::PlayerWindow;

constexpr double kIdleSeconds = 10;
constexpr long long kIdleFrames = 10 * 60;

// The whole process's, or the calling thread's alone.
double ProcessorSeconds(int who = RUSAGE_SELF) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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

// From an empty data folder, as a first start: the scene built, the window
// opened (SDL loaded with it), the content downloaded from the in-process
// dev server, the working screen opened and its cover faded out (kHandOver
// after the screen opened).
void BM_StartUp(benchmark::State& state) {
    constexpr double kHandOver = 0.6;
    constexpr double kStep = 0.01;
    ChooseDisplay();
    for (auto _ : state) {
        std::filesystem::remove_all("/tmp/halden-bench-startup");
        const CommandLine line = Line("/tmp/halden-bench-startup");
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

}  // namespace
