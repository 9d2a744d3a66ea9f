// The location service on a desktop: the position is given (on the command
// line or by the driver) rather than measured. Without one, a started
// service keeps initialising, as a receiver without a fix does.
#pragma once

#include <functional>

#include "platform/LocationService.h"

namespace halden::platform {

class DesktopLocation : public LocationService {
  public:
    using Clock = std::function<double()>;  // seconds since 1970

    explicit DesktopLocation(Clock clock = WallClock);

    void Start() override;
    bool IsEnabledByUser() const override { return enabled_; }
    Status GetStatus() const override { return status_; }
    LocationFix LastFix() const override { return fix_; }

    // Switches the service on with this position; false (and nothing
    // changes) for a position off the globe.
    bool SetPosition(double latitude, double longitude);
    // The user switches the location service off.
    void SwitchOff();

    static double WallClock();

  private:
    Clock clock_;
    bool enabled_ = true;
    bool hasFix_ = false;
    Status status_ = Status::Stopped;
    LocationFix fix_;
};

}  // namespace halden::platform
