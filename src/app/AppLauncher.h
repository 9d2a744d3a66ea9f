// Composes the app for one run of the player: the content address comes from
// --content-url, else from a configured HALDEN_WEB_HOST; with neither, the
// dev server is started in-process on loopback and the app is pointed at it,
// so a fresh machine shows the working app with no outside network. Logged
// errors show in pop-ups with --debug-popups, and in a debug build's window.
#pragma once

#include <memory>
#include <string>

namespace halden::engine {
class Scene;
}

namespace halden {

class CommandLine;
class DevServer;

class AppLauncher {
  public:
    explicit AppLauncher(const CommandLine& line);
    ~AppLauncher();
    AppLauncher(const AppLauncher&) = delete;
    AppLauncher& operator=(const AppLauncher&) = delete;

    // Fills the scene with the app (PlayerSession's scene builder).
    void Build(engine::Scene& scene);

    const std::string& ContentUrl() const { return contentUrl_; }
    bool UsesDevServer() const { return devServer_ != nullptr; }

  private:
    std::unique_ptr<DevServer> devServer_;
    std::string contentUrl_;
    bool debugPopups_ = false;
};

}  // namespace halden
