// The scaling threads: the queue of scalings waiting for helpers, and the
// claiming of their pieces.
#include "widgets/TextureManagerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>

namespace halden {

// One scaling. Each thread working on it holds it, so its latch outlives the
// last count-down even after the calling thread has returned.
struct TextureManagerPool::Work {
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

TextureManagerPool& TextureManagerPool::Shared() {
    static TextureManagerPool pool(
        static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) - 1);
    return pool;
}

TextureManagerPool::TextureManagerPool(int threads) {
    for (int k = 0; k < threads; ++k) {
        threads_.emplace_back([this] { Serve(); });
    }
}

TextureManagerPool::~TextureManagerPool() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void TextureManagerPool::Run(int pieces, int helpers, const std::function<void(int)>& piece) {
    helpers = std::clamp(helpers, 0, std::min(pieces - 1, static_cast<int>(threads_.size())));
    const auto work = std::make_shared<Work>(pieces, helpers, piece);
    if (helpers > 0) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(work);
        }
        if (helpers == static_cast<int>(threads_.size())) {
            wake_.notify_all();
        } else {
            for (int k = 0; k < helpers; ++k) {
                wake_.notify_one();
            }
        }
    }
    work->Take();
    // Every piece is claimed: threads not yet seated have nothing to join.
    Withdraw(work);
    work->finished.wait();
    if (work->failure) {
        std::rethrow_exception(work->failure);
    }
}

void TextureManagerPool::Withdraw(const std::shared_ptr<Work>& work) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase(queue_, work);
}

void TextureManagerPool::Serve() {
    for (;;) {
        std::shared_ptr<Work> work;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) {
                return;
            }
            work = queue_.front();
            if (--work->seats == 0) {
                queue_.pop_front();
            }
        }
        work->Take();
    }
}

}  // namespace halden
