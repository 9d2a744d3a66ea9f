// A push-messaging client for tests.
#include "support/RecordingMessaging.h"

namespace halden::test {

// Both actions go into one list, so a test can check the order of subscriptions and
// unsubscriptions as well as their topics.
void RecordingMessaging::Subscribe(const std::string& topic) {
    topicRequests.emplace_back(platform::TopicAction::Subscribe, topic);
}

void RecordingMessaging::Unsubscribe(const std::string& topic) {
    topicRequests.emplace_back(platform::TopicAction::Unsubscribe, topic);
}

std::shared_ptr<const platform::PlatformTask> RecordingMessaging::DeleteToken() {
    ++deleteTokenCalls;
    return TaskEndingWith(deleteTokenResult);
}

std::shared_ptr<const platform::PlatformTask> RecordingMessaging::GetToken() {
    ++getTokenCalls;
    return TaskEndingWith(getTokenResult);
}

// Each call makes a new task and sets its status before returning it, so a caller sees the chosen
// end at once, without a Poll.
std::shared_ptr<const platform::PlatformTask> RecordingMessaging::TaskEndingWith(
    platform::PlatformTask::Status status) {
    auto task = std::make_shared<platform::PlatformTask>();
    task->Complete(status);
    return task;
}

}  // namespace halden::test
