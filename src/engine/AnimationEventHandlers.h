// The handlers that clip events call, by the event's function name, on the
// node that plays the clip.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace halden::engine {

class AnimationEventHandlers {
  public:
    void Add(const std::string& functionName, std::function<void()> handler);
    // Runs every handler of the name; what one throws is logged and ends it alone.
    void Fire(const std::string& functionName) const;

  private:
    std::multimap<std::string, std::function<void()>> handlers_;
};

}  // namespace halden::engine
