// File work done on a thread of its own, so that a disk slow to fsync never
// holds up the frame loop. The work for one file runs in the order it was
// asked for, and newer work for a file replaces work still waiting for it:
// only the last state of a file matters, and an older state is never
// written after a newer one.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace halden::platform {

class Storage;

class BackgroundWriter {
  public:
    explicit BackgroundWriter(Storage& storage);
    // Does what is still waiting before it stops: nothing asked for is lost.
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Returns at once; a failed write logs `failure` as a warning.
    void Write(const std::filesystem::path& path, std::string bytes, std::filesystem::perms mode,
               std::string failure);
    // Returns at once; `job` runs on the writer's thread after the work on
    // `path` already started, in place of any still waiting. A job that
    // throws is logged as a warning.
    void Queue(const std::filesystem::path& path, std::function<void()> job);
    // Returns once everything asked for so far is done.
    void Flush();
    // Whether work on `path` waits or runs.
    bool Holds(const std::filesystem::path& path);

  private:
    void Run();
    void RunJob(const std::function<void()>& job);

    Storage& storage_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::map<std::filesystem::path, std::function<void()>> waiting_;
    bool working_ = false;
    std::filesystem::path current_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace halden::platform
