// The threads that read and decode tiles.
#include "platform/TileWorker.h"

#include <utility>

namespace halden::platform {

TileWorker::TileWorker(int threads) {
    for (int i = 0; i < threads; ++i) {
        threads_.emplace_back([this] { Run(); });
    }
}

TileWorker::~TileWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void TileWorker::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void TileWorker::Deliver(Job result) {
    std::lock_guard lock(mutex_);
    results_.push_back(std::move(result));
}

void TileWorker::Drain() {
    std::vector<Job> results;
    {
        std::lock_guard lock(mutex_);
        results.swap(results_);
    }
    for (Job& result : results) {
        result();
    }
}

bool TileWorker::Busy() const {
    std::lock_guard lock(mutex_);
    return !jobs_.empty() || running_ > 0 || !results_.empty();
}

void TileWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && running_ == 0; });
}

void TileWorker::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) {
            return;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        lock.unlock();
        job();
        lock.lock();
        --running_;
        if (jobs_.empty() && running_ == 0) {
            idle_.notify_all();
        }
    }
}

}  // namespace halden::platform
