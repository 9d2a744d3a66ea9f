// The simulated permission store.
#include "platform/DesktopPermissions.h"

#include <algorithm>

#include "engine/Log.h"

namespace halden::platform {

// Simulates permission requests: one for something not granted waits in pending_ until Grant or
// Deny, which update granted_ and then take it off the list. In desktop mode IsGranted ignores
// granted_, so requests never become pending.
bool DesktopPermissions::IsGranted(const std::string& permission) const {
    return !RunsOnAndroid() || granted_.contains(permission);
}

void DesktopPermissions::Request(const std::string& permission) {
    // A second request for a permission still waiting adds no entry, so one answer settles it.
    if (IsGranted(permission) ||
        std::find(pending_.begin(), pending_.end(), permission) != pending_.end()) {
        return;
    }
    pending_.push_back(permission);
    engine::Log::Info("The system asks for the permission " + permission);
}

void DesktopPermissions::OpenAppSettings() {
    ++settingsPageOpenings_;
    engine::Log::Info("The app's page in the system settings is open");
}

void DesktopPermissions::Grant(const std::string& permission) {
    granted_.insert(permission);
    Answer(permission);
}

void DesktopPermissions::Deny(const std::string& permission) {
    granted_.erase(permission);
    Answer(permission);
}

void DesktopPermissions::Answer(const std::string& permission) {
    std::erase(pending_, permission);
}

}  // namespace halden::platform
