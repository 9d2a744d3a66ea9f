// The threads that scale pictures: started once, on the first scaling, woken
// for each scaling and joined when the program ends. A scaling is cut into
// pieces; its calling thread runs pieces too and waits on a latch until
// every piece has run, so scalings from several threads at once each make
// progress even while every pool thread is busy with another.
//
// Several pictures are often scaled one after another, and a sleeping
// thread takes tens of microseconds to wake, a good part of a half-size
// scaling. So a thread that runs out of work watches for the next
// scaling for a short while before it sleeps; the watch is bounded, and an
// idle program uses no processor time; the watching thread yields its core
// to any other that wants it. All sleeping threads are woken by one call on
// the count they sleep on, not on a condition's lock that each would have
// to take in turn on waking.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace halden {

class TextureManagerPool {
  public:
    // How long a thread out of work watches for more before it sleeps.
    static constexpr std::chrono::microseconds kWatch{200};

    // The pool shared by every scaling: one thread per processor core beyond
    // the calling one.
    static TextureManagerPool& Shared();

    explicit TextureManagerPool(int threads);
    ~TextureManagerPool();
    TextureManagerPool(const TextureManagerPool&) = delete;
    TextureManagerPool& operator=(const TextureManagerPool&) = delete;

    // Runs piece(0) … piece(pieces - 1) on the calling thread and on at most
    // `helpers` pool threads; returns once all have run, rethrowing the first
    // exception a piece threw. No pieces runs nothing.
    void Run(int pieces, int helpers, const std::function<void(int)>& piece);

  private:
    struct Work;

    void Serve();
    // The oldest scaling that still has a seat, seated; null when none has.
    std::shared_ptr<Work> Seat();
    void Withdraw(const std::shared_ptr<Work>& work);
    // Returns once the count of posted scalings has moved past `seen`.
    void AwaitPost(std::uint32_t seen);

    std::mutex mutex_;  // guards the queue; held only to push, seat or withdraw
    std::deque<std::shared_ptr<Work>> queue_;
    // Bumped for each scaling posted and for the stop: the word the sleeping
    // threads wait on.
    std::atomic<std::uint32_t> posted_{0};
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> threads_;
};

}  // namespace halden
