// The headless driver: runs an automation script on the scene's virtual
// clock, at 60 frames per second. While a web transfer is in flight each
// frame first waits for network activity up to its own length, so a wait
// covers a real download (and lasts its own length while a shared picture is
// written or the booklets' pictures are painted); otherwise time runs as fast as the machine
// allows. A stop signal (StopSignals) ends the run before the next frame. Taps, drags, pinches, the
// back key and typing go through the real input routing (queued on the scene's Input), so a tap on
// a hidden or non-interactable control does nothing, as on a phone. The simulated services
// (position, permissions, messages) and the frame capture are reached through hooks the player
// wires; a command whose hook is missing fails the script.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/FrameStats.h"
#include "app/Monkey.h"
#include "app/ScriptCommand.h"
#include "engine/FramePhases.h"
#include "engine/Vector2.h"

namespace halden::engine {
class Node;
class Scene;
}  // namespace halden::engine

namespace halden::platform {
class Http;
}

namespace halden {

class ScriptDriver {
  public:
    static constexpr int kFramesPerSecond = 60;
    static constexpr int kExitFailed = 2;
    static constexpr int kExitMonkeyFailed = 3;

    struct Hooks {
        std::function<void(double latitude, double longitude)> setLocation;
        std::function<void()> switchLocationOff;
        std::function<void(const std::string& permission, bool granted)> answerPermission;
        // False for a text that is not a push message.
        std::function<bool(const std::string& json)> push;
        std::function<void(const std::filesystem::path&)> screenshot;
        std::function<void(const std::string&)> printLine;  // a dump without a file
        std::function<void()> afterFrame;
    };

    // `http` (may be null) paces the frames while a transfer is in flight.
    ScriptDriver(engine::Scene& scene, platform::Http* http, Hooks hooks);

    // Takes each of the driver's own lines for the error stream.
    using LineSink = std::function<void(const std::string&)>;

    // Runs the script; returns 0, or 2 (3 for a monkey run that found a
    // fault, 128 plus the signal's number for a run stopped by one, see
    // StopSignals) after handing why to `errorLine`.
    int RunScript(const std::string& text, const std::string& source, const LineSink& errorLine);
    // Throws ScriptError, its text prefixed with "source:line: ", or
    // RunStopped.
    void Run(const std::vector<ScriptCommand>& commands, const std::string& source);
    void Execute(const ScriptCommand& command);

    void Frames(long long count);
    // The frame-time distribution since the last one, as an event.
    void WriteStats();
    // From now on every frame of more than `milliseconds` of processor time
    // is written as a slowframe event with its phases.
    void TraceFramesOver(double milliseconds);
    // Frame limit of the monkey's runs (tests lower it).
    void SetMonkeyFrameLimit(double milliseconds) { monkeyFrameLimit_ = milliseconds; }

  private:
    // One finger's way from press to release.
    struct Stroke {
        engine::Vector2 from;
        engine::Vector2 to;
    };

    void Frame();
    void TraceFrame(double cpuMilliseconds, double wallMilliseconds);
    void Strokes(const std::vector<Stroke>& strokes, double seconds);
    void Tap(const std::string& target);
    void Back();
    void Type(const std::string& target, const std::string& text);
    void Pinch(engine::Vector2 centre, float fromDistance, float toDistance, double seconds);
    void Push(const std::string& json);
    void Dump(const std::string& file);
    void PlayMonkey(const ScriptCommand& command);
    engine::Node& Require(const std::string& target) const;
    template <class Hook>
    const Hook& RequireHook(const Hook& hook, const char* what) const;

    engine::Scene& scene_;
    platform::Http* http_;
    Hooks hooks_;
    FrameStats stats_;
    engine::FramePhases phases_;
    std::optional<double> slowFrameBound_;
    double monkeyFrameLimit_ = Monkey::kFrameLimitMilliseconds;
};

}  // namespace halden
