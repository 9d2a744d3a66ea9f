/*
 * Turns parsed script commands into queued input, hook calls and frames. RunScript parses the
 * whole text before Run executes the first command, so a syntax error on the last line stops the
 * script before it does anything. Execute dispatches on the verb, and whatever takes time ends up
 * in Frame, the one place that ticks the scene, records statistics and notices a stop signal.
 * Errors travel as exceptions: Run adds the source and line to a ScriptError, and RunScript turns
 * the exception into an exit status.
 */
#include "app/ScriptDriver.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "app/MonkeyFailure.h"
#include "app/RunStopped.h"
#include "app/ScreenAudit.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "app/StopSignals.h"
#include "app/TargetFinder.h"
#include "app/UiDump.h"
#include "engine/InputField.h"
#include "engine/Node.h"
#include "engine/RectResolver.h"
#include "engine/Scene.h"
#include "platform/Http.h"
#include "screens/BookletPictures.h"
#include "screens/VellNativeShare.h"

namespace halden {

namespace {

long long FramesIn(double seconds) {
    return std::llround(seconds * ScriptDriver::kFramesPerSecond);
}

engine::Vector2 Between(engine::Vector2 from, engine::Vector2 to, float share) {
    return from + (to - from) * share;
}

// The text cut into its UTF-8 characters.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size();) {
        size_t next = at + 1;
        // Bytes of the form 10xxxxxx continue a character, so 0xC3 0xA9 stays one piece. Malformed
        // bytes are kept too: the pieces joined together always give the text back.
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) {
            ++next;
        }
        characters.push_back(text.substr(at, next - at));
        at = next;
    }
    return characters;
}

}  // namespace

ScriptDriver::ScriptDriver(engine::Scene& scene, platform::Http* http, Hooks hooks)
    : scene_(scene), http_(http), hooks_(std::move(hooks)) {}

int ScriptDriver::RunScript(const std::string& text, const std::string& source,
                            const LineSink& errorLine) {
    // Parse puts the line number into its own errors, so they are caught here without passing
    // through the prefixing in Run. Exceptions of other types leave this method.
    try {
        Run(ScriptParser::Parse(text, source), source);
        return 0;
    } catch (const ScriptError& error) {
        errorLine(std::string("halden: script failed: ") + error.what());
        return kExitFailed;
    } catch (const MonkeyFailure& failure) {
        errorLine(std::string("halden: monkey failed: ") + failure.what());
        return kExitMonkeyFailed;
    } catch (const RunStopped& stop) {
        errorLine(std::string("halden: ") + stop.what());
        return stop.ExitStatus();
    }
}

void ScriptDriver::Run(const std::vector<ScriptCommand>& commands, const std::string& source) {
    for (const ScriptCommand& command : commands) {
        // Only ScriptError is rewritten; a monkey failure or a stop passes through unchanged and
        // ends the loop.
        try {
            Execute(command);
        } catch (const ScriptError& error) {
            throw ScriptError(source + ":" + std::to_string(command.line) + ": " + error.what());
        }
    }
}

void ScriptDriver::Execute(const ScriptCommand& command) {
    // The numbers are indexed without a check. The parser guarantees their count and range for
    // each verb, and a caller that builds a command by hand must do the same.
    const std::vector<double>& n = command.numbers;
    switch (command.verb) {
        case ScriptVerb::Wait:
            Frames(FramesIn(n[0]));
            break;
        case ScriptVerb::Frames:
            Frames(static_cast<long long>(n[0]));
            break;
        case ScriptVerb::Tap:
            Tap(command.target);
            break;
        case ScriptVerb::Back:
            Back();
            break;
        case ScriptVerb::Type:
            Type(command.target, command.text);
            break;
        case ScriptVerb::Drag:
            Strokes({{engine::Vector2(static_cast<float>(n[0]), static_cast<float>(n[1])),
                      engine::Vector2(static_cast<float>(n[2]), static_cast<float>(n[3]))}},
                    n[4]);
            break;
        case ScriptVerb::Pinch:
            Pinch({static_cast<float>(n[0]), static_cast<float>(n[1])}, static_cast<float>(n[2]),
                  static_cast<float>(n[3]), n[4]);
            break;
        case ScriptVerb::Push:
            Push(command.text);
            break;
        case ScriptVerb::Location:
            RequireHook(hooks_.setLocation, "no location service")(n[0], n[1]);
            break;
        case ScriptVerb::LocationOff:
            RequireHook(hooks_.switchLocationOff, "no location service")();
            break;
        case ScriptVerb::Grant:
        case ScriptVerb::Deny:
            // Both verbs share one hook; the comparison gives true for grant and false for deny.
            RequireHook(hooks_.answerPermission, "no permission store")(
                command.text, command.verb == ScriptVerb::Grant);
            break;
        case ScriptVerb::Screenshot:
            RequireHook(hooks_.screenshot, "no frame capture")(command.text);
            break;
        case ScriptVerb::Dump:
            Dump(command.text);
            break;
        case ScriptVerb::Stats:
            WriteStats();
            break;
        case ScriptVerb::Monkey:
            PlayMonkey(command);
            break;
        case ScriptVerb::Audit:
            RequireHook(hooks_.printLine,
                        "no output for the audit")(ScreenAudit::EventLine(scene_));
            break;
    }
}

void ScriptDriver::Frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        Frame();
    }
}

void ScriptDriver::Frame() {
    // Checked before the wait and the tick, so a stopped run does not begin another frame. The
    // exception also leaves a gesture or a long wait halfway through.
    if (const int signal = StopSignals::Received()) {
        throw RunStopped(signal);
    }
    const double length = 1.0 / kFramesPerSecond;
    // These waits spend real time only; the scene's clock advances by the same fixed length below,
    // however long the wait was. A transfer in flight takes precedence, since its wait can end
    // early on activity, while the sleep runs for the full frame length.
    if (http_ && http_->InFlight()) {
        http_->WaitForActivity(length);
    } else if (VellNativeShare::Writing() || BookletPictures::Painting()) {
        std::this_thread::sleep_for(std::chrono::duration<double>(length));
    }
    if (slowFrameBound_) {
        phases_.BeginFrame();
    }
    // Started after the waiting, so the statistics hold the work of the tick and the afterFrame
    // hook, not the idle time.
    const FrameStats::Timer timer;
    scene_.Tick(length);
    if (hooks_.afterFrame) {
        hooks_.afterFrame();
    }
    double cpu = 0;
    double wall = 0;
    timer.Stop(cpu, wall);
    stats_.Record(cpu, wall);
    TraceFrame(cpu, wall);
}

void ScriptDriver::TraceFramesOver(double milliseconds) {
    // The result is dropped on purpose: this fails at once when there is no output, and TraceFrame
    // can then call printLine without a check.
    RequireHook(hooks_.printLine, "no output for the traced frames");
    slowFrameBound_ = milliseconds;
    phases_.Start();
}

void ScriptDriver::TraceFrame(double cpuMilliseconds, double wallMilliseconds) {
    // The bound is exclusive and looks at processor time: with a bound of 16, a frame of 16.0 ms
    // is not written and one of 16.1 ms is.
    if (slowFrameBound_ && cpuMilliseconds > *slowFrameBound_) {
        hooks_.printLine(FrameStats::SlowFrameLine(cpuMilliseconds, wallMilliseconds,
                                                   phases_.Take(), scene_.Time()));
    }
}

void ScriptDriver::WriteStats() {
    // The hook is checked before the arguments are evaluated, so a missing output throws before
    // Take is called on the statistics.
    RequireHook(hooks_.printLine, "no output for the statistics")(
        FrameStats::EventLine(stats_.Take(), scene_.Time()));
}

void ScriptDriver::PlayMonkey(const ScriptCommand& command) {
    // Each event comes back through Execute and so takes the same path as a scripted command. It
    // does not pass through Run, so it gets no line number of its own. The casts below lose
    // nothing because the parser accepts only whole numbers that are not negative.
    Monkey monkey(scene_, stats_,
                  {[this](const ScriptCommand& event) { Execute(event); },
                   RequireHook(hooks_.printLine, "no output for the monkey's events")},
                  monkeyFrameLimit_);
    monkey.Play(static_cast<long long>(command.numbers[0]),
                static_cast<std::uint64_t>(command.numbers[1]), command.target);
}

// Every finger goes down in one frame, moves a step in each frame of the
// gesture, and comes up in the frame after.
void ScriptDriver::Strokes(const std::vector<Stroke>& strokes, double seconds) {
    engine::Input& input = scene_.GetInput();
    auto queue = [&](engine::PointerPhase phase, float share) {
        // All fingers are queued before the single Frame call, so the scene sees them move
        // together. The finger's index serves as its pointer id.
        for (size_t finger = 0; finger < strokes.size(); ++finger) {
            input.QueuePointer({static_cast<int>(finger), phase,
                                Between(strokes[finger].from, strokes[finger].to, share)});
        }
        Frame();
    };
    queue(engine::PointerPhase::Down, 0);
    const long long steps = FramesIn(seconds);
    // A gesture of 0.1 seconds has 6 steps with shares 1/6 to 6/6, so it takes 8 frames with the
    // press and the release. With zero steps the loop is skipped, which also avoids the division
    // by zero. The last move already reaches the end point, so the release happens without a jump.
    for (long long step = 1; step <= steps; ++step) {
        queue(engine::PointerPhase::Move, static_cast<float>(step) / static_cast<float>(steps));
    }
    queue(engine::PointerPhase::Up, 1);
}

void ScriptDriver::Tap(const std::string& target) {
    // The position is looked up at the moment of the tap, so it follows the current layout. A
    // stroke of no length and no time takes two frames, down and up.
    const engine::Vector2 centre = engine::RectResolver::ScreenRectOf(Require(target)).Center();
    Strokes({{centre, centre}}, 0);
}

// Down in the next frame; up in the one after, so the key can be pressed again.
void ScriptDriver::Back() {
    scene_.GetInput().QueueKeyDown(engine::Key::Escape);
    Frame();
    scene_.GetInput().QueueKeyUp(engine::Key::Escape);
}

// The field takes the focus from a tap, as on a phone, so a hidden, covered
// or locked field gets nothing of the text.
void ScriptDriver::Type(const std::string& target, const std::string& text) {
    if (!Require(target).GetComponent<engine::InputField>()) {
        throw ScriptError("'" + ScriptError::Shown(target) + "' is not an input field");
    }
    // The tap runs two frames, so the focus can settle before the first character is queued. Each
    // character then gets a frame of its own.
    Tap(target);
    for (const std::string& character : Characters(text)) {
        scene_.GetInput().QueueText(character);
        Frame();
    }
}

// Two fingers on a horizontal line through the centre.
void ScriptDriver::Pinch(engine::Vector2 centre, float fromDistance, float toDistance,
                         double seconds) {
    // Each finger stands half the distance from the centre: with the centre at x 200 and distances
    // 100 to 300, the fingers go from 150 and 250 to 50 and 350.
    const engine::Vector2 from{fromDistance / 2, 0};
    const engine::Vector2 to{toDistance / 2, 0};
    Strokes({{centre - from, centre - to}, {centre + from, centre + to}}, seconds);
}

void ScriptDriver::Push(const std::string& json) {
    if (!RequireHook(hooks_.push, "no messaging service")(json)) {
        throw ScriptError("not a push message: " + ScriptError::Shown(json) +
                          " (e.g. {\"data\":{\"Meteorologia\":\"1\"},\"opened\":true})");
    }
}

void ScriptDriver::Dump(const std::string& file) {
    // The dump is built before the file is opened, so an exception while building it leaves an
    // existing file as it was.
    const std::string json = UiDump::Write(scene_);
    if (file.empty()) {
        RequireHook(hooks_.printLine, "no output for the dump")(json);
        return;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers both.
    if (!out.flush()) {
        throw ScriptError("cannot write the dump to '" + ScriptError::Shown(file) + "'");
    }
}

engine::Node& ScriptDriver::Require(const std::string& target) const {
    // The search starts at the scene's root on each call, and a target without a match ends the
    // script instead of being skipped.
    engine::Node* node = TargetFinder::Find(scene_.Root(), target);
    if (!node) {
        throw ScriptError("no node matches the target '" + ScriptError::Shown(target) + "'");
    }
    return *node;
}

// Hands the hook back by reference so that a caller can check and call it in one expression. An
// empty std::function would otherwise throw bad_function_call, which RunScript does not catch.
template <class Hook>
const Hook& ScriptDriver::RequireHook(const Hook& hook, const char* what) const {
    if (!hook) {
        throw ScriptError(std::string("this player has ") + what);
    }
    return hook;
}

}  // namespace halden
