// The desktop services of one run of the player, installed for its lifetime
// (the previous set comes back after it). Their observers feed the event
// stream: analytics events, addresses handed to the system, web requests,
// topic requests and shares. The driver's hooks reach the simulated
// position, permission store and messaging inbox.
#pragma once

#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/ObservedHttp.h"
#include "app/ScriptDriver.h"
#include "platform/CurlHttp.h"
#include "platform/DesktopAnalytics.h"
#include "platform/DesktopDevice.h"
#include "platform/DesktopLocation.h"
#include "platform/DesktopMessaging.h"
#include "platform/DesktopNotificationPermission.h"
#include "platform/DesktopPermissions.h"
#include "platform/DesktopPreferences.h"
#include "platform/DesktopShareSheet.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"

namespace halden::engine {
class Scene;
}

namespace halden {

class PlayerServices {
  public:
    // From `halden run`'s options: --data-dir, --android, --location.
    PlayerServices(const CommandLine& line, EventStream& events);
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;

    // The services' work of each frame: web transfers and arrived messages.
    void AttachTo(engine::Scene& scene);
    // Position, permission answers and push messages for the driver.
    ScriptDriver::Hooks DriverHooks();

    platform::Http& Http() { return http_; }
    platform::DesktopDevice& Device() { return device_; }
    platform::DesktopStorage& Storage() { return storage_; }

  private:
    static platform::DesktopStorage MakeStorage(const std::optional<std::filesystem::path>& dir);
    platform::ServiceSet Set();
    void Observe(EventStream& events);

    platform::CurlHttp curl_;
    ObservedHttp http_;
    platform::DesktopStorage storage_;
    platform::DesktopPreferences preferences_;
    platform::DesktopDevice device_;
    platform::DesktopPermissions permissions_;
    platform::DesktopLocation location_;
    platform::DesktopMessaging messaging_;
    platform::DesktopNotificationPermission notificationPermission_;
    platform::DesktopAnalytics analytics_;
    platform::DesktopShareSheet shareSheet_;
    platform::ServicesScope scope_;
};

}  // namespace halden
