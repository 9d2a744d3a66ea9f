/*
 * Builds the desktop services, installs them as the current set and connects them to the player in
 * three ways: observers turn what the services do into events, a frame hook polls transfers and
 * messages, and the driver's hooks let a script change the simulated position, permissions and
 * inbox. The lambdas handed out refer to this object or to the event stream, so both must outlive
 * whoever calls them.
 */
#include "app/PlayerServices.h"

#include "engine/FramePhases.h"
#include "engine/Scene.h"

namespace halden {

// Members are built in the header's order: curl_ comes before http_, and storage_ before the
// services that take it. scope_ is last because Set() passes out the addresses of the others,
// which also makes it the first to be destroyed.
PlayerServices::PlayerServices(const CommandLine& line, EventStream& events)
    : http_(curl_, events),
      storage_(MakeStorage(line.dataDir)),
      preferences_(storage_),
      permissions_(line.android ? platform::DesktopPermissions::Mode::Android
                                : platform::DesktopPermissions::Mode::Desktop),
      messaging_(storage_),
      analytics_(storage_, storage_.PersistentDataPath() / platform::DesktopAnalytics::kFileName),
      shareSheet_(storage_),
      scope_(Set()) {
    if (line.location) {
        location_.SetPosition(line.location->latitude, line.location->longitude);
    }
    Observe(events);
}

platform::DesktopStorage PlayerServices::MakeStorage(
    const std::optional<std::filesystem::path>& dir) {
    return dir ? platform::DesktopStorage(*dir) : platform::DesktopStorage();
}

platform::ServiceSet PlayerServices::Set() {
    return {&http_,        &storage_,   &preferences_, &device_,
            &permissions_, &location_,  &messaging_,   &notificationPermission_,
            &analytics_,   &shareSheet_};
}

void PlayerServices::Observe(EventStream& events) {
    analytics_.Events().Add([&events](const platform::AnalyticsEvent& event) {
        events.Analytics(event.name, event.parameter, event.value);
    });
    device_.UrlObservers().Add([&events](const std::string& url) { events.OpenUrl(url); });
    messaging_.TopicRequests().Add(
        [&events](platform::TopicAction action, const std::string& topic) {
            // Any action other than Subscribe is reported as unsubscribe.
            events.Topic(action == platform::TopicAction::Subscribe ? "subscribe" : "unsubscribe",
                         topic);
        });
    shareSheet_.Shares().Add(
        [&events](const std::filesystem::path& file, platform::ShareSheet::Result result) {
            events.Share(file.string(), std::string(platform::ShareSheet::ResultName(result)));
        });
}

void PlayerServices::AttachTo(engine::Scene& scene) {
    scene.AddFrameHook([this] {
        // Lasts to the end of the lambda, so both polls count in the Network phase.
        const engine::FramePhases::Scope phase(engine::FramePhase::Network);
        http_.Poll();
        messaging_.Poll();
    });
}

ScriptDriver::Hooks PlayerServices::DriverHooks() {
    ScriptDriver::Hooks hooks;
    hooks.setLocation = [this](double latitude, double longitude) {
        location_.SetPosition(latitude, longitude);
    };
    hooks.switchLocationOff = [this] { location_.SwitchOff(); };
    hooks.answerPermission = [this](const std::string& permission, bool granted) {
        if (granted) {
            permissions_.Grant(permission);
        } else {
            permissions_.Deny(permission);
        }
    };
    hooks.push = [this](const std::string& json) { return messaging_.Push(json); };
    return hooks;
}

}  // namespace halden
