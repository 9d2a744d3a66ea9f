// The tile threads' hand-over to the frame loop, and their stop: a frame that
// drops a worker whose job is stuck on a slow disk does not wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <memory>

#include "platform/TileWorker.h"

namespace halden::platform {
namespace {

TEST(TileWorkerTest, ResultsRunAtTheDrainInTheOrderDelivered) {
    TileWorker worker(1);
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        worker.Post([results = worker.Results(), &seen, i] {
            results.Deliver([&seen, i] { seen.push_back(i); });
        });
    }
    worker.WaitIdle();
    EXPECT_TRUE(seen.empty()) << "nothing runs before the drain";
    worker.Drain();
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(worker.Busy());
}

TEST(TileWorkerTest, StoppingDoesNotWaitForARunningJobAndDropsWhatFollows) {
    std::latch started(1);
    std::latch release(1);
    std::atomic<bool> laterJobRan = false;
    std::atomic<bool> delivered = false;
    auto worker = std::make_unique<TileWorker>(1);
    worker->Post([results = worker->Results(), &started, &release, &delivered] {
        started.count_down();
        release.wait();
        results.Deliver([&delivered] { delivered = true; });
    });
    worker->Post([&laterJobRan] { laterJobRan = true; });
    started.wait();

    // The stop runs on a thread of its own, so a stop that waited for the
    // job fails here instead of hanging the test.
    auto stopped = std::async(std::launch::async, [&worker] { worker.reset(); });
    const bool stopReturned =
        stopped.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    release.count_down();
    stopped.wait();
    TileWorker::JoinStopped();

    EXPECT_TRUE(stopReturned) << "the stop waited for the running job";
    EXPECT_FALSE(laterJobRan) << "a job not yet started is dropped";
    EXPECT_FALSE(delivered) << "what a stopped worker's job delivers is dropped";
}

}  // namespace
}  // namespace halden::platform
