// The location cycle on the virtual clock (its passes, waits and log lines)
// and the distance from the user to a point.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/SessionData.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "map/GetGPSLocation.h"
#include "platform/LocationService.h"
#include "platform/Services.h"
#include "support/RecordingLocationService.h"

namespace halden {
namespace {

using platform::LocationService;

// Runs the location component against a recording service on the scene's clock, which moves with
// RunFrames and RunFor. A log subscription stores each line with the scene time at which it came,
// so a wait is checked by the times at which a text appears. Tests set the service and the session
// first and call Create after that, because the first pass already logs at time 0. The distance
// test at the end needs neither clock nor service.
struct LogLine {
    double time;
    std::string text;
};

class GetGPSLocationTest : public ::testing::Test {
  protected:
    engine::Scene scene;
    test::RecordingLocationService location;
    // Holds a pointer to location, so location is declared before it and destroyed after it.
    platform::ServicesScope services{{.location = &location}};
    SessionData& session = scene.Root().CreateChild("SessionData").AddComponent<SessionData>();
    std::vector<LogLine> lines;
    // The callback writes to lines and reads the scene's time, so the subscription is declared
    // after both and ends before they go. The level is ignored: lines of every level are kept.
    engine::LogSubscription log{[this](engine::LogLevel, const std::string& text) {
        lines.push_back({scene.Time(), text});
    }};
    GetGPSLocation* gps = nullptr;

    // sessionData is set between AddComponent and the first frame, so the first pass finds the
    // session in place.
    void Create() {
        gps = &scene.Root().CreateChild("GetGPSLocation").AddComponent<GetGPSLocation>();
        gps->sessionData = &session;
        scene.RunFrames(1);
    }

    // Compares whole texts. A text that was never logged gives an empty vector, which ExpectTimes
    // then reports as a wrong count.
    std::vector<double> TimesOf(const std::string& text) const {
        std::vector<double> times;
        for (const LogLine& line : lines) {
            if (line.text == text) {
                times.push_back(line.time);
            }
        }
        return times;
    }
};

const std::string kStartLine =
    "################################# sessionData.rejectPermissionGPS(False) "
    "#################################";

// A failed ASSERT_EQ leaves this helper only, not the calling test, and keeps the loop from
// reading past the end of actual. The 0.05 s leave room for waits that end on a frame instead of
// on the exact second.
void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 0.05) << "line " << i;
    }
}

TEST_F(GetGPSLocationTest, PublishesItselfWhileItLives) {
    Create();
    EXPECT_EQ(GetGPSLocation::Instance.Get(), gps);
    scene.Destroy(gps->GetNode());
    scene.RunFrames(1);
    // Read one frame after Destroy, so the test does not depend on when within that frame the node
    // goes.
    EXPECT_FALSE(GetGPSLocation::Instance);
}

TEST_F(GetGPSLocationTest, SwitchedOffServiceLogsEveryThirtySecondsAndKeepsNoPosition) {
    location.enabledByUser = false;
    session.userLocation = {0, 0};
    Create();
    // Covers the passes at 0, 30, 60 and 90 s; a fifth would come at 120 s.
    scene.RunFor(100);
    ExpectTimes(TimesOf("!Input.location.isEnabledByUser"), {0, 30, 60, 90});
    EXPECT_EQ(location.starts, 0);
    EXPECT_EQ(session.userLocation, engine::Vector2(0, 0));
}

TEST_F(GetGPSLocationTest, ServiceSlowerThanTwentySecondsTimesOutAndIsAskedAgain) {
    location.statusAfterStart = LocationService::Status::Initializing;
    Create();
    // The first pass gives up at 20 s and waits 30 s, the second starts at 50 s and gives up at 70
    // s. A third would start at 100 s, so 75 s shows exactly two of each line.
    scene.RunFor(75);
    ExpectTimes(TimesOf(kStartLine), {0, 50});
    ExpectTimes(TimesOf("Timed out"), {20, 70});
    EXPECT_EQ(location.starts, 2) << "the start request is repeated on every pass";
    EXPECT_EQ(session.userLocation, engine::Vector2(0, 0));
}

TEST_F(GetGPSLocationTest, FixIsStoredAsLatitudeThenLongitudeAndLoggedOnOneLine) {
    location.statusAfterStart = LocationService::Status::Initializing;
    location.fix = {.latitude = 32.65,
                    .longitude = -16.91,
                    .altitude = 12.5,
                    .horizontalAccuracy = 5,
                    .timestamp = 1700000123.5};
    Create();
    scene.RunFor(2.5);
    // The service is ready from about 2.5 s, yet the fix is logged at 3 s: the cycle looks at the
    // status in steps and does not react at once.
    location.status = LocationService::Status::Running;
    scene.RunFor(1.5);
    const std::string fixLine =
        "$$$$$$$$$$$$$$$$$$$$$$$$$$ Location: 32.65,-16.91 || Altitude -> 12.5|| "
        "horizontalAccuracy -> 5 || timestamp = 1700000123.5 $$$$$$$$$$$$$$$$$$$$$$$$$$";
    ExpectTimes(TimesOf(fixLine), {3});
    // Here x is the latitude and y the longitude, the reverse of the map wrapper, whose positions
    // carry the longitude in x.
    EXPECT_EQ(session.userLocation, engine::Vector2(32.65f, -16.91f));

    // Every pass calls start again, which sets the status anew. Left at Initializing, the second
    // pass would go back to waiting and never read the new latitude.
    location.statusAfterStart = LocationService::Status::Running;
    location.fix.latitude = 32.7;
    scene.RunFor(30);
    EXPECT_EQ(session.userLocation, engine::Vector2(32.7f, -16.91f)) << "the next pass, 30 s on";
}

TEST_F(GetGPSLocationTest, FailedServiceIsLoggedAndLeavesThePosition) {
    location.statusAfterStart = LocationService::Status::Failed;
    // Differs from the zero position, so a pass that overwrote it with an empty fix would show.
    session.userLocation = {1, 2};
    Create();
    scene.RunFor(40);
    ExpectTimes(TimesOf("$$$$$$$$$$$$$$$$$$$$$$$$$$ Unable to determine device location "
                        "$$$$$$$$$$$$$$$$$$$$$$$$$$"),
                {0, 30});
    EXPECT_EQ(session.userLocation, engine::Vector2(1, 2));
}

TEST_F(GetGPSLocationTest, RefusedPermissionWaitsTenMinutesAndEndsTheCycle) {
    session.rejectPermissionGPS = true;
    Create();
    // Long enough for further waits of 600 s to end at 1200 and 1800 s. Since the count below
    // takes in all lines, any later pass or other message would fail it.
    scene.RunFor(2000);
    const std::string frame = "****************************************";
    ExpectTimes(TimesOf(frame + " True WaitForSeconds(0) " + frame), {0});
    ExpectTimes(TimesOf(frame + " True WaitForSeconds(600) " + frame), {600});
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(location.starts, 0);
}

TEST_F(GetGPSLocationTest, RefusalRecordedDuringAPassEndsTheCycleAfterItsWait) {
    Create();
    scene.RunFor(10);
    // Set at 10 s, inside the first pass. The next pass would start at 30 s, and the 200 s that
    // follow show that it never does.
    session.rejectPermissionGPS = true;
    scene.RunFor(200);
    EXPECT_EQ(location.starts, 1);
    ExpectTimes(TimesOf(kStartLine), {0});
}

TEST(GetGPSLocationDistance, HaversineOnTheMeanEarthRadius) {
    struct Case {
        engine::Vector2 user;
        engine::Vector2 point;
        float km;
        // In km and absolute. The 0 for two identical points demands a distance of exactly 0.
        float tolerance;
    };
    // Points are latitude, longitude. One degree on a radius of 6371 km is 6371 × π / 180 = 111.19
    // km; at latitude 60 a degree of longitude is about half of that, since cos 60° = 0.5; 180
    // degrees give 6371 × π = 20015.09 km.
    const std::vector<Case> cases = {
        {{32.65f, -16.91f}, {32.65f, -16.91f}, 0, 0},
        {{0, 0}, {1, 0}, 111.19f, 0.01f},
        {{32, -17}, {33, -17}, 111.19f, 0.01f},
        {{0, 0}, {0, 1}, 111.19f, 0.01f},     // along the equator
        {{60, 10}, {60, 11}, 55.6f, 0.05f},   // a degree of longitude shrinks with cos φ
        {{0, 0}, {0, 180}, 20015.09f, 0.5f},  // half the circumference
    };
    engine::Scene scene;
    auto& session = scene.Root().CreateChild("SessionData").AddComponent<SessionData>();
    auto& gps = scene.Root().CreateChild("GetGPSLocation").AddComponent<GetGPSLocation>();
    gps.sessionData = &session;
    for (const Case& c : cases) {
        // The distance is taken from the user position at the moment of the call, so one component
        // serves all cases without running a frame.
        session.userLocation = c.user;
        EXPECT_NEAR(gps.Check_Distance(c.point), c.km, c.tolerance)
            << c.user.x << "," << c.user.y << " to " << c.point.x << "," << c.point.y;
    }
}

}  // namespace
}  // namespace halden
