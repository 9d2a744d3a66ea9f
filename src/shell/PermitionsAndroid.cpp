/*
 * Carries one permission request from the first check to its answer. GoToAskPermission accepts at
 * once if the permission is granted; otherwise AskPermission puts the system request, waits and
 * checks again. A permission still missing leads to the explanation pop-up, where SKIP runs the
 * deny callback and ACCEPT opens the app settings and goes back to GoToAskPermission, so the round
 * can repeat. The callbacks are kept in the component across all these waits, and a new
 * VerifyPermition on Android replaces them. The explanation key and permission name travel
 * together through every step.
 */
#include "shell/PermitionsAndroid.h"

#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "platform/Permissions.h"
#include "platform/Services.h"
#include "shell/Menu.h"
#include "shell/MenuLinker.h"
#include "shell/PopUp.h"

namespace halden {

namespace {

platform::Permissions& System() {
    return platform::Services::GetPermissions();
}

}  // namespace

std::optional<PermitionsAndroid::Kind> PermitionsAndroid::KindOf(PermissionAndroid permission) {
    switch (permission) {
        case PermissionAndroid::Location:
            return Kind{"android.permission.ACCESS_FINE_LOCATION", "QUESTION_LOCATION_PERMISSION"};
        case PermissionAndroid::Album:
            return Kind{"android.permission.READ_EXTERNAL_STORAGE", "QUESTION_ALBUM_PERMISSION"};
        case PermissionAndroid::CameraToPhoto:
            // Both camera kinds ask for the same Android permission and differ only in the
            // explanation, so granting one grants the other.
            return Kind{"android.permission.CAMERA", "QUESTION_CAMERA_TO_PHOTO_PERMISSION"};
        case PermissionAndroid::CameraToQR:
            return Kind{"android.permission.CAMERA", "QUESTION_CAMERA_TO_QR_PERMISSION"};
        case PermissionAndroid::SaveLocalFiles:
            return Kind{"android.permission.WRITE_EXTERNAL_STORAGE",
                        "QUESTION_SAVE_LOCAL_PERMISSION"};
        // None, like a value outside the enum, ends in the empty result, which callers must test
        // before use.
        case PermissionAndroid::None:
            break;
    }
    return std::nullopt;
}

void PermitionsAndroid::VerifyPermition(PermissionAndroid permission,
                                        std::function<void()> onPermissionAccept,
                                        std::function<void()> onPermissionDeny) {
    // Off Android there is nothing to ask, so the accept callback runs at once and the stored
    // callbacks stay untouched.
    if (!System().RunsOnAndroid()) {
        if (onPermissionAccept) {
            onPermissionAccept();
        }
        return;
    }
    // The parameters have the same names as the members, so this-> is needed to reach the members.
    this->onPermissionAccept = std::move(onPermissionAccept);
    this->onPermissionDeny = std::move(onPermissionDeny);
    const std::optional<Kind> kind = KindOf(permission);
    if (!kind) {
        engine::Log::Warning("WrongPermission");
        return;
    }
    GoToAskPermission(kind->explanationKey, kind->permission);
}

bool PermitionsAndroid::Check_Permission(PermissionAndroid _permission) const {
    const std::optional<Kind> kind = KindOf(_permission);
    // An unknown kind counts as not granted, and the system is not asked.
    return kind && System().IsGranted(kind->permission);
}

void PermitionsAndroid::GoTo_PermissionSettings() {
    System().OpenAppSettings();
}

void PermitionsAndroid::GoToAskPermission(const std::string& warningPopUp,
                                          const std::string& permission) {
    if (System().IsGranted(permission)) {
        Accept();
        return;
    }
    StartCoroutine(AskPermission(warningPopUp, permission));
}

// The strings are taken by value because the coroutine goes on after its caller has returned, when
// references could be dangling.
engine::Routine PermitionsAndroid::AskPermission(std::string warningPopUp, std::string permission) {
    System().Request(permission);
    // The grant is read once, after kDialogAnswerWait (one second); whatever is not granted by
    // then goes to the explanation.
    co_await engine::WaitForSeconds{kDialogAnswerWait};
    CheckPermission(warningPopUp, permission);
}

void PermitionsAndroid::CheckPermission(const std::string& warningPopUp,
                                        const std::string& permission) {
    if (System().IsGranted(permission)) {
        Accept();
        return;
    }
    ShowExplanation(warningPopUp, permission);
}

void PermitionsAndroid::SecoundTimeAskingPermition(const std::string& warningPopUp,
                                                   const std::string& permission) {
    StartCoroutine(SecoundTimeAskingPermitionWait(warningPopUp, permission));
}

engine::Routine PermitionsAndroid::SecoundTimeAskingPermitionWait(std::string warningPopUp,
                                                                  std::string permission) {
    co_await engine::WaitForSeconds{kSettingsPageDelay};
    GoToPermitionsPage(warningPopUp, permission);
}

void PermitionsAndroid::GoToPermitionsPage(const std::string& warningPopUp,
                                           const std::string& permission) {
    GoTo_PermissionSettings();
    // Asks again from the start: a permission granted by now is accepted without another request.
    GoToAskPermission(warningPopUp, permission);
}

void PermitionsAndroid::Accept() const {
    if (onPermissionAccept) {
        onPermissionAccept();
    }
}

// Each answer removes the pop-up before it acts: a pop-up left in the stack
// would be shown again with its old button actions still attached, and the
// screen under a full-screen pop-up must be active again to run the next step.
void PermitionsAndroid::ShowExplanation(const std::string& warningPopUp,
                                        const std::string& permission) {
    // FromMenu() is evaluated before the argument, so its check also covers *popUp. The call
    // throws if the linker opens a screen that is not a PopUp.
    auto& question = FromMenu().OpenMenuOfType<PopUp>(*popUp);
    // The final false stops the back key from closing the pop-up, which would end the request with
    // neither callback run. The ACCEPT action copies both strings because it runs after this call
    // has returned.
    question.ShowTwoButtonsPopUp(
        PopUp::Icon::Warning, warningPopUp, "SKIP", "ACCEPT",
        [this] {
            RemoveExplanation();
            if (onPermissionDeny) {
                onPermissionDeny();
            }
        },
        [this, warningPopUp, permission] {
            RemoveExplanation();
            SecoundTimeAskingPermition(warningPopUp, permission);
        },
        false);
}

void PermitionsAndroid::RemoveExplanation() const {
    // Immediate removal skips the close animation, so the entry is off the stack before the next
    // step runs.
    FromMenu().DestroyMenuInStack(*popUp, true);
}

// Checks both scene pointers together, since each caller also dereferences popUp.
Menu& PermitionsAndroid::FromMenu() const {
    if (!fromMenu || !popUp) {
        throw engine::MissingReferenceError("PermitionsAndroid of " + Name() +
                                            " has no pop-up or screen to open it from");
    }
    return *fromMenu;
}

}  // namespace halden
