// The threads that share out large passes over pixels (a picture scaled, a
// frame's layers laid on): started once, on the first job, woken for each
// job and joined when the program ends. A job is cut into pieces; its
// calling thread runs pieces too and waits on a latch until every piece has
// run, so jobs from several threads at once each make progress even while
// every pool thread is busy with another.
//
// Jobs often come one after another (several pictures scaled, the passes of
// one frame), and a sleeping thread takes tens to hundreds of microseconds
// to wake, a good part of a job. So a thread that runs out of work watches
// for the next job for a while before it sleeps: briefly after a lone job,
// and longer while jobs come in a burst (each one posted soon after the
// last ended), so that a burst finds its threads awake. The watch is
// bounded either way, so an idle program uses no processor time, and the
// watching thread yields its core to any other that wants it. All sleeping
// threads are woken by one call on the count they sleep on, not on a
// condition's lock that each would have to take in turn on waking; the
// threads woken together meet on the queue's lock, which they first try
// for a moment before blocking, since a blocked thread would wait for a
// wake-up of its own.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace halden::engine {

class WorkerPool {
  public:
    // How long a thread out of work watches for more before it sleeps, after
    // a lone job and within a burst; a job posted at most kBurstWatch after
    // the last one ended belongs to a burst.
    static constexpr std::chrono::microseconds kWatch{200};
    static constexpr std::chrono::microseconds kBurstWatch{2000};

    // The watch after a job posted `gap` after the previous one ended, for
    // a pool that watches `lone` after a lone job and `burst` within a burst.
    static std::chrono::nanoseconds WatchAfter(std::chrono::nanoseconds gap,
                                               std::chrono::nanoseconds lone = kWatch,
                                               std::chrono::nanoseconds burst = kBurstWatch);

    // The pool shared by every job: one thread per processor core beyond the
    // calling one.
    static WorkerPool& Shared();

    // A pool whose threads watch for other work as long as WatchAfter says.
    explicit WorkerPool(int threads, std::chrono::nanoseconds lone = kWatch,
                        std::chrono::nanoseconds burst = kBurstWatch);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs piece(0) … piece(pieces - 1) on the calling thread and on at most
    // `helpers` pool threads; returns once all have run, rethrowing the first
    // exception a piece threw. No pieces runs nothing.
    void Run(int pieces, int helpers, const std::function<void(int)>& piece);

  private:
    struct Work;

    void Serve();
    // The oldest job that still has a seat, seated; null when none has.
    std::shared_ptr<Work> Seat();
    void Withdraw(const std::shared_ptr<Work>& work);
    // Returns once the count of posted jobs has moved past `seen`.
    void AwaitPost(std::uint32_t seen);
    // Returns once every piece of `work` has run.
    static void AwaitPieces(Work& work);
    std::unique_lock<std::mutex> Lock();
    // The steady clock's count now, in nanoseconds.
    static std::int64_t Now();

    std::mutex mutex_;  // guards the queue; held only to push, seat or withdraw
    std::deque<std::shared_ptr<Work>> queue_;
    // Bumped for each job posted and for the stop: the word the sleeping
    // threads wait on.
    std::atomic<std::uint32_t> posted_{0};
    std::atomic<bool> stopping_{false};
    // When the last job ended, and how long threads out of work watch.
    std::atomic<std::int64_t> lastEnd_{std::numeric_limits<std::int64_t>::min() / 2};
    std::atomic<std::int64_t> watch_;
    const std::chrono::nanoseconds loneWatch_;
    const std::chrono::nanoseconds burstWatch_;
    std::vector<std::thread> threads_;
};

}  // namespace halden::engine
