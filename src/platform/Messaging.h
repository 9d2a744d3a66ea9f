// The push-messaging client: topic subscriptions, the registration token and
// the token and message events. Events are delivered on the frame-loop
// thread, from Poll; the token is a secret and is never logged.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ObserverList.h"
#include "platform/PlatformTask.h"

namespace halden::platform {

struct PushMessage {
    std::vector<std::pair<std::string, std::string>> data;  // in the message's order
    bool openedFromTray = false;
};

enum class TopicAction { Subscribe, Unsubscribe };

class Messaging {
  public:
    virtual ~Messaging() = default;

    // Fire and forget: the outcome is not reported.
    virtual void Subscribe(const std::string& topic) = 0;
    virtual void Unsubscribe(const std::string& topic) = 0;

    virtual std::shared_ptr<const PlatformTask> DeleteToken() = 0;
    // A deleted token is replaced by a new one, announced through
    // TokenReceived in the frame the task completes.
    virtual std::shared_ptr<const PlatformTask> GetToken() = 0;

    // The current token when an observer is first added, and every new one.
    virtual ObserverList<const std::string&>& TokenReceived() = 0;
    // Messages that arrive before anyone listens wait for the first observer.
    virtual ObserverList<const PushMessage&>& MessageReceived() = 0;

    // Delivers what arrived since the last frame; called once a frame.
    virtual void Poll() = 0;
};

}  // namespace halden::platform
