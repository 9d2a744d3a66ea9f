// An event without arguments that others subscribe to and unsubscribe from
// (a screen's open and close animations, for one).
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace halden::engine {

class Event {
  public:
    using Id = int;

    Id Subscribe(std::function<void()> handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void Unsubscribe(Id id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasSubscribers() const { return !handlers_.empty(); }

    // Handlers may subscribe or unsubscribe while it runs: it calls a copy.
    void Invoke() const {
        auto handlers = handlers_;
        for (auto& [id, handler] : handlers) {
            handler();
        }
    }

  private:
    std::vector<std::pair<Id, std::function<void()>>> handlers_;
    Id nextId_ = 1;
};

}  // namespace halden::engine
