/*
 * Answers a camera request by running the accept callback before returning; the deny callback and
 * the QR flag are ignored.
 */
#include "screens/PermitionsiOS.h"

namespace halden {

void PermitionsiOS::VerifyCameraPermition(const std::function<void()>& onPermissionAccept,
                                          const std::function<void()>& /*onPermissionDeny*/,
                                          bool /*isCameraQR*/) {
    if (onPermissionAccept) {
        onPermissionAccept();
    }
}

}  // namespace halden
