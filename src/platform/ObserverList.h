// Callbacks that others add and remove by id, told about each event in the
// order they were added. A callback may add or remove observers while it is
// called: Notify calls a copy of the list.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace halden::platform {

template <class... Args>
class ObserverList {
  public:
    using Id = int;
    using Observer = std::function<void(Args...)>;

    Id Add(Observer observer) {
        observers_.emplace_back(nextId_, std::move(observer));
        return nextId_++;
    }
    void Remove(Id id) {
        std::erase_if(observers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool Empty() const { return observers_.empty(); }
    void Notify(Args... args) const {
        const auto observers = observers_;
        for (const auto& [id, observer] : observers) {
            observer(args...);
        }
    }

  private:
    std::vector<std::pair<Id, Observer>> observers_;
    Id nextId_ = 1;
};

}  // namespace halden::platform
