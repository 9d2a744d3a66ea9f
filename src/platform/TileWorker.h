// A few threads that read tiles from disk and decode them, so the frame loop
// never waits for either. Jobs run in the order they were posted; what a job
// hands back through its outbox runs on the frame-loop thread at the next
// Drain. Stopping drops the jobs not yet started and leaves the threads to
// finish their current job off the frame loop (a tile written while the disk
// is slow can take seconds): the threads are joined by a thread of their own,
// and the program's exit waits for them.
#pragma once

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace halden::platform {

class TileWorker {
  public:
    using Job = std::function<void()>;
    struct State;

    // A job's way back to the frame loop; what it delivers once the worker
    // has stopped is dropped.
    class Outbox {
      public:
        void Deliver(Job result) const;

      private:
        friend class TileWorker;
        explicit Outbox(std::shared_ptr<State> state) : state_(std::move(state)) {}
        std::shared_ptr<State> state_;
    };

    explicit TileWorker(int threads);
    ~TileWorker();
    TileWorker(const TileWorker&) = delete;
    TileWorker& operator=(const TileWorker&) = delete;

    void Post(Job job);
    Outbox Results() const { return Outbox(state_); }
    // On the frame-loop thread: runs the delivered results.
    void Drain();
    // Jobs not yet finished or results not yet drained.
    bool Busy() const;
    // Blocks until every posted job has delivered (tests and benchmarks).
    void WaitIdle();
    // Blocks until the threads of every stopped worker have ended (tests).
    static void JoinStopped();

  private:
    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
    std::vector<std::thread> threads_;
};

}  // namespace halden::platform
