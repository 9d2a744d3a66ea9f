// The thread that does the file work of the frame loop.
#include "platform/BackgroundWriter.h"

#include <utility>

#include "engine/Log.h"
#include "platform/Storage.h"

namespace halden::platform {

BackgroundWriter::BackgroundWriter(Storage& storage)
    : storage_(storage), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::Write(const std::filesystem::path& path, std::string bytes,
                             std::filesystem::perms mode, std::string failure) {
    Queue(path, [this, path, bytes = std::move(bytes), mode, failure = std::move(failure)] {
        if (!storage_.WriteFileAtomically(path, bytes, mode)) {
            engine::Log::Warning(failure);
        }
    });
}

void BackgroundWriter::Queue(const std::filesystem::path& path, std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        waiting_.insert_or_assign(path, std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !working_; });
}

bool BackgroundWriter::Holds(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    return waiting_.contains(path) || (working_ && current_ == path);
}

bool BackgroundWriter::Busy() {
    std::lock_guard lock(mutex_);
    return !waiting_.empty() || working_;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;  // stopping, with everything done
        }
        auto node = waiting_.extract(waiting_.begin());
        working_ = true;
        current_ = node.key();
        lock.unlock();
        node.mapped()();
        lock.lock();
        working_ = false;
        if (waiting_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace halden::platform
