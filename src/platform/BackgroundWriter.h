// Atomic file replacements done on a thread of their own, so that a disk
// slow to fsync never holds up the frame loop. A newer text for a file
// replaces one still waiting: only the last state of a file matters.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace halden::platform {

class Storage;

class BackgroundWriter {
  public:
    explicit BackgroundWriter(Storage& storage);
    // Writes what is still waiting before it stops: nothing asked for is lost.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Returns at once; a failed write logs `failure` as a warning.
    void Write(const std::filesystem::path& path, std::string bytes, std::filesystem::perms mode,
               std::string failure);
    // Returns once every write asked for so far is done.
    void Flush();

  private:
    struct Waiting {
        std::string bytes;
        std::filesystem::perms mode;
        std::string failure;
    };

    void Run();

    Storage& storage_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, Waiting> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace halden::platform
