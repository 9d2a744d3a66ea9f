// Logged errors shown as pop-ups.
#include "widgets/VellDebug.h"

#include "engine/Node.h"
#include "shell/SceneWiring.h"

namespace halden {

// Passes logged errors from the logging thread to the main loop. While enabled, the component is
// subscribed to the log; Log filters each line and queues it under the mutex, and Update empties
// the queue and shows one pop-up per message.
void VellDebug::OnEnable() {
    // Checked here, once: a pop-up that failed to show would log an error
    // that asks for another pop-up.
    SceneWiring::Required(MenuManager, *this, "VellDebug", "MenuManager");
    if (!PopError) {
        throw engine::MissingReferenceError("VellDebug " + Name() + " has no PopError");
    }
    subscription_ = engine::Log::Subscribe(
        [this](engine::LogLevel level, const std::string& text) { Log(text, "", level); });
}

void VellDebug::OnDisable() {
    engine::Log::Unsubscribe(subscription_);
    subscription_ = 0;
}

void VellDebug::Log(const std::string& logString, const std::string& stackTrace,
                    engine::LogLevel type) {
    if (type != engine::LogLevel::Error ||
        logString.find("remote notification") != std::string::npos) {
        return;
    }
    const std::lock_guard lock(mutex_);
    pending_.push_back(logString + "\n" + stackTrace);
}

void VellDebug::Update() {
    std::vector<std::string> shown;
    {
        // The swap keeps the lock short and releases it before a pop-up is shown. An error logged
        // while showing would enter Log on this same thread and wait for a mutex it already holds.
        const std::lock_guard lock(mutex_);
        shown.swap(pending_);
    }
    for (const std::string& description : shown) {
        ShowPopUp(description);
    }
}

void VellDebug::ShowPopUp(const std::string& description) {
    PopError->Instantiate(*MenuManager).Show(description);
}

}  // namespace halden
