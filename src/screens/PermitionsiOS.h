// The camera-permission counterpart of PermitionsAndroid for iOS phones. No
// build of the app targets iOS, so on every platform it runs on it accepts at
// once.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace halden {

class Menu;
class MenuLinker;

class PermitionsiOS : public engine::Component {
  public:
    // Scene data, read by the iOS camera plug-in only.
    const MenuLinker* popUp = nullptr;
    Menu* fromMenu = nullptr;
    std::function<void()> onPermissionAccept;
    std::function<void()> onPermissionDeny;
    bool isCameraQR = false;

    // Off iOS the camera needs no question: accept runs at once, when given.
    void VerifyCameraPermition(const std::function<void()>& onPermissionAccept,
                               const std::function<void()>& onPermissionDeny, bool isCameraQR);
    // The iOS plug-in asks the system itself; nothing to do here.
    void GetCameraPermition() {}
};

}  // namespace halden
