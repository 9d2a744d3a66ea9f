// The app's one wrapper around the push-messaging and analytics clients: it
// asks for the notification permission, renews the messaging token once per
// run, keeps the topic subscriptions in line with the user's alert regions
// and language, notes which screen a push message asks for, and carries
// every screen's analytics events. The token is a secret: it is never
// written to the log or to an event.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Weak.h"
#include "platform/ObserverList.h"
#include "text/DeviceLanguage.h"

namespace halden::platform {
class Messaging;
struct PushMessage;
}  // namespace halden::platform

namespace halden {

class AppImageAndColors;
class AppSavedData;
class MenuLinker;
class SessionData;

class FirebaseControler : public engine::Component {
  public:
    AppSavedData* appSavedData = nullptr;
    AppImageAndColors* appImageAndColors = nullptr;  // carried for the scene; not read here
    SessionData* sessionData = nullptr;
    const MenuLinker* splashMenu = nullptr;
    // The screen stack's OpenMenu: the stack sits above this folder.
    std::function<void(const MenuLinker&)> menuManager;
    std::string tokenFire;  // not filled here
    bool _auxGetToke = false;

    static inline engine::Weak<FirebaseControler> Instance;

    // Analytics: one event named `_name` with one text parameter.
    void CallAnalitics(const std::string& _name, const std::string& parameter,
                       const std::string& value);
    // The same through the live instance; dropped when there is none, since
    // analytics never fails visibly.
    static void Report(const std::string& _name, const std::string& parameter,
                       const std::string& value);

    // Topic registrations, spaced 0.2 s apart.
    void RegisterFirebase();
    void RegisterLanguageFirebase();
    void RegisterFirebaseTopics(std::string_view _topic, bool isSubscribe);

    // The start-up sequence, in its order.
    void AskPermissionsForNotification();
    engine::Routine RequestNotificationPermission();
    void Invoke_Start();
    void OnTokenReceived(const std::string& token);
    void Call_DeleteToken();
    engine::Routine DeleteTokenAsync();
    engine::Routine GetTokenAsync();
    void Register_FirebaseStartUp();

    void OnMessageReceivedFirebase(const platform::PushMessage& e);

    // One operation per topic: subscribed when its condition holds.
    void RegiterOnAppPersonalizada();
    void RegisterOI();
    void RegisterSS();
    void RegisterUP();
    void RegisterNS();
    void RegisterPT();
    void RegisterEN();
    void RegisterDE();
    void RegisterFR();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    struct Registration {
        const char* name;
        void (FirebaseControler::*call)();
    };
    void Schedule(std::span<const Registration> registrations);
    AppSavedData& SavedData() const;
    SessionData& Session() const;
    bool LanguageIs(DeviceLanguage language) const;

    platform::Messaging* messaging_ = nullptr;  // whose events this listens to
    platform::ObserverList<const std::string&>::Id tokenObserver_ = 0;
    platform::ObserverList<const platform::PushMessage&>::Id messageObserver_ = 0;
};

}  // namespace halden
