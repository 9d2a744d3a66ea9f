// The run-time permission store of the Android bridge. Off Android every
// permission counts as granted; on Android a request shows the system's
// dialog, whose answer comes later (IsGranted then tells it).
#pragma once

#include <string>

namespace halden::platform {

class Permissions {
  public:
    virtual ~Permissions() = default;

    virtual bool RunsOnAndroid() const = 0;
    // `permission` is the Android name, e.g. "android.permission.ACCESS_FINE_LOCATION".
    virtual bool IsGranted(const std::string& permission) const = 0;
    // Shows the system dialog and returns at once; an unanswered dialog is a refusal.
    virtual void Request(const std::string& permission) = 0;
    // Opens the app's page in the system settings.
    virtual void OpenAppSettings() = 0;
};

}  // namespace halden::platform
