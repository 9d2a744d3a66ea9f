// Records every line the log writes while the object lives, from whichever
// thread writes it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace halden::test {

class RecordingLog {
  public:
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    // Last, so it ends before the lines it fills.
    engine::LogSubscription subscription_{[this](engine::LogLevel, const std::string& text) {
        std::lock_guard lock(mutex_);
        lines_.push_back(text);
    }};
};

}  // namespace halden::test
