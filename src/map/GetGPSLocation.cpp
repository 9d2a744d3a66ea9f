/*
 * Runs a routine that starts the device's location service, waits for a fix, writes it to the
 * session as (latitude, longitude) and pauses before the next pass. The object registers itself in
 * Awake and begins the routine in Start. Distances are measured from the position stored in the
 * session, not from the device, so they are as fresh as the last successful pass, and a failed
 * pass leaves the earlier position in place.
 */
#include "map/GetGPSLocation.h"

#include <cmath>

#include "data/SessionData.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "platform/LocationService.h"
#include "platform/Services.h"
#include "text/CompositeFormat.h"

namespace halden {

namespace {

using engine::Log;
using engine::WaitForSeconds;
using platform::LocationService;

constexpr double kEarthRadiusKm = 6371;
// π as a single-precision float holds it: distances agree with the phones'.
constexpr double kPi = 3.1415927410125732;

double Radians(double degrees) {
    return degrees * kPi / 180;
}

// The square of the sine of half an angle, the term that the haversine formula takes once for
// latitude and once for longitude.
double HalfChordSquared(double delta) {
    const double s = std::sin(delta / 2);
    return s * s;
}

}  // namespace

void GetGPSLocation::Awake() {
    Instance = this;
}

void GetGPSLocation::Start() {
    StartCoroutine(StartLocation());
}

void GetGPSLocation::OnDestroy() {
    // The comparison keeps an object that is going away from clearing the registration of another
    // that has taken its place.
    if (Instance == this) {
        Instance = nullptr;
    }
}

engine::Routine GetGPSLocation::StartLocation() {
    // A refusal already recorded at the start means one long pause and then the end of the
    // routine, with no polling at all.
    if (Session().rejectPermissionGPS) {
        co_await RefusedPass();
        co_return;
    }
    // The flag is tested after a pass, so at least one pass runs, and a refusal recorded during a
    // pass stops the cycle only once that pass has ended.
    do {
        co_await OnePass();
    } while (!Session().rejectPermissionGPS);
}

engine::Routine GetGPSLocation::RefusedPass() {
    const std::string frame = "****************************************";
    Log::Info(CompositeFormat::Format(frame + " {0} WaitForSeconds(0) " + frame,
                                      Session().rejectPermissionGPS));
    co_await WaitForSeconds{kRefusedPause};
    Log::Info(CompositeFormat::Format(frame + " {0} WaitForSeconds(600) " + frame,
                                      Session().rejectPermissionGPS));
}

engine::Routine GetGPSLocation::OnePass() {
    LocationService& location = platform::Services::GetLocation();
    if (!location.IsEnabledByUser()) {
        Log::Info("!Input.location.isEnabledByUser");
        // The pause is needed here too: without it the loop in StartLocation would run round
        // without a wait while the service is switched off.
        co_await WaitForSeconds{kPassPause};
        co_return;
    }
    const std::string frame = "#################################";
    Log::Info(CompositeFormat::Format(frame + " sessionData.rejectPermissionGPS({0}) " + frame,
                                      Session().rejectPermissionGPS));
    location.Start();
    int triesLeft = kFirstFixTries;
    // Waits at most 20 times 1 second. A service that is ready after three waits leaves 17 tries;
    // 0 tells ReportFix that the time ran out.
    while (location.GetStatus() == LocationService::Status::Initializing && triesLeft > 0) {
        co_await WaitForSeconds{kFirstFixTryLength};
        --triesLeft;
    }
    ReportFix(location, triesLeft);
    co_await WaitForSeconds{kPassPause};
}

void GetGPSLocation::ReportFix(LocationService& location, int triesLeft) {
    const std::string frame = "$$$$$$$$$$$$$$$$$$$$$$$$$$";
    if (location.GetStatus() == LocationService::Status::Initializing || triesLeft < 1) {
        Log::Info("Timed out");
        return;
    }
    if (location.GetStatus() == LocationService::Status::Failed) {
        Log::Info(frame + " Unable to determine device location " + frame);
        return;
    }
    // The device reports single-precision values; they are logged and stored
    // as such.
    const platform::LocationFix fix = location.LastFix();
    const auto latitude = static_cast<float>(fix.latitude);
    const auto longitude = static_cast<float>(fix.longitude);
    Log::Info(CompositeFormat::Format(frame + " Location: {0},{1} || Altitude -> {2}", latitude,
                                      longitude, static_cast<float>(fix.altitude)) +
              CompositeFormat::Format("|| horizontalAccuracy -> {0} || timestamp = {1} " + frame,
                                      static_cast<float>(fix.horizontalAccuracy), fix.timestamp));
    // Latitude goes in x, the order Check_Distance reads; occurrence records hold the longitude
    // first.
    Session().userLocation = engine::Vector2(latitude, longitude);
}

float GetGPSLocation::Check_Distance(engine::Vector2 Coordinates) const {
    const engine::Vector2 user = Session().userLocation;
    // `a` runs from 0 for the same point to 1 for opposite ends of the Earth. One degree of
    // latitude gives about 0.000076, an angle of 0.01745 radians, and so about 111.2 km. The
    // subtraction is done in double to add no single-precision rounding for points close together.
    const double a = HalfChordSquared(Radians(double{Coordinates.x} - user.x)) +
                     std::cos(Radians(user.x)) * std::cos(Radians(Coordinates.x)) *
                         HalfChordSquared(Radians(double{Coordinates.y} - user.y));
    return static_cast<float>(2 * std::atan2(std::sqrt(a), std::sqrt(1 - a)) * kEarthRadiusKm);
}

SessionData& GetGPSLocation::Session() const {
    if (!sessionData) {
        throw engine::MissingReferenceError("GetGPSLocation has no SessionData");
    }
    return *sessionData;
}

}  // namespace halden
