// A tool of test builds: every error the app logs shows in a pop-up on top
// of the screens, with its text and stack trace (none but a message of the
// remote-notification service, which fails on every desktop). Lines may
// be logged on any thread; they are shown on the frame after, on the main
// loop, as the scene may only change there.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "shell/ErrorPopUp.h"

namespace halden {

class VellDebug : public engine::Component {
  public:
    std::optional<engine::Template<ErrorPopUp>> PopError;
    engine::Node* MenuManager = nullptr;

    // Queues the message when it is one to show.
    void Log(const std::string& logString, const std::string& stackTrace, engine::LogLevel type);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void ShowPopUp(const std::string& description);

    int subscription_ = 0;
    std::mutex mutex_;
    std::vector<std::string> pending_;
};

}  // namespace halden
