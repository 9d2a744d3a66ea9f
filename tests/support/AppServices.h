// The recording services the app's scene needs, with no network: storage in
// a temporary folder, preferences in memory, a device, messaging, the
// notification permission and analytics, installed while the object lives.
#pragma once

#include "platform/DesktopStorage.h"
#include "platform/Services.h"
#include "support/MemoryPreferences.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingDevice.h"
#include "support/RecordingMessaging.h"
#include "support/RecordingNotificationPermission.h"
#include "support/TemporaryFolder.h"

namespace halden::test {

struct AppServices {
    TemporaryFolder folder;
    platform::DesktopStorage storage{folder / "data", folder / "cache"};
    MemoryPreferences preferences;
    RecordingDevice device;
    RecordingMessaging messaging;
    RecordingNotificationPermission permission;
    RecordingAnalytics analytics;
    platform::ServicesScope scope{{.storage = &storage,
                                   .preferences = &preferences,
                                   .device = &device,
                                   .messaging = &messaging,
                                   .notificationPermission = &permission,
                                   .analytics = &analytics}};
};

}  // namespace halden::test
