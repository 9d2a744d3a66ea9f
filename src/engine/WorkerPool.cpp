// The worker threads: the queue of jobs waiting for helpers, and the
// claiming of their pieces.
#include "engine/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>
#include <system_error>
#include <thread>

namespace halden::engine {

namespace {

// Tries at the queue's lock before a thread blocks on it.
constexpr int kLockTries = 64;

}  // namespace

// One job. Each thread working on it holds it, so its latch outlives the
// last count-down even after the calling thread has returned.
struct WorkerPool::Work {
    Work(int count, int helpers, const std::function<void(int)>& run)
        : piece(run), pieces(count), seats(helpers), finished(count) {}

    // Runs unclaimed pieces until none is left.
    void Take() {
        for (int k = next.fetch_add(1); k < pieces; k = next.fetch_add(1)) {
            try {
                piece(k);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
            finished.count_down();
        }
    }

    const std::function<void(int)>& piece;  // the caller's, alive until every piece ran
    const int pieces;
    int seats;  // pool threads that may still join, guarded by the pool's mutex
    std::atomic<int> next{0};
    std::latch finished;
    std::mutex failureMutex;
    std::exception_ptr failure;
};

WorkerPool& WorkerPool::Shared() {
    static WorkerPool pool(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) - 1);
    return pool;
}

WorkerPool::WorkerPool(int threads, std::chrono::nanoseconds lone, std::chrono::nanoseconds burst)
    : watch_(lone.count()), loneWatch_(lone), burstWatch_(burst) {
    threads_.reserve(static_cast<size_t>(std::max(0, threads)));
    for (int k = 0; k < threads; ++k) {
        try {
            threads_.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            break;  // fewer helpers: the callers run the pieces left
        }
    }
}

WorkerPool::~WorkerPool() {
    stopping_ = true;
    posted_.fetch_add(1, std::memory_order_release);
    posted_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkerPool::Run(int pieces, int helpers, const std::function<void(int)>& piece) {
    if (pieces <= 0) {
        return;  // nothing to run, and no room for a helper
    }
    helpers = std::clamp(helpers, 0, std::min(pieces - 1, static_cast<int>(threads_.size())));
    const auto work = std::make_shared<Work>(pieces, helpers, piece);
    if (helpers > 0) {
        const auto gap = std::chrono::nanoseconds(Now() - lastEnd_.load(std::memory_order_relaxed));
        watch_.store(WatchAfter(gap, loneWatch_, burstWatch_).count(), std::memory_order_relaxed);
        {
            const std::unique_lock<std::mutex> lock = Lock();
            queue_.push_back(work);
        }
        // Threads beyond the seats find the queue without a seat for them and
        // go back to watching: cheaper than waking them one by one.
        posted_.fetch_add(1, std::memory_order_release);
        posted_.notify_all();
    }
    work->Take();
    // Every piece is claimed: threads not yet seated have nothing to join.
    Withdraw(work);
    AwaitPieces(*work);
    lastEnd_.store(Now(), std::memory_order_relaxed);
    if (work->failure) {
        std::rethrow_exception(work->failure);
    }
}

std::chrono::nanoseconds WorkerPool::WatchAfter(std::chrono::nanoseconds gap,
                                                std::chrono::nanoseconds lone,
                                                std::chrono::nanoseconds burst) {
    return gap <= kBurstWatch ? burst : lone;
}

std::int64_t WorkerPool::Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::unique_lock<std::mutex> WorkerPool::Lock() {
    // Held for a few copies of a pointer: a thread that finds it taken
    // gets it sooner by trying again than by sleeping until it is woken.
    for (int tries = 0; tries < kLockTries; ++tries) {
        std::unique_lock<std::mutex> lock(mutex_, std::try_to_lock);
        if (lock.owns_lock()) {
            return lock;
        }
        std::this_thread::yield();
    }
    return std::unique_lock<std::mutex>(mutex_);
}

void WorkerPool::AwaitPieces(Work& work) {
    // The last pieces end within a piece's time, far sooner than a sleeping
    // thread wakes: the caller watches for them first.
    const std::int64_t until = Now() + std::chrono::nanoseconds(kWatch).count();
    while (!work.finished.try_wait()) {
        if (Now() >= until) {
            work.finished.wait();
            return;
        }
        std::this_thread::yield();
    }
}

void WorkerPool::Withdraw(const std::shared_ptr<Work>& work) {
    const std::unique_lock<std::mutex> lock = Lock();
    std::erase(queue_, work);
}

std::shared_ptr<WorkerPool::Work> WorkerPool::Seat() {
    const std::unique_lock<std::mutex> lock = Lock();
    if (queue_.empty()) {
        return nullptr;
    }
    std::shared_ptr<Work> work = queue_.front();
    if (--work->seats == 0) {
        queue_.pop_front();
    }
    return work;
}

void WorkerPool::AwaitPost(std::uint32_t seen) {
    const std::int64_t until = Now() + watch_.load(std::memory_order_relaxed);
    while (posted_.load(std::memory_order_acquire) == seen) {
        if (Now() >= until) {
            posted_.wait(seen, std::memory_order_acquire);
            return;
        }
        // Gives the core away when another thread wants it: on a busy
        // machine, a watching thread takes no time from one that works.
        std::this_thread::yield();
    }
}

void WorkerPool::Serve() {
    for (;;) {
        // Read before the queue is looked at, so a job posted in between
        // moves the count and is not slept through.
        const std::uint32_t seen = posted_.load(std::memory_order_acquire);
        if (stopping_) {
            return;
        }
        while (const std::shared_ptr<Work> work = Seat()) {
            work->Take();
        }
        AwaitPost(seen);
    }
}

}  // namespace halden::engine
