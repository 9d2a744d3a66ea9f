// The log's subscribers and the fan-out of each line to them.
#include "engine/Log.h"

#include <mutex>
#include <utility>
#include <vector>

namespace halden::engine {

namespace {

struct Registry {
    std::mutex mutex;
    int nextId = 1;
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // A copy, so a subscriber may unsubscribe (or log) from inside its call.
    std::vector<std::pair<int, Subscriber>> subscribers;
    {
        std::lock_guard lock(TheRegistry().mutex);
        subscribers = TheRegistry().subscribers;
    }
    const std::string line(text);
    for (auto& [id, subscriber] : subscribers) {
        subscriber(level, line);
    }
}

int Log::Subscribe(Subscriber subscriber) {
    std::lock_guard lock(TheRegistry().mutex);
    const int id = TheRegistry().nextId++;
    TheRegistry().subscribers.emplace_back(id, std::move(subscriber));
    return id;
}

void Log::Unsubscribe(int id) {
    std::lock_guard lock(TheRegistry().mutex);
    std::erase_if(TheRegistry().subscribers, [id](const auto& entry) { return entry.first == id; });
}

LogSubscription::LogSubscription(Log::Subscriber subscriber)
    : id_(Log::Subscribe(std::move(subscriber))) {}

LogSubscription::~LogSubscription() {
    Log::Unsubscribe(id_);
}

}  // namespace halden::engine
