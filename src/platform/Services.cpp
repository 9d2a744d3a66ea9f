// The one installed set of platform services.
#include "platform/Services.h"

#include "engine/MissingReferenceError.h"
#include "platform/PictureFiles.h"

namespace halden::platform {

namespace {

// Keeps one ServiceSet for the process in a function-local static, with every pointer null until a
// set is installed. The getters pass their pointer through Require, which throws when it is null,
// while Install and ServicesScope overwrite the set as a whole. The set holds plain pointers and
// owns nothing, so a service must outlive its time in it.
ServiceSet& Installed() {
    static ServiceSet services;
    return services;
}

template <class T>
T& Require(T* service, const char* name) {
    // The name serves the message alone: a null http pointer gives "No Http service installed".
    if (!service) {
        throw engine::MissingReferenceError(std::string("No ") + name + " service installed");
    }
    return *service;
}

}  // namespace

Http& Services::GetHttp() {
    return Require(Installed().http, "Http");
}
Storage& Services::GetStorage() {
    return Require(Installed().storage, "Storage");
}
Preferences& Services::GetPreferences() {
    return Require(Installed().preferences, "Preferences");
}
Device& Services::GetDevice() {
    return Require(Installed().device, "Device");
}
Permissions& Services::GetPermissions() {
    return Require(Installed().permissions, "Permissions");
}
LocationService& Services::GetLocation() {
    return Require(Installed().location, "LocationService");
}
Messaging& Services::GetMessaging() {
    return Require(Installed().messaging, "Messaging");
}
NotificationPermission& Services::GetNotificationPermission() {
    return Require(Installed().notificationPermission, "NotificationPermission");
}
Analytics& Services::GetAnalytics() {
    return Require(Installed().analytics, "Analytics");
}
ShareSheet& Services::GetShareSheet() {
    return Require(Installed().shareSheet, "ShareSheet");
}

// Unlike the getters this does not throw, so callers must expect null members. The reference is to
// the live set and shows later installs.
const ServiceSet& Services::Current() {
    return Installed();
}
// Nothing is merged: a member left null in the new set is no longer installed afterwards.
void Services::Install(const ServiceSet& services) {
    Installed() = services;
}

// The old set is copied in the initialiser, before the body overwrites it. Nested scopes must end
// in reverse order to restore the right sets.
ServicesScope::ServicesScope(const ServiceSet& services) : previous_(Installed()) {
    Installed() = services;
}

// A storage may go once its scope ends: the pictures still on their way
// to it are written first.
ServicesScope::~ServicesScope() {
    // This has to come before the restore, after which the installed storage would be the previous
    // one.
    if (Installed().storage) {
        PictureFiles::FinishOn(*Installed().storage);
    }
    Installed() = previous_;
}

}  // namespace halden::platform
