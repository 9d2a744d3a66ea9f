// Runs a callback of the picker that may be replaced while it runs: a
// press redraws its panel, and the redraw hands every button new callbacks,
// so a copy runs rather than the stored one. An empty callback does nothing.
#pragma once

#include <functional>
#include <utility>

namespace halden {

class VellCallback {
  public:
    template <class... Args>
    static void Run(const std::function<void(Args...)>& callback, Args... args) {
        if (std::function<void(Args...)> running = callback) {
            running(std::move(args)...);
        }
    }
};

}  // namespace halden
