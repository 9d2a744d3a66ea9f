// The desktop location service: a given position, or none, or switched off.
#include "platform/DesktopLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace halden::platform {
namespace {

using Status = LocationService::Status;

// Takes the desktop location service through its states, with a fixed clock in place of the real
// one. The status rests on a start and a position, which may come in either order: a start alone
// gives Initializing, a position alone leaves it Stopped, and both give Running. Switching off
// stops the service and makes later starts fail until a new position enables it again.
class DesktopLocationTest : public ::testing::Test {
  protected:
    DesktopLocation location_{[] { return 1'700'000'000.5; }};
};

TEST_F(DesktopLocationTest, WithoutAPositionAStartedServiceKeepsInitialising) {
    EXPECT_EQ(location_.GetStatus(), Status::Stopped);
    EXPECT_TRUE(location_.IsEnabledByUser());
    location_.Start();
    EXPECT_EQ(location_.GetStatus(), Status::Initializing);
    ASSERT_TRUE(location_.SetPosition(38.72, -27.22));
    EXPECT_EQ(location_.GetStatus(), Status::Running);
}

TEST_F(DesktopLocationTest, GivenPositionIsTheFix) {
    ASSERT_TRUE(location_.SetPosition(38.72, -27.22));
    EXPECT_EQ(location_.GetStatus(), Status::Stopped) << "not started yet";
    location_.Start();
    EXPECT_EQ(location_.GetStatus(), Status::Running);
    const LocationFix fix = location_.LastFix();
    EXPECT_DOUBLE_EQ(fix.latitude, 38.72);
    EXPECT_DOUBLE_EQ(fix.longitude, -27.22);
    // The half second shows that the clock's fraction is kept.
    EXPECT_DOUBLE_EQ(fix.timestamp, 1'700'000'000.5);
}

TEST_F(DesktopLocationTest, SwitchedOffServiceFailsToStartUntilAPositionComes) {
    location_.Start();
    location_.SwitchOff();
    EXPECT_FALSE(location_.IsEnabledByUser());
    EXPECT_EQ(location_.GetStatus(), Status::Stopped);
    location_.Start();
    EXPECT_EQ(location_.GetStatus(), Status::Failed);
    ASSERT_TRUE(location_.SetPosition(1, 2));
    EXPECT_TRUE(location_.IsEnabledByUser());
    location_.Start();
    EXPECT_EQ(location_.GetStatus(), Status::Running);
}

TEST_F(DesktopLocationTest, PositionOffTheGlobeIsRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN needs care of its own: comparisons such as nan > 90 are false, so a check for values
    // outside the range would accept it.
    const double cases[][2] = {{91, 0}, {-90.5, 0}, {0, 180.1}, {nan, 0}, {0, INFINITY}};
    // The limits themselves are valid, and this position must outlast the refusals.
    ASSERT_TRUE(location_.SetPosition(90, -180));
    for (const auto& c : cases) {
        EXPECT_FALSE(location_.SetPosition(c[0], c[1])) << c[0] << "," << c[1];
    }
    EXPECT_EQ(location_.LastFix().latitude, 90);
    EXPECT_EQ(location_.LastFix().longitude, -180);
}

}  // namespace
}  // namespace halden::platform
