// The notification permission on a desktop, which shows notifications
// without asking: a request is granted at once.
#pragma once

#include "platform/NotificationPermission.h"

namespace halden::platform {

class DesktopNotificationPermission : public NotificationPermission {
  public:
    void Request() override { status_ = Status::Granted; }
    Status GetStatus() const override { return status_; }

  private:
    Status status_ = Status::NotRequested;
};

}  // namespace halden::platform
