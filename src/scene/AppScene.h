// The composition root: fills a scene with the app. In this order the state
// objects come to life (the data file is read), the translation table and
// the theme are loaded, the services start, and the screen stack opens its
// starting screen, the start-up screen, on the first frame.
#pragma once

#include <string>

namespace halden::engine {
class Scene;
}

namespace halden {

struct AppSceneOptions {
    std::string contentUrl;    // empty: the address the build's settings give
    bool debugPopups = false;  // every logged error in a pop-up on top
};

class AppScene {
  public:
    static void Build(engine::Scene& scene, const AppSceneOptions& options);
};

}  // namespace halden
