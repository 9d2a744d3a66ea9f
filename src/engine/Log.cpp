// The log's subscribers and the fan-out of each line to them.
#include "engine/Log.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace halden::engine {

namespace {

struct Entry {
    int id = 0;
    Log::Subscriber subscriber;
    // Both under the registry's mutex.
    bool gone = false;
    int calls = 0;  // deliveries under way, on any thread
};

struct Registry {
    std::mutex mutex;
    std::condition_variable callEnded;
    int nextId = 1;
    std::vector<std::shared_ptr<Entry>> entries;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

// The deliveries under way on this thread, the innermost last: a subscriber
// that unsubscribes from inside its own call does not wait for that call.
thread_local std::vector<const Entry*> delivering;

// One call of a subscriber, counted from before it starts to after it ends,
// even when it throws.
class Delivery {
  public:
    Delivery(Registry& registry, Entry& entry) : registry_(registry), entry_(entry) {
        delivering.push_back(&entry_);
    }
    ~Delivery() {
        delivering.pop_back();
        const std::lock_guard lock(registry_.mutex);
        --entry_.calls;
        if (entry_.gone) {
            registry_.callEnded.notify_all();
        }
    }
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

  private:
    Registry& registry_;
    Entry& entry_;
};

void Deliver(Registry& registry, Entry& entry, LogLevel level, const std::string& line) {
    {
        const std::lock_guard lock(registry.mutex);
        if (entry.gone) {
            return;  // unsubscribed since the line began its round
        }
        ++entry.calls;
    }
    const Delivery delivery(registry, entry);
    entry.subscriber(level, line);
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

// The subscribers are called outside the lock, so one may log or
// unsubscribe from inside its call; the copy keeps each alive until its
// call has returned.
void Log::Write(LogLevel level, std::string_view text) {
    Registry& registry = TheRegistry();
    std::vector<std::shared_ptr<Entry>> entries;
    {
        const std::lock_guard lock(registry.mutex);
        entries = registry.entries;
    }
    const std::string line(text);
    for (const std::shared_ptr<Entry>& entry : entries) {
        Deliver(registry, *entry, level, line);
    }
}

int Log::Subscribe(Subscriber subscriber) {
    Registry& registry = TheRegistry();
    auto entry = std::make_shared<Entry>();
    entry->subscriber = std::move(subscriber);
    const std::lock_guard lock(registry.mutex);
    const int id = registry.nextId++;
    entry->id = id;
    registry.entries.push_back(std::move(entry));
    return id;
}

void Log::Unsubscribe(int id) {
    Registry& registry = TheRegistry();
    // Declared before the lock, so released after it: the end of the
    // subscriber's state may log.
    std::shared_ptr<Entry> entry;
    std::unique_lock lock(registry.mutex);
    const auto found = std::find_if(registry.entries.begin(), registry.entries.end(),
                                    [id](const auto& candidate) { return candidate->id == id; });
    if (found == registry.entries.end()) {
        return;
    }
    entry = *found;
    registry.entries.erase(found);
    entry->gone = true;
    const auto own = std::count(delivering.begin(), delivering.end(), entry.get());
    registry.callEnded.wait(lock, [&] { return entry->calls == own; });
}

LogSubscription::LogSubscription(Log::Subscriber subscriber)
    : id_(Log::Subscribe(std::move(subscriber))) {}

LogSubscription::~LogSubscription() {
    Log::Unsubscribe(id_);
}

}  // namespace halden::engine
