/*
 * Runs the push-messaging start-up as a chain in which each step starts the next: permission
 * request, observers, deletion and renewal of the first token, then topic registration. A failed
 * token step ends the chain before any topic is touched. The delayed topic operations read the
 * saved regions and language when they fire, so a change made during the wait still counts.
 * Incoming messages take a separate path: they set the session's menu and, when opened from the
 * tray, open the splash menu. Both paths need the scene's pointers wired and throw at the point of
 * use when one is missing.
 */
#include "data/FirebaseControler.h"

#include <array>

#include "data/API.h"
#include "data/AppSavedData.h"
#include "data/SessionData.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "engine/Scene.h"
#include "platform/Analytics.h"
#include "platform/Messaging.h"
#include "platform/NotificationPermission.h"
#include "platform/PlatformTask.h"
#include "platform/Services.h"
#include "text/DeviceLanguage.h"

namespace halden {

namespace {

constexpr double kFirstWait = 2;
constexpr double kPermissionTimeout = 5;
constexpr double kAfterPermission = 2;
constexpr double kLanguageAfterRegions = 1;
constexpr double kTopicSpacing = 0.2;

// The wait on a platform task. Routines keep it in a named variable: the
// compiler mishandles temporaries with captures in a co_await expression.
engine::WaitUntil Completion(const platform::PlatformTask& task) {
    // The wait holds a reference to the task, not a copy, so the task must outlive the wait.
    return engine::WaitUntil{[&task] { return task.IsCompleted(); }};
}

std::string_view TopicOf(API::FirebaseSubscribe member) {
    return NameOf(member);
}

}  // namespace

void FirebaseControler::Awake() {
    Instance = this;
}

void FirebaseControler::Start() {
    Invoke("AskPermissionsForNotification", kFirstWait,
           [this] { AskPermissionsForNotification(); });
}

void FirebaseControler::OnDestroy() {
    // Still null when the component goes before Invoke_Start has run; there are no observers to
    // remove then. Otherwise both must go, because their callbacks hold this object's address.
    if (messaging_) {
        messaging_->TokenReceived().Remove(tokenObserver_);
        messaging_->MessageReceived().Remove(messageObserver_);
        messaging_ = nullptr;
    }
    // A newer instance may have taken the slot in its own Awake; clearing it regardless would cut
    // that one off.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void FirebaseControler::CallAnalitics(const std::string& _name, const std::string& parameter,
                                      const std::string& value) {
    // Without an analytics client the event is dropped without a trace.
    if (platform::Analytics* analytics = platform::Services::Current().analytics) {
        analytics->LogEvent({_name, parameter, value});
    }
}

void FirebaseControler::Report(const std::string& _name, const std::string& parameter,
                               const std::string& value) {
    if (FirebaseControler* live = Instance.Get()) {
        live->CallAnalitics(_name, parameter, value);
    }
}

void FirebaseControler::AskPermissionsForNotification() {
    StartCoroutine(RequestNotificationPermission());
}

// Polls the status once a frame and goes on whatever the answer is: granted, refused and still
// pending after 5 seconds all lead to Invoke_Start. With the 2 seconds before the request and the
// 2 after it, messaging starts about 9 seconds after Start at the latest, give or take a frame.
engine::Routine FirebaseControler::RequestNotificationPermission() {
    platform::NotificationPermission& permission = platform::Services::GetNotificationPermission();
    permission.Request();
    double waited = 0;
    while (permission.GetStatus() == platform::NotificationPermission::Status::Pending &&
           waited < kPermissionTimeout) {
        co_await engine::NextFrame{};
        waited += GetScene().DeltaTime();
    }
    Invoke("Invoke_Start", kAfterPermission, [this] { Invoke_Start(); });
}

void FirebaseControler::Invoke_Start() {
    // A second call would add both observers again and overwrite the first ids, leaving OnDestroy
    // unable to remove the earlier pair.
    if (messaging_) {
        return;
    }
    messaging_ = &platform::Services::GetMessaging();
    tokenObserver_ = messaging_->TokenReceived().Add(
        [this](const std::string& token) { OnTokenReceived(token); });
    messageObserver_ = messaging_->MessageReceived().Add(
        [this](const platform::PushMessage& e) { OnMessageReceivedFirebase(e); });
}

void FirebaseControler::OnTokenReceived(const std::string& /*token*/) {
    engine::Log::Info("Received a messaging registration token");
    if (_auxGetToke) {
        return;
    }
    // Set before the deletion starts, because the renewal can raise the token event again; without
    // the flag each new token would be deleted in turn. Nothing in this class clears it, so a
    // failed deletion is not tried again by a later token event.
    _auxGetToke = true;
    Call_DeleteToken();
}

void FirebaseControler::Call_DeleteToken() {
    StartCoroutine(DeleteTokenAsync());
}

engine::Routine FirebaseControler::DeleteTokenAsync() {
    const auto task = platform::Services::GetMessaging().DeleteToken();
    engine::WaitUntil completed = Completion(*task);
    co_await completed;
    engine::Log::Info("GET TOKEN ASYNC " +
                      std::string(platform::PlatformTask::StatusName(task->GetStatus())));
    if (!task->Succeeded()) {
        co_return;
    }
    co_await GetTokenAsync();
}

// Only the success of the request matters here: it shows that a fresh token exists to register
// topics with. Its text is neither read nor logged.
engine::Routine FirebaseControler::GetTokenAsync() {
    const auto task = platform::Services::GetMessaging().GetToken();
    engine::WaitUntil completed = Completion(*task);
    co_await completed;
    engine::Log::Info("GET TOKEN ASYNC ");
    if (!task->Succeeded()) {
        co_return;
    }
    Register_FirebaseStartUp();
}

// The delays keep the groups apart: the personal topic goes at once, the four regions at 0.2, 0.4,
// 0.6 and 0.8 seconds, and the languages start at 1 second, so their own operations fall at 1.2 to
// 1.8. A fifth region would land at 1.0, together with the start of the language step.
void FirebaseControler::Register_FirebaseStartUp() {
    RegiterOnAppPersonalizada();
    RegisterFirebase();
    Invoke("RegisterLanguageFirebase", kLanguageAfterRegions,
           [this] { RegisterLanguageFirebase(); });
}

void FirebaseControler::RegisterFirebase() {
    static constexpr std::array<Registration, 4> kRegions{{
        {"RegisterSS", &FirebaseControler::RegisterSS},
        {"RegisterUP", &FirebaseControler::RegisterUP},
        {"RegisterNS", &FirebaseControler::RegisterNS},
        {"RegisterOI", &FirebaseControler::RegisterOI},
    }};
    Schedule(kRegions);
}

// The language decides only the order. All four operations run in every case, and each one
// subscribes or unsubscribes by its own test, which is how the topic of a formerly chosen language
// is dropped. A language that is none of the first three takes the Portuguese order.
void FirebaseControler::RegisterLanguageFirebase() {
    static constexpr Registration kPT{"RegisterPT", &FirebaseControler::RegisterPT};
    static constexpr Registration kEN{"RegisterEN", &FirebaseControler::RegisterEN};
    static constexpr Registration kDE{"RegisterDE", &FirebaseControler::RegisterDE};
    static constexpr Registration kFR{"RegisterFR", &FirebaseControler::RegisterFR};
    // The current language's topic goes first.
    static constexpr std::array<Registration, 4> kEnglishFirst{kEN, kPT, kDE, kFR};
    static constexpr std::array<Registration, 4> kFrenchFirst{kFR, kPT, kEN, kDE};
    static constexpr std::array<Registration, 4> kGermanFirst{kDE, kPT, kEN, kFR};
    static constexpr std::array<Registration, 4> kPortugueseFirst{kPT, kEN, kDE, kFR};
    if (LanguageIs(DeviceLanguage::English)) {
        Schedule(kEnglishFirst);
    } else if (LanguageIs(DeviceLanguage::French)) {
        Schedule(kFrenchFirst);
    } else if (LanguageIs(DeviceLanguage::German)) {
        Schedule(kGermanFirst);
    } else {
        Schedule(kPortugueseFirst);
    }
}

void FirebaseControler::Schedule(std::span<const Registration> registrations) {
    for (size_t i = 0; i < registrations.size(); ++i) {
        // Copied because the callback runs after this loop has ended; capturing the loop's
        // reference or the span would tie it to the caller's array.
        const Registration registration = registrations[i];
        Invoke(registration.name, kTopicSpacing * static_cast<double>(i + 1),
               [this, registration] { (this->*registration.call)(); });
    }
}

void FirebaseControler::RegisterFirebaseTopics(std::string_view _topic, bool isSubscribe) {
    // Both directions build the name the same way, so an unsubscribe hits the topic that was
    // subscribed: "X" becomes "appX" either way.
    const std::string topic = "app" + std::string(_topic);
    platform::Messaging& client = platform::Services::GetMessaging();
    if (isSubscribe) {
        client.Subscribe(topic);
    } else {
        client.Unsubscribe(topic);
    }
    engine::Log::Info(std::string("********************** ") +
                      (isSubscribe ? "SUBSCRIBE" : "UNSUBSCRIBE") + " _topic(" + topic +
                      ") || isSubscribe(" + (isSubscribe ? "True" : "False") +
                      ")  **********************");
}

void FirebaseControler::OnMessageReceivedFirebase(const platform::PushMessage& e) {
    SessionData& session = Session();
    // Only the keys count; the values are not read. If both menu keys are present the later one in
    // iteration order wins, and with neither the session keeps the menu it had.
    for (const auto& [key, value] : e.data) {
        if (key == NameOf(API::FirebaseMenus::Personalizada)) {
            session.firebaseMenus = API::FirebaseMenus::Personalizada;
        } else if (key == NameOf(API::FirebaseMenus::Meteorologia)) {
            session.firebaseMenus = API::FirebaseMenus::Meteorologia;
        }
    }
    // The menu is recorded above before this check, so the opened screen can already find it in
    // the session. A message that was not opened from the tray only leaves that record and moves
    // no screen.
    if (e.openedFromTray) {
        if (!menuManager || !splashMenu) {
            throw engine::MissingReferenceError("FirebaseControler has no start-up screen");
        }
        menuManager(*splashMenu);
    }
}

void FirebaseControler::RegiterOnAppPersonalizada() {
    // Subscribed unconditionally: unlike the regions and languages, this topic has no saved
    // setting behind it.
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::Personalizada), true);
}

void FirebaseControler::RegisterOI() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::OuterIsle),
                           SavedData().userForm.warningsOI);
}

void FirebaseControler::RegisterSS() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::SouthShore),
                           SavedData().userForm.warningsSS);
}

void FirebaseControler::RegisterUP() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::Uplands),
                           SavedData().userForm.warningsUP);
}

void FirebaseControler::RegisterNS() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::NorthShore),
                           SavedData().userForm.warningsNS);
}

void FirebaseControler::RegisterPT() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::PT),
                           LanguageIs(DeviceLanguage::Portuguese));
}

void FirebaseControler::RegisterEN() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::EN),
                           LanguageIs(DeviceLanguage::English));
}

void FirebaseControler::RegisterDE() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::DE), LanguageIs(DeviceLanguage::German));
}

void FirebaseControler::RegisterFR() {
    RegisterFirebaseTopics(TopicOf(API::FirebaseSubscribe::FR), LanguageIs(DeviceLanguage::French));
}

AppSavedData& FirebaseControler::SavedData() const {
    if (!appSavedData) {
        throw engine::MissingReferenceError("FirebaseControler has no AppSavedData");
    }
    return *appSavedData;
}

SessionData& FirebaseControler::Session() const {
    if (!sessionData) {
        throw engine::MissingReferenceError("FirebaseControler has no SessionData");
    }
    return *sessionData;
}

bool FirebaseControler::LanguageIs(DeviceLanguage language) const {
    // The two sides are compared as numbers, so the saved language and DeviceLanguage must give
    // each language the same number. Reordering one enumeration alone would subscribe users to the
    // wrong topic.
    return static_cast<int>(SavedData().language) == static_cast<int>(language);
}

}  // namespace halden
