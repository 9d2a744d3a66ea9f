// The threads that scale pictures: started once, on the first scaling, woken
// for each scaling and joined when the program ends. A scaling is cut into
// pieces; its calling thread runs pieces too and waits on a latch until
// every piece has run, so scalings from several threads at once each make
// progress even while every pool thread is busy with another.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace halden {

class TextureManagerPool {
  public:
    // The pool shared by every scaling: one thread per processor core beyond
    // the calling one.
    static TextureManagerPool& Shared();

    explicit TextureManagerPool(int threads);
    ~TextureManagerPool();
    TextureManagerPool(const TextureManagerPool&) = delete;
    TextureManagerPool& operator=(const TextureManagerPool&) = delete;

    // Runs piece(0) … piece(pieces - 1) on the calling thread and on at most
    // `helpers` pool threads; returns once all have run, rethrowing the first
    // exception a piece threw.
    void Run(int pieces, int helpers, const std::function<void(int)>& piece);

  private:
    struct Work;

    void Serve();
    void Withdraw(const std::shared_ptr<Work>& work);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Work>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace halden
