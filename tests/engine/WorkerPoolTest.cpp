// The worker threads: every piece of a job runs once, on the caller and at
// most the helpers it allows, a piece's exception comes back to the caller,
// and the threads watch longer for work only while jobs come in a burst.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/WorkerPool.h"

namespace halden::engine {
namespace {

TEST(WorkerPoolTest, EveryPieceRunsOnceOnTheAllowedThreadsAndAFailureComesBack) {
    WorkerPool pool(4);
    std::vector<std::atomic<int>> runs(50);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    pool.Run(50, 2, [&](int k) {
        runs[static_cast<size_t>(k)].fetch_add(1);
        const std::lock_guard<std::mutex> lock(mutex);
        threads.insert(std::this_thread::get_id());
    });
    for (const std::atomic<int>& count : runs) {
        EXPECT_EQ(count.load(), 1);
    }
    EXPECT_LE(threads.size(), 3u);  // the caller and two helpers

    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(20, 3,
                          [&](int k) {
                              ran.fetch_add(1);
                              if (k == 7) {
                                  throw std::runtime_error("piece 7");
                              }
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 20);  // the others still ran before the call returned
    ran = 0;
    pool.Run(9, 3, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 9);
    ran = 0;
    for (const int none : {0, -1}) {
        pool.Run(none, 3, [&](int) { ran.fetch_add(1); });
    }
    EXPECT_EQ(ran.load(), 0);
}

TEST(WorkerPoolTest, ThreadsWatchLongerOnlyWhileJobsComeInABurst) {
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    const struct {
        nanoseconds gap, watch;
    } cases[] = {
        {microseconds(0), WorkerPool::kBurstWatch},
        {WorkerPool::kBurstWatch, WorkerPool::kBurstWatch},
        {WorkerPool::kBurstWatch + nanoseconds(1), WorkerPool::kWatch},
        {std::chrono::hours(1), WorkerPool::kWatch},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WorkerPool::WatchAfter(c.gap), c.watch) << c.gap.count() << " ns";
    }
    // A pool that watches for other times: the same bursts.
    const nanoseconds lone(50), burst(700);
    EXPECT_EQ(WorkerPool::WatchAfter(microseconds(10), lone, burst), burst);
    EXPECT_EQ(WorkerPool::WatchAfter(std::chrono::hours(1), lone, burst), lone);
    // Threads that never watch still take every piece.
    WorkerPool sleepy(3, nanoseconds(0), nanoseconds(0));
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> ran{0};
        sleepy.Run(8, 3, [&](int) { ran.fetch_add(1); });
        ASSERT_EQ(ran.load(), 8) << round;
    }
}

}  // namespace
}  // namespace halden::engine

namespace halden::engine {
namespace {

// Each piece holds on until every piece is under way (or a second has
// passed): they meet only if the helpers really run them, side by side,
// also when the threads sleep between jobs.
TEST(WorkerPoolTest, HelpersRunPiecesBesideTheCaller) {
    for (const std::chrono::nanoseconds watch :
         {std::chrono::nanoseconds(0), std::chrono::nanoseconds(WorkerPool::kWatch)}) {
        WorkerPool pool(3, watch, watch);
        for (int round = 0; round < 5; ++round) {
            std::atomic<int> arrived{0};
            std::atomic<int> met{0};
            pool.Run(4, 3, [&](int) {
                arrived.fetch_add(1);
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                while (arrived.load() < 4 && std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                met.fetch_add(arrived.load() == 4);
            });
            EXPECT_EQ(met.load(), 4) << watch.count() << " ns, round " << round;
        }
    }
}

}  // namespace
}  // namespace halden::engine
