// A disk that takes its time: each file replacement waits until the test
// releases the disk, or gives up after a while and remembers that nobody
// did. The bytes of each replacement are kept in the order they arrived.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/DesktopStorage.h"

namespace halden::test {

class SlowDisk : public platform::DesktopStorage {
  public:
    using DesktopStorage::DesktopStorage;

    bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                             std::filesystem::perms mode) override;
    // Lets the waiting replacements and every later one through.
    void Release();
    // Returns once a replacement waits for the release; false after a while
    // without one.
    bool WaitForAWrite();
    bool GaveUp();
    std::vector<std::string> Arrived();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool gaveUp_ = false;
    int waiting_ = 0;
    std::vector<std::string> arrived_;
};

}  // namespace halden::test
