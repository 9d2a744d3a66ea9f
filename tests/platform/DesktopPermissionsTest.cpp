// The simulated permission store: granted off Android, asked and answered by
// the driver on Android.
#include "platform/DesktopPermissions.h"

#include <gtest/gtest.h>

namespace halden::platform {
namespace {

// Drives the store through both of its modes. A default-constructed store reports no Android and
// grants what is asked about, so a request queues nothing. In Android mode a request only joins a
// pending list, and Grant or Deny, called by the test in the user's place, settles it and takes it
// off that list.
constexpr const char* kLocation = "android.permission.ACCESS_FINE_LOCATION";
constexpr const char* kCamera = "android.permission.CAMERA";

TEST(DesktopPermissionsTest, OffAndroidEverythingIsGrantedWithoutADialog) {
    DesktopPermissions permissions;
    EXPECT_FALSE(permissions.RunsOnAndroid());
    EXPECT_TRUE(permissions.IsGranted(kLocation));
    permissions.Request(kLocation);
    EXPECT_TRUE(permissions.PendingRequests().empty());
}

TEST(DesktopPermissionsTest, OnAndroidADialogWaitsForTheAnswer) {
    DesktopPermissions permissions(DesktopPermissions::Mode::Android);
    EXPECT_TRUE(permissions.RunsOnAndroid());
    EXPECT_FALSE(permissions.IsGranted(kLocation));
    permissions.Request(kLocation);
    // Asking again while the first request is pending adds no second entry, and the list keeps the
    // order of asking.
    permissions.Request(kLocation);
    permissions.Request(kCamera);
    EXPECT_EQ(permissions.PendingRequests(), (std::vector<std::string>{kLocation, kCamera}));
    EXPECT_FALSE(permissions.IsGranted(kLocation)) << "unanswered is refused";

    permissions.Grant(kLocation);
    permissions.Deny(kCamera);
    EXPECT_TRUE(permissions.IsGranted(kLocation));
    EXPECT_FALSE(permissions.IsGranted(kCamera));
    EXPECT_TRUE(permissions.PendingRequests().empty());

    permissions.Request(kLocation);
    EXPECT_TRUE(permissions.PendingRequests().empty()) << "granted needs no dialog";
}

TEST(DesktopPermissionsTest, SettingsPageCanWithdrawAndGrant) {
    DesktopPermissions permissions(DesktopPermissions::Mode::Android);
    // No request comes first: Grant and Deny set the state directly, as a change on the settings
    // page would.
    permissions.Grant(kLocation);
    permissions.OpenAppSettings();
    permissions.Deny(kLocation);
    EXPECT_EQ(permissions.SettingsPageOpenings(), 1);
    EXPECT_FALSE(permissions.IsGranted(kLocation));
}

}  // namespace
}  // namespace halden::platform
