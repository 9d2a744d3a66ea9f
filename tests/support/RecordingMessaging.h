// A push-messaging client for tests: records topic requests and token work,
// completes token tasks with the status the test chooses, and lets the test
// raise token and message events.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Messaging.h"

namespace halden::test {

class RecordingMessaging : public platform::Messaging {
  public:
    void Subscribe(const std::string& topic) override;
    void Unsubscribe(const std::string& topic) override;
    std::shared_ptr<const platform::PlatformTask> DeleteToken() override;
    std::shared_ptr<const platform::PlatformTask> GetToken() override;
    platform::ObserverList<const std::string&>& TokenReceived() override { return tokenObservers; }
    platform::ObserverList<const platform::PushMessage&>& MessageReceived() override {
        return messageObservers;
    }
    void Poll() override { ++polls; }

    // Status the next token tasks end with; Running leaves them pending.
    platform::PlatformTask::Status deleteTokenResult =
        platform::PlatformTask::Status::RanToCompletion;
    platform::PlatformTask::Status getTokenResult = platform::PlatformTask::Status::RanToCompletion;

    std::vector<std::pair<platform::TopicAction, std::string>> topicRequests;
    int deleteTokenCalls = 0;
    int getTokenCalls = 0;
    int polls = 0;
    platform::ObserverList<const std::string&> tokenObservers;
    platform::ObserverList<const platform::PushMessage&> messageObservers;

  private:
    static std::shared_ptr<const platform::PlatformTask> TaskEndingWith(
        platform::PlatformTask::Status status);
};

}  // namespace halden::test
