// The thread that replaces files for the frame loop.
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
    {
        std::lock_guard lock(mutex_);
        waiting_.insert_or_assign(path, Waiting{std::move(bytes), mode, std::move(failure)});
    }
    wake_.notify_one();
}

void BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return waiting_.empty() && !writing_; });
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) {
            return;  // stopping, with everything written
        }
        auto node = waiting_.extract(waiting_.begin());
        writing_ = true;
        lock.unlock();
        if (!storage_.WriteFileAtomically(node.key(), node.mapped().bytes, node.mapped().mode)) {
            engine::Log::Warning(node.mapped().failure);
        }
        lock.lock();
        writing_ = false;
        if (waiting_.empty()) {
            idle_.notify_all();
        }
    }
}

}  // namespace halden::platform
