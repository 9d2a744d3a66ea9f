// Paints the booklets' pictures on a thread of its own: a whole set takes a
// fifth of a second of processor time, which the frame loop cannot spend
// when the screen opens. The texts are looked up on the caller's thread (the
// language may change meanwhile); the thread draws and stores each picture,
// and the caller takes the finished ones at its next frame.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "screens/BookMenuPainter.h"

namespace halden {

class BookletPictures {
  public:
    struct Order {
        const BookMenuContent::Booklet* booklet = nullptr;
        int page = 0;
        std::vector<BookMenuPainter::TextBox> texts;
    };
    struct Finished {
        API::PanfletType type = API::PanfletType::none;
        int page = 0;
        engine::Sprite sprite;
    };

    BookletPictures() = default;
    // Drops the orders not begun and waits for the picture being drawn.
    ~BookletPictures();
    BookletPictures(const BookletPictures&) = delete;
    BookletPictures& operator=(const BookletPictures&) = delete;

    // Replaces the orders not yet begun; a picture of an earlier request
    // still being drawn is not handed over.
    void Paint(std::vector<Order> orders, const std::filesystem::path& folder);
    // The pictures of the last request finished since the last call.
    std::vector<Finished> TakeFinished();
    // True until every picture of the last request has been taken.
    bool Busy() const;
    // Returns once every order is drawn (for tests).
    void WaitUntilDrawn();

    // True while any set is being drawn: a driver that runs the clock
    // faster than real time lets real time pass meanwhile. A picture drawn
    // but not yet taken no longer counts: a screen out of sight takes none.
    static bool Painting() { return painting_.load() > 0; }

  private:
    void Work();
    // Under the lock: counts this painter in `painting_` while it has
    // orders left or one being drawn.
    void NotePainting();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Order> orders_;
    std::filesystem::path folder_;
    std::vector<Finished> finished_;
    unsigned long long request_ = 0;
    size_t outstanding_ = 0;  // of the last request, not yet taken
    bool drawing_ = false;
    bool stopping_ = false;
    bool counted_ = false;  // in `painting_`
    static inline std::atomic<int> painting_{0};
    std::thread worker_;  // started by the first request with orders
};

}  // namespace halden
