// The request for the permission to show notifications.
#pragma once

namespace halden::platform {

class NotificationPermission {
  public:
    enum class Status { NotRequested, Pending, Granted, Denied };

    virtual ~NotificationPermission() = default;

    // Asks the user; the status stays Pending until they answer.
    virtual void Request() = 0;
    virtual Status GetStatus() const = 0;
};

}  // namespace halden::platform
