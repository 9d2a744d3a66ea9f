// The location service on a desktop.
#include "platform/DesktopLocation.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace halden::platform {

// Plays a location receiver from positions handed in: Start picks the status from enabled_ and
// hasFix_, while SetPosition stores a fix stamped by the clock and moves a waiting service on to
// Running.
DesktopLocation::DesktopLocation(Clock clock) : clock_(std::move(clock)) {}

double DesktopLocation::WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void DesktopLocation::Start() {
    if (!enabled_) {
        status_ = Status::Failed;
    } else {
        status_ = hasFix_ ? Status::Running : Status::Initializing;
    }
}

bool DesktopLocation::SetPosition(double latitude, double longitude) {
    // A NaN is never greater than 90, so the range checks alone would let it through.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::abs(latitude) > 90 ||
        std::abs(longitude) > 180) {
        return false;
    }
    enabled_ = true;
    hasFix_ = true;
    // A given position is exact and at sea level.
    fix_ = {latitude, longitude, 0, 0, clock_()};
    // A stopped or failed service stays as it is here and needs Start to run.
    if (status_ == Status::Initializing) {
        status_ = Status::Running;
    }
    return true;
}

void DesktopLocation::SwitchOff() {
    enabled_ = false;
    status_ = Status::Stopped;
}

}  // namespace halden::platform
