// Keeps the user's position in the session state for the whole run, polling
// the device's location service about every half minute, and measures the
// distance from the user to a point.
#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "engine/Weak.h"

namespace halden::platform {
class LocationService;
}

namespace halden {

class AppImageAndColors;
class SessionData;

class GetGPSLocation : public engine::Component {
  public:
    // Scene data.
    AppImageAndColors* appImageAndColors = nullptr;
    SessionData* sessionData = nullptr;

    // The live object; empty before it is created and after it is destroyed.
    static inline engine::Weak<GetGPSLocation> Instance;

    // The polling cycle: one pass after another until the session records a
    // refused location permission.
    engine::Routine StartLocation();

    // Kilometres from the user's position to `Coordinates` (x = latitude,
    // y = longitude), along the Earth's surface.
    float Check_Distance(engine::Vector2 Coordinates) const;

    // The cycle's timing, in seconds.
    static constexpr int kFirstFixTries = 20;
    static constexpr double kFirstFixTryLength = 1;
    static constexpr double kPassPause = 30;
    static constexpr double kRefusedPause = 600;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine RefusedPass();
    engine::Routine OnePass();
    void ReportFix(platform::LocationService& location, int triesLeft);
    SessionData& Session() const;
};

}  // namespace halden
