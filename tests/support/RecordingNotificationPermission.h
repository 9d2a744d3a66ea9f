// A notification-permission request for tests: counts requests and moves to
// the status the test chooses (Pending keeps the app waiting).
#pragma once

#include "platform/NotificationPermission.h"

namespace halden::test {

class RecordingNotificationPermission : public platform::NotificationPermission {
  public:
    void Request() override {
        ++requests;
        status = statusAfterRequest;
    }
    Status GetStatus() const override { return status; }

    Status statusAfterRequest = Status::Granted;
    Status status = Status::NotRequested;
    int requests = 0;
};

}  // namespace halden::test
