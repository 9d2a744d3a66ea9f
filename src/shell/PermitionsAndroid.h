// Makes sure an Android run-time permission is granted before the app uses
// it: asks the system, explains with a pop-up when the user refused, and can
// send the user to the app's page in the system settings to grant it there.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "shell/PermissionAndroid.h"

namespace halden {

class Menu;
class MenuLinker;

class PermitionsAndroid : public engine::Component {
  public:
    // Scene data: the message pop-up and the screen it is opened from.
    const MenuLinker* popUp = nullptr;
    Menu* fromMenu = nullptr;
    // Kept from the last VerifyPermition: one request is followed at a time.
    std::function<void()> onPermissionAccept;
    std::function<void()> onPermissionDeny;

    // Ends in exactly one of the callbacks, unless the kind is not one the
    // app knows ("WrongPermission" is logged and neither runs).
    void VerifyPermition(PermissionAndroid permission, std::function<void()> onPermissionAccept,
                         std::function<void()> onPermissionDeny);
    // Whether the kind's permission is granted now; no dialog.
    bool Check_Permission(PermissionAndroid _permission) const;
    void GoTo_PermissionSettings();

    // The steps of a request; `warningPopUp` is the explanation's
    // translation key and `permission` the Android permission name.
    void GoToAskPermission(const std::string& warningPopUp, const std::string& permission);
    engine::Routine AskPermission(std::string warningPopUp, std::string permission);
    void CheckPermission(const std::string& warningPopUp, const std::string& permission);
    void SecoundTimeAskingPermition(const std::string& warningPopUp, const std::string& permission);
    engine::Routine SecoundTimeAskingPermitionWait(std::string warningPopUp,
                                                   std::string permission);
    void GoToPermitionsPage(const std::string& warningPopUp, const std::string& permission);

    static constexpr double kDialogAnswerWait = 1;
    static constexpr double kSettingsPageDelay = 0.5;

  private:
    struct Kind {
        const char* permission;
        const char* explanationKey;
    };
    static std::optional<Kind> KindOf(PermissionAndroid permission);
    void Accept() const;
    void ShowExplanation(const std::string& warningPopUp, const std::string& permission);
    void RemoveExplanation() const;
    Menu& FromMenu() const;
};

}  // namespace halden
