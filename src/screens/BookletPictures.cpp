// The booklet painter's thread and its hand-over to the frame loop.
#include "screens/BookletPictures.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/Log.h"

namespace halden {

// Clearing the orders under the lock keeps the worker from beginning another. The members it uses
// must outlive it, hence the join before they are destroyed. The last NotePainting takes this
// painter out of the shared count.
BookletPictures::~BookletPictures() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        orders_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    std::lock_guard lock(mutex_);
    NotePainting();
}

// The shared count changes only when this painter's own state flips, so five orders raise it by
// one, not by five, and repeated calls do nothing.
void BookletPictures::NotePainting() {
    const bool now = !stopping_ && (!orders_.empty() || drawing_);
    if (now != counted_) {
        now ? ++painting_ : --painting_;
        counted_ = now;
    }
}

void BookletPictures::Paint(std::vector<Order> orders, const std::filesystem::path& folder) {
    const bool any = !orders.empty();
    {
        std::lock_guard lock(mutex_);
        // A new number marks the picture being drawn as outdated; Work compares it before handing
        // the picture over.
        ++request_;
        orders_.assign(std::make_move_iterator(orders.begin()),
                       std::make_move_iterator(orders.end()));
        folder_ = folder;
        finished_.clear();
        outstanding_ = orders_.size();
        NotePainting();
    }
    changed_.notify_all();
    if (any && !worker_.joinable()) {
        worker_ = std::thread([this] { Work(); });
    }
}

std::vector<BookletPictures::Finished> BookletPictures::TakeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<Finished> taken;
    taken.swap(finished_);
    // Five orders with two taken leave three. The minimum keeps the unsigned count from wrapping
    // below zero.
    outstanding_ -= std::min(outstanding_, taken.size());
    return taken;
}

bool BookletPictures::Busy() const {
    std::lock_guard lock(mutex_);
    return outstanding_ > 0;
}

void BookletPictures::WaitUntilDrawn() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return orders_.empty() && !drawing_; });
}

void BookletPictures::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !orders_.empty(); });
        if (stopping_) {
            return;
        }
        Order order = std::move(orders_.front());
        orders_.pop_front();
        // Request and folder are copied under the lock, since Paint may replace both while the
        // picture is drawn without it.
        const unsigned long long request = request_;
        const std::filesystem::path folder = folder_;
        drawing_ = true;
        lock.unlock();
        engine::Sprite sprite;
        try {
            sprite = BookMenuPainter::Paint(*order.booklet, order.page, folder, order.texts);
        } catch (const std::exception& error) {
            engine::Log::Error("The booklet picture could not be drawn: " +
                               std::string(error.what()));
        }
        lock.lock();
        drawing_ = false;
        // After an exception the empty sprite is handed over as well; otherwise Busy would stay
        // true for good.
        if (request == request_) {
            finished_.push_back({order.booklet->type, order.page, std::move(sprite)});
        }
        NotePainting();
        changed_.notify_all();
    }
}

}  // namespace halden
