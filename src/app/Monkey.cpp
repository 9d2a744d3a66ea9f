// The monkey's events and the checks after each of them.
#include "app/Monkey.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "app/EventStream.h"
#include "app/FrameStats.h"
#include "app/MonkeyFailure.h"
#include "app/ScriptError.h"
#include "app/ScriptParser.h"
#include "app/SignalGuard.h"
#include "app/TargetFinder.h"
#include "data/json/JsonWriter.h"
#include "engine/DrawList.h"
#include "engine/InputField.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace halden {

namespace {

// Texts a user or a broken keyboard may type: plain words, accents, an
// emoji, markup, numbers out of range, a long line.
const char* const kTexts[] = {
    "Ana",
    "Jo\xC3\xA3o Ara\xC3\xBAjo",
    "912345678",
    "+351 912 345 678",
    "1e999",
    "-0",
    "NaN",
    "<b>x</b>",
    "\xF0\x9F\x98\x80",
    "a\tb",
    "'; --",
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
};

const char* const kPushes[] = {
    R"({"data":{"Meteorologia":"1"},"opened":true})",
    R"({"data":{"Meteorologia":"1"},"opened":false})",
    R"({"data":{"Personalizada":"x"},"opened":true})",
    R"({"data":{"Personalizada":"1e999","n":"NaN"},"opened":true,"title":"t"})",
    R"({"data":{},"opened":true})",
    R"({"data":{"Other":"-0"},"opened":false})",
};

// What the crash handler writes: set before each event, since a handler
// may only call async-signal-safe functions.
char crashText[512];
size_t crashLength = 0;

// Writes the event, the signal and the stack of the thread that crashed:
// a crash on a worker thread is only found again from its stack.
extern "C" void ReportCrash(int signal) {
    const char* name = sigabbrev_np(signal);
    const auto put = [](const char* text, size_t length) {
        ssize_t written = write(STDERR_FILENO, text, length);
        (void)written;
    };
    put(crashText, crashLength);
    put("halden: signal SIG", 18);
    put(name ? name : "?", name ? strlen(name) : 1);
    put(", stack:\n", 9);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    _exit(3);
}

// The crash handler for the lifetime of a run; the previous ones come back
// at its end. The first call of backtrace loads the unwinder, which a signal
// handler must not.
SignalGuard CrashGuard() {
    void* frame = nullptr;
    backtrace(&frame, 1);
    return SignalGuard({SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}, ReportCrash, 0);
}

// The first error-level log line of a run; the log may be written from
// other threads.
class ErrorWatch {
  public:
    ErrorWatch()
        : subscription_([this](engine::LogLevel level, const std::string& text) {
              if (level != engine::LogLevel::Error) {
                  return;
              }
              std::lock_guard lock(mutex_);
              if (first_.empty()) {
                  first_ = text.empty() ? "(empty)" : text;
              }
          }) {}

    std::string First() {
        std::lock_guard lock(mutex_);
        return first_;
    }

  private:
    std::mutex mutex_;
    std::string first_;
    engine::LogSubscription subscription_;
};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Identity(long long event, std::uint64_t seed) {
    return "event " + std::to_string(event) + " of seed " + std::to_string(seed);
}

// A node's path from the root, as a script's target names it; empty when
// the path would not lead back to this node (a name shared with an earlier
// sibling, a blank in a name).
std::string PathOf(engine::Node& root, engine::Node& node) {
    std::string path;
    for (engine::Node* at = &node; at && at != &root; at = at->Parent()) {
        path = at->Name() + (path.empty() ? "" : "/" + path);
    }
    const bool usable =
        !path.empty() && path.find_first_of(" \t") == std::string::npos && root.Find(path) == &node;
    return usable ? path : std::string();
}

}  // namespace

Monkey::Monkey(engine::Scene& scene, FrameStats& stats, Hooks hooks, double frameLimitMilliseconds)
    : scene_(scene), stats_(stats), hooks_(std::move(hooks)), frameLimit_(frameLimitMilliseconds) {}

void Monkey::Play(long long events, std::uint64_t seed, const std::string& screen) {
    random_.seed(seed);
    const SignalGuard crashGuard = CrashGuard();
    ErrorWatch errors;
    for (long long event = 1; event <= events; ++event) {
        const bool returning = !screen.empty() && (event - 1) % kReturnEvery == 0 &&
                               TargetFinder::Find(scene_.Root(), "name:" + screen);
        const std::string line = returning ? "tap name:" + screen : NextLine();
        Send(event, seed, returning ? "screen" : action_, line);
        const std::string error = errors.First();
        if (!error.empty()) {
            throw MonkeyFailure("error logged at " + Identity(event, seed) + " (" + line +
                                "): " + error);
        }
        Check(event, seed, line);
    }
}

void Monkey::Send(long long event, std::uint64_t seed, const std::string& action,
                  const std::string& line) {
    json::JsonWriter writer;
    writer.BeginObject();
    writer.Key("t");
    writer.Float(EventStream::Seconds(scene_.Time()));
    writer.Key("kind");
    writer.String("monkey");
    writer.Key("seed");
    writer.String(std::to_string(seed));
    writer.Key("event");
    writer.Int(event);
    writer.Key("action");
    writer.String(action);
    writer.Key("command");
    writer.String(line);
    writer.EndObject();
    hooks_.printLine(writer.Take());
    crashLength = static_cast<size_t>(std::snprintf(crashText, sizeof crashText,
                                                    "halden: monkey failed: crash at %s (%.200s)\n",
                                                    Identity(event, seed).c_str(), line.c_str()));
    crashLength = std::min(crashLength, sizeof crashText - 1);
    stats_.ResetLongest();
    try {
        hooks_.execute(ScriptParser::ParseLine(line));
    } catch (const ScriptError& error) {
        throw ScriptError(Identity(event, seed) + " (" + line + "): " + error.what());
    }
}

void Monkey::Check(long long event, std::uint64_t seed, const std::string& line) {
    if (stats_.LongestWallMilliseconds() > frameLimit_) {
        throw MonkeyFailure("a frame took " + Number(stats_.LongestWallMilliseconds()) + " ms (" +
                            Number(stats_.LongestFrameCpuMilliseconds()) +
                            " ms of processor time) at " + Identity(event, seed) + " (" + line +
                            ")");
    }
}

std::string Monkey::NextLine() {
    struct Kind {
        const char* action;
        int weight;
        std::string (Monkey::*make)();
    };
    static constexpr Kind kKinds[] = {
        {"tap-control", 30, &Monkey::TapControl},
        {"tap-point", 12, &Monkey::TapPoint},
        {"drag", 8, nullptr},
        {"fling", 5, nullptr},
        {"pinch", 5, &Monkey::Pinch},
        {"back", 5, nullptr},
        {"language", 4, nullptr},
        {"reload", 3, nullptr},
        {"type", 8, &Monkey::TypeText},
        {"push", 4, &Monkey::PushMessage},
        {"location", 4, &Monkey::Location},
        {"permission", 4, &Monkey::Permission},
        {"pause", 8, &Monkey::Pause},
    };
    int total = 0;
    for (const Kind& kind : kKinds) {
        total += kind.weight;
    }
    int pick = static_cast<int>(Below(static_cast<size_t>(total)));
    const Kind* chosen = &kKinds[0];
    for (const Kind& kind : kKinds) {
        if (pick < kind.weight) {
            chosen = &kind;
            break;
        }
        pick -= kind.weight;
    }
    action_ = chosen->action;
    const std::string_view action = action_;
    if (action == "drag") {
        return Drag(0.1, 1.0);
    }
    if (action == "fling") {
        return Drag(0.03, 0.1);
    }
    if (action == "back") {
        return "back";
    }
    if (action == "language") {
        return Language();
    }
    if (action == "reload") {
        return TapNamed("ReloadButton");
    }
    return (this->*chosen->make)();
}

double Monkey::Unit() {
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

double Monkey::Between(double low, double high) {
    return low + (high - low) * Unit();
}

size_t Monkey::Below(size_t count) {
    return static_cast<size_t>(random_() % count);
}

std::string Monkey::TapControl() {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene_.Root());
    std::vector<engine::ScreenRect> controls;
    for (const engine::DrawItem& item : engine::DrawList::Build(scene_.Root())) {
        if (TargetFinder::IsVisibleUsableButton(item)) {
            controls.push_back(item.clip ? item.clip->Intersect(item.rect.ScreenBounds())
                                         : item.rect.ScreenBounds());
        }
    }
    if (controls.empty()) {
        return TapPoint();
    }
    const engine::Vector2 centre = controls[Below(controls.size())].Center();
    const std::string x = Number(centre.x);
    const std::string y = Number(centre.y);
    return "drag " + x + " " + y + " " + x + " " + y + " 0";
}

// A tap on the visible control of that name; a random point when the
// screen shows none.
std::string Monkey::TapNamed(const char* name) {
    return ShowsUsable(name) ? "tap name:" + std::string(name) : TapPoint();
}

bool Monkey::ShowsUsable(const std::string& name) const {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene_.Root());
    for (const engine::DrawItem& item : engine::DrawList::Build(scene_.Root())) {
        if (item.node->Name() == name) {
            // "tap name:" takes the first drawn node of the name.
            return TargetFinder::IsVisibleUsableButton(item);
        }
    }
    return false;
}

// The header's list of languages opens at the first tap; a choice in it
// changes the language.
std::string Monkey::Language() {
    const std::string choice = "LanguageChoice_" + std::to_string(1 + Below(3));
    return ShowsUsable(choice) ? "tap name:" + choice : TapNamed("LanguageButton");
}

std::string Monkey::TapPoint() {
    const engine::Vector2 size = engine::Screen::RootSize();
    const std::string x = Number(Between(0, size.x));
    const std::string y = Number(Between(0, size.y));
    return "drag " + x + " " + y + " " + x + " " + y + " 0";
}

std::string Monkey::Drag(double lowSeconds, double highSeconds) {
    const engine::Vector2 size = engine::Screen::RootSize();
    std::string line = "drag";
    for (int i = 0; i < 2; ++i) {
        line += " " + Number(Between(0, size.x)) + " " + Number(Between(0, size.y));
    }
    return line + " " + std::to_string(Between(lowSeconds, highSeconds));
}

std::string Monkey::Pinch() {
    const engine::Vector2 size = engine::Screen::RootSize();
    return "pinch " + Number(Between(0, size.x)) + " " + Number(Between(0, size.y)) + " " +
           Number(Between(50, 900)) + " " + Number(Between(50, 900)) + " " +
           std::to_string(Between(0.1, 0.8));
}

// Text into a visible field, which the typing taps first; a tap on a field
// that has no usable path (or on a point, with no field shown).
std::string Monkey::TypeText() {
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(scene_.Root());
    std::vector<engine::Node*> fields;
    for (const engine::DrawItem& item : engine::DrawList::Build(scene_.Root())) {
        if (item.node->GetComponent<engine::InputField>() && item.group.alpha > 0) {
            fields.push_back(item.node);
        }
    }
    if (fields.empty()) {
        return TapPoint();
    }
    const std::string path = PathOf(scene_.Root(), *fields[Below(fields.size())]);
    if (path.empty()) {
        return TapControl();
    }
    return "type " + path + " " + kTexts[Below(std::size(kTexts))];
}

std::string Monkey::PushMessage() {
    return std::string("push ") + kPushes[Below(std::size(kPushes))];
}

// Mostly on the island, sometimes far away, sometimes switched off.
std::string Monkey::Location() {
    const size_t where = Below(8);
    if (where == 0) {
        return "location off";
    }
    if (where == 1) {
        return "location " + std::to_string(Between(-90, 90)) + " " +
               std::to_string(Between(-180, 180));
    }
    return "location " + std::to_string(Between(32.3, 33.2)) + " " +
           std::to_string(Between(-17.5, -16.1));
}

std::string Monkey::Permission() {
    const auto& permissions = ScriptParser::kPermissions;
    return std::string(Below(2) == 0 ? "grant " : "deny ") +
           std::string(permissions[Below(std::size(permissions))]);
}

std::string Monkey::Pause() {
    return "wait " + std::to_string(Between(0.05, 3.0));
}

}  // namespace halden
