// A few threads that read tiles from disk and decode them, so the frame loop
// never waits for either. Jobs run in the order they were posted; what a job
// hands back through Deliver runs on the frame-loop thread at the next
// Drain. Stopping joins the threads after their current job.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace halden::platform {

class TileWorker {
  public:
    using Job = std::function<void()>;

    explicit TileWorker(int threads);
    ~TileWorker();
    TileWorker(const TileWorker&) = delete;
    TileWorker& operator=(const TileWorker&) = delete;

    void Post(Job job);
    // From a job: `result` runs on the frame-loop thread.
    void Deliver(Job result);
    // On the frame-loop thread: runs the delivered results.
    void Drain();
    // Jobs not yet finished or results not yet drained.
    bool Busy() const;
    // Blocks until every posted job has delivered (tests and benchmarks).
    void WaitIdle();

  private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::vector<Job> results_;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace halden::platform
