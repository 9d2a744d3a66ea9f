// A list of listeners that a control calls when something happens to it
// (a click, a changed value); listeners may be added or cleared while it runs.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace halden::engine {

template <class... Args>
class Listeners {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t Count() const { return listeners_.size(); }

    // Calls a copy, so a listener that clears the list still lets the others run.
    void Invoke(Args... args) const {
        auto listeners = listeners_;
        for (auto& listener : listeners) {
            listener(args...);
        }
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace halden::engine
