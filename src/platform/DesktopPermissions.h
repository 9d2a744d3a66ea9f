// The simulated permission store. As a desktop app every permission counts as
// granted; in Android mode nothing is granted at first, a request opens a
// "system dialog" that stays pending until the driver answers it (grant or
// deny), and the app's settings page is recorded as opened.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Permissions.h"

namespace halden::platform {

class DesktopPermissions : public Permissions {
  public:
    enum class Mode { Desktop, Android };

    explicit DesktopPermissions(Mode mode = Mode::Desktop) : mode_(mode) {}

    bool RunsOnAndroid() const override { return mode_ == Mode::Android; }
    bool IsGranted(const std::string& permission) const override;
    void Request(const std::string& permission) override;
    void OpenAppSettings() override;

    // The user's answer, in the system dialog or on the settings page.
    void Grant(const std::string& permission);
    void Deny(const std::string& permission);

    const std::vector<std::string>& PendingRequests() const { return pending_; }
    int SettingsPageOpenings() const { return settingsPageOpenings_; }

  private:
    void Answer(const std::string& permission);

    Mode mode_;
    std::set<std::string> granted_;
    std::vector<std::string> pending_;
    int settingsPageOpenings_ = 0;
};

}  // namespace halden::platform
