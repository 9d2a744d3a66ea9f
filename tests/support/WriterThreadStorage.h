// A desktop storage for tests that notes which thread replaced each file, to
// show that a slow disk's fsync is kept off the frame loop.
#pragma once

#include <mutex>
#include <thread>
#include <vector>

#include "platform/DesktopStorage.h"

namespace halden::test {

class WriterThreadStorage : public platform::DesktopStorage {
  public:
    using DesktopStorage::DesktopStorage;

    bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             std::filesystem::perms mode) override {
        {
            std::lock_guard lock(mutex_);
            writers_.push_back(std::this_thread::get_id());
        }
        return DesktopStorage::WriteFileAtomically(path, bytes, mode);
    }

    std::vector<std::thread::id> Writers() {
        std::lock_guard lock(mutex_);
        return writers_;
    }

  private:
    std::mutex mutex_;
    std::vector<std::thread::id> writers_;
};

}  // namespace halden::test
