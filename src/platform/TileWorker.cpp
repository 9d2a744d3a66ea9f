// The threads that read and decode tiles.
#include "platform/TileWorker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace halden::platform {

// Runs posted jobs on threads that share one State under its mutex: Post queues a job, Run calls
// it unlocked, the job may hand back a result through an Outbox, and Drain calls that result on
// its own caller's thread. Threads and outboxes co-own the State, so it can outlive the worker.
// Destruction raises stopping and passes the threads to the Reaper, which joins them elsewhere.
struct TileWorker::State {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Job> jobs;
    std::vector<Job> results;
    int running = 0;
    bool stopping = false;
};

namespace {

// Joins the threads of stopped workers, one after another, on a thread of its
// own; its end (at the program's exit) waits for the last of them.
class Reaper {
  public:
    ~Reaper() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void Join(std::vector<std::thread> threads) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Run(); });
            }
            for (std::thread& thread : threads) {
                waiting_.push_back(std::move(thread));
            }
        }
        wake_.notify_one();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // A thread being joined has already left waiting_, so the empty queue alone would not show
        // that it has ended.
        idle_.wait(lock, [this] { return waiting_.empty() && !joining_; });
    }

  private:
    void Run() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Testing the queue rather than stopping_ means threads still waiting at shutdown are
            // joined before the loop ends.
            if (waiting_.empty()) {
                return;  // stopping, with every thread joined
            }
            std::thread thread = std::move(waiting_.front());
            waiting_.pop_front();
            joining_ = true;
            // A join can last as long as a job, so the lock is released to let Join queue more
            // threads without blocking its caller.
            lock.unlock();
            thread.join();
            lock.lock();
            joining_ = false;
            if (waiting_.empty()) {
                idle_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::thread> waiting_;
    bool joining_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Reaper& TheReaper() {
    static Reaper reaper;
    return reaper;
}

}  // namespace

void TileWorker::Outbox::Deliver(Job result) const {
    std::lock_guard lock(state_->mutex);
    if (!state_->stopping) {
        state_->results.push_back(std::move(result));
    }
}

TileWorker::TileWorker(int threads) : state_(std::make_shared<State>()) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([state = state_] { Run(state); });
    }
}

TileWorker::~TileWorker() {
    // Declared outside the locked block so that the captures of dropped jobs and results are
    // destroyed after the mutex is released.
    std::deque<Job> jobs;
    std::vector<Job> results;
    {
        std::lock_guard lock(state_->mutex);
        state_->stopping = true;
        jobs.swap(state_->jobs);
        results.swap(state_->results);
    }
    state_->wake.notify_all();
    TheReaper().Join(std::move(threads_));
}

void TileWorker::Post(Job job) {
    {
        std::lock_guard lock(state_->mutex);
        state_->jobs.push_back(std::move(job));
    }
    state_->wake.notify_one();
}

void TileWorker::Drain() {
    std::vector<Job> results;
    {
        std::lock_guard lock(state_->mutex);
        // Taking the whole batch lets a result call Post without deadlocking; anything delivered
        // meanwhile waits for the next Drain.
        results.swap(state_->results);
    }
    for (Job& result : results) {
        result();
    }
}

bool TileWorker::Busy() const {
    std::lock_guard lock(state_->mutex);
    return !state_->jobs.empty() || state_->running > 0 || !state_->results.empty();
}

void TileWorker::WaitIdle() {
    std::unique_lock lock(state_->mutex);
    // Undrained results don't count here, so Busy can still be true afterwards.
    state_->idle.wait(lock, [this] { return state_->jobs.empty() && state_->running == 0; });
}

void TileWorker::JoinStopped() {
    TheReaper().WaitIdle();
}

void TileWorker::Run(const std::shared_ptr<State>& state) {
    std::unique_lock lock(state->mutex);
    while (true) {
        state->wake.wait(lock, [&state] { return state->stopping || !state->jobs.empty(); });
        if (state->stopping) {
            return;
        }
        Job job = std::move(state->jobs.front());
        state->jobs.pop_front();
        // Raised under the same lock as the pop, so Busy and WaitIdle never miss a job between
        // queue and results.
        ++state->running;
        lock.unlock();
        job();
        // The job's captures go here, off the frame loop, and not under the lock.
        job = nullptr;
        lock.lock();
        --state->running;
        // If two threads take the last two jobs, the first to finish leaves running at 1 and only
        // the second wakes the waiters.
        if (state->jobs.empty() && state->running == 0) {
            state->idle.notify_all();
        }
    }
}

}  // namespace halden::platform
