// Handlers of clip events, called by function name.
#include "engine/AnimationEventHandlers.h"

#include <vector>

#include "engine/Scene.h"

namespace halden::engine {

// A name may have several handlers: adding another keeps the earlier ones, and they run in the
// order added.
void AnimationEventHandlers::Add(const std::string& functionName, std::function<void()> handler) {
    handlers_.emplace(functionName, std::move(handler));
}

void AnimationEventHandlers::Fire(const std::string& functionName) const {
    const auto [first, last] = handlers_.equal_range(functionName);
    // The handlers are copied before any runs, so one that calls Add cannot disturb this loop; its
    // addition waits for the next Fire.
    std::vector<std::function<void()>> handlers;
    for (auto it = first; it != last; ++it) {
        handlers.push_back(it->second);
    }
    for (const auto& handler : handlers) {
        Scene::Guard("animation event", handler);
    }
}

}  // namespace halden::engine
