// A disk that takes its time: each file replacement (of a kept file or a
// cache file), append, move or deletion waits until the test releases the disk, or gives up after a
// while and remembers that nobody did. The bytes of each replacement and
// append are kept in the order they arrived.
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
    bool WriteCacheFile(const std::filesystem::path& path, std::string_view bytes,
                        std::filesystem::perms mode) override;
    bool AppendToFile(const std::filesystem::path& path, std::string_view bytes,
                      std::filesystem::perms mode) override;
    bool DeleteFile(const std::filesystem::path& path) override;
    bool MoveFile(const std::filesystem::path& from, const std::filesystem::path& to,
                  std::filesystem::perms mode) override;
    // Lets the waiting operations and every later one through.
    void Release();
    // Returns once an operation waits for the release; false after a while
    // without one.
    bool WaitForAWrite();
    bool GaveUp();
    std::vector<std::string> Arrived();

  private:
    // Waits for the release; the bytes of a write are kept.
    void Hold(const std::string* bytes);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = false;
    bool gaveUp_ = false;
    int waiting_ = 0;
    std::vector<std::string> arrived_;
};

}  // namespace halden::test
