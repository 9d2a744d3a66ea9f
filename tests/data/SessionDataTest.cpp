// The run's state: erased at the start, the version check, the occurrence
// filter.
#include "data/SessionData.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/Services.h"
#include "support/RecordingDevice.h"

namespace halden {
namespace {

using EventType = API::EventType;

// Checks SessionData in three independent cases: Erase puts changed fields back to their defaults,
// the version check compares the stored server version with the one the device reports, and the
// event filter toggles types and tests names against them. Each case builds its own session, so
// nothing carries over. The version check depends on a device installed through a ServicesScope,
// while the filter works from the session alone.
TEST(SessionDataTest, StartsErased) {
    engine::Scene scene;
    SessionData& session = scene.Root().CreateChild("SessionData").AddComponent<SessionData>();
    session.userLocation = {38.7f, -27.2f};
    session.firebaseMenus = API::FirebaseMenus::Meteorologia;
    session.eventTypesFilter = {EventType::Acidente};
    session.rejectPermissionGPS = true;
    session.SetAppVersion("2.0");
    // The fields above were given other values first, so the checks below pass only if Erase
    // resets each of them.
    session.Erase();
    EXPECT_EQ(session.userLocation, engine::Vector2(0, 0));
    EXPECT_EQ(session.firebaseMenus, API::FirebaseMenus::Normal);
    EXPECT_EQ(session.footerMenu, API::FooterMenu::none);
    EXPECT_TRUE(session.eventTypesFilter.empty());
    EXPECT_FALSE(session.rejectPermissionGPS);
    EXPECT_EQ(session.appVersion, "");
}

TEST(SessionDataTest, VersionsCompareComponentByComponent) {
    struct Case {
        const char* server;
        const char* app;
        bool newer;
    };
    // Components compare as numbers: in the first case 12 beats 9, although as text "1.0.12" would
    // sort before "1.0.9". The twenty-digit case is too large for a 64-bit integer and counts as
    // unreadable.
    const Case cases[] = {
        {"1.0.12", "1.0.9", true},
        {"", "1.0.9", false},
        {"1.3", "1.2.10", true},
        {"1.2.10", "1.3", false},
        {"1.0.0", "1.0.0", false},
        {"1.0", "1.0.0", false},  // a missing component counts as 0
        {"1.0.1", "1.0", true},
        {"2", "1.9.9", true},
        {" 2.0 ", "1.9", true},
        {"1.0a", "0.1", false},  // unreadable: never newer
        {"1..2", "1", false},
        {"-5", "1", false},
        {"99999999999999999999", "1", false},
        {"2.0", "1.x", false},  // an unreadable app version either
    };
    test::RecordingDevice device;
    const platform::ServicesScope services({.device = &device});
    SessionData session;
    for (const Case& c : cases) {
        device.appVersion = c.app;
        session.SetAppVersion(c.server);
        EXPECT_EQ(session.Check_AppVersion(), c.newer) << c.server << " vs " << c.app;
    }
}

TEST(SessionDataTest, FilterTogglesAndAdmits) {
    SessionData session;
    EXPECT_TRUE(session.CheckBelongFilter("Incêndios")) << "empty filter admits all";
    session.CheckFilter(EventType::Incêndios);
    session.CheckFilter(EventType::Acidente);
    EXPECT_TRUE(session.CheckBelongFilter("Incêndios"));
    EXPECT_FALSE(session.CheckBelongFilter("Inundações"));
    EXPECT_FALSE(session.CheckBelongFilter("incêndios")) << "names match exactly";
    // A second call with the same type takes it out again, which leaves Acidente alone.
    session.CheckFilter(EventType::Incêndios);
    EXPECT_EQ(session.eventTypesFilter, std::vector<EventType>{EventType::Acidente});
}

}  // namespace
}  // namespace halden
