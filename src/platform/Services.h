// The platform services the app reaches, installed once by the composition
// root (or a test) and looked up where the app's static helpers need them.
// A service that was not installed raises a missing-reference error.
#pragma once

namespace halden::platform {

class Http;
class Storage;
class Preferences;
class Device;
class Permissions;
class LocationService;
class Messaging;
class NotificationPermission;
class Analytics;
class ShareSheet;

struct ServiceSet {
    Http* http = nullptr;
    Storage* storage = nullptr;
    Preferences* preferences = nullptr;
    Device* device = nullptr;
    Permissions* permissions = nullptr;
    LocationService* location = nullptr;
    Messaging* messaging = nullptr;
    NotificationPermission* notificationPermission = nullptr;
    Analytics* analytics = nullptr;
    ShareSheet* shareSheet = nullptr;
};

class Services {
  public:
    static Http& GetHttp();
    static Storage& GetStorage();
    static Preferences& GetPreferences();
    static Device& GetDevice();
    static Permissions& GetPermissions();
    static LocationService& GetLocation();
    static Messaging& GetMessaging();
    static NotificationPermission& GetNotificationPermission();
    static Analytics& GetAnalytics();
    static ShareSheet& GetShareSheet();

    static const ServiceSet& Current();
    static void Install(const ServiceSet& services);
};

// Installs a set for its lifetime and restores the previous one (tests).
class ServicesScope {
  public:
    explicit ServicesScope(const ServiceSet& services);
    ~ServicesScope();
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

  private:
    ServiceSet previous_;
};

}  // namespace halden::platform
