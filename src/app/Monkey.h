// Random input for the whole app: N events from a generator seeded by the
// caller, so a run is repeated exactly from its seed. Each event is one
// automation-script line (a tap on a visible interactable control or on a
// random point, a drag, a fling, a pinch, the back key, a language change,
// a reload, text typed into a field, a push message, a position, a
// permission answer, a pause), written to the event stream as
// {"kind":"monkey",…} before it runs. The run stops at the first fault:
// an error-level log line (every exception that reaches the frame loop is
// one), a frame whose wall time passes the limit, or a crash, which the
// signal handler reports before the process ends.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "app/ScriptCommand.h"

namespace halden::engine {
class Scene;
}

namespace halden {

class FrameStats;

class Monkey {
  public:
    static constexpr double kFrameLimitMilliseconds = 700;
    // How often a run kept on one screen taps that screen's tab again, so
    // the events that lead away (back, another tab) do not end its turn.
    static constexpr long long kReturnEvery = 25;

    struct Hooks {
        std::function<void(const ScriptCommand&)> execute;
        std::function<void(const std::string&)> printLine;
    };

    Monkey(engine::Scene& scene, FrameStats& stats, Hooks hooks,
           double frameLimitMilliseconds = kFrameLimitMilliseconds);

    // `screen` (may be empty) is the footer tab of the screen to keep the
    // run on. Throws MonkeyFailure.
    void Play(long long events, std::uint64_t seed, const std::string& screen);

    // The script line of the next event.
    std::string NextLine();

  private:
    double Unit();
    double Between(double low, double high);
    size_t Below(size_t count);
    std::string TapControl();
    std::string TapNamed(const char* name);
    bool ShowsUsable(const std::string& name) const;
    std::string Language();
    std::string TapPoint();
    std::string Drag(double lowSeconds, double highSeconds);
    std::string Pinch();
    std::string TypeText();
    std::string PushMessage();
    std::string Location();
    std::string Permission();
    std::string Pause();
    void Check(long long event, std::uint64_t seed, const std::string& line);
    void Send(long long event, std::uint64_t seed, const std::string& action,
              const std::string& line);

    engine::Scene& scene_;
    FrameStats& stats_;
    Hooks hooks_;
    double frameLimit_;
    std::mt19937_64 random_;
    std::string action_;  // of the event NextLine chose
};

}  // namespace halden
