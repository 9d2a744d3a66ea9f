// A picture the UI can show: a name, the artwork file it is drawn from (SVG
// or PNG) and its size in pixels.
#pragma once

#include <string>

namespace halden::engine {

struct Sprite {
    std::string name;
    std::string path;
    int width = 0;
    int height = 0;

    bool operator==(const Sprite&) const = default;
};

}  // namespace halden::engine
