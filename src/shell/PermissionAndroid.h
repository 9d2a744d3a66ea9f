// The kinds of run-time permission the app asks for; each stands for one
// Android permission and the text that explains why the app needs it.
#pragma once

namespace halden {

enum class PermissionAndroid {
    None = 0,
    Location = 1,
    Album = 2,
    CameraToPhoto = 3,
    CameraToQR = 4,
    SaveLocalFiles = 5,
};

}  // namespace halden
