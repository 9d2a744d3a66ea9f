// The device's location service: started on request, switched on or off by
// the user, and read as a status and the last fix.
#pragma once

namespace halden::platform {

struct LocationFix {
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;  // metres
    double timestamp = 0;           // seconds since 1970
};

class LocationService {
  public:
    enum class Status { Stopped, Initializing, Running, Failed };

    virtual ~LocationService() = default;

    // With the platform's default accuracy and update distance; repeating it
    // while running changes nothing.
    virtual void Start() = 0;
    virtual bool IsEnabledByUser() const = 0;
    virtual Status GetStatus() const = 0;
    virtual LocationFix LastFix() const = 0;
};

}  // namespace halden::platform
