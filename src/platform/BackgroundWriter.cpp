// The thread that does the file work of the frame loop.
#include "platform/BackgroundWriter.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "platform/Storage.h"

namespace halden::platform {

// The thread starts while the members are being initialised. thread_ is declared last so that the
// mutex, the conditions and the map exist before Run uses them. The storage is held by reference
// and must outlive the writer.
BackgroundWriter::BackgroundWriter(Storage& storage)
    : storage_(storage), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, or Run could test its condition, miss the change and sleep through
        // the notification.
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
        // Two writes to a path that are both still waiting leave just the second. A running job
        // has already left the map, so it finishes and the new one follows it.
        waiting_.insert_or_assign(path, std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    // The map is already empty while the last job runs, hence the second test. A job must not call
    // this: it would wait for itself.
    idle_.wait(lock, [this] { return waiting_.empty() && !working_; });
}

bool BackgroundWriter::Holds(const std::filesystem::path& path) {
    std::lock_guard lock(mutex_);
    return waiting_.contains(path) || (working_ && current_ == path);
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;  // stopping, with everything done
        }
        // Takes the first path in map order, not the oldest request.
        auto node = waiting_.extract(waiting_.begin());
        working_ = true;
        current_ = node.key();
        // The lock is released during the job, so a slow disk does not block Queue or Holds.
        lock.unlock();
        RunJob(node.mapped());
        lock.lock();
        working_ = false;
        if (waiting_.empty()) {
            idle_.notify_all();
        }
    }
}

void BackgroundWriter::RunJob(const std::function<void()>& job) {
    // A job that throws loses only its own work; the writer goes on with the
    // other files' work, and whoever waits on it is still woken.
    try {
        job();
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("A background file job failed: ") + error.what());
    } catch (...) {
        engine::Log::Warning("A background file job failed");
    }
}

}  // namespace halden::platform
