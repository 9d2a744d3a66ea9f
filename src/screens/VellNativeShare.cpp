#include "screens/VellNativeShare.h"

#include <string>
#include <vector>

#include "data/FirebaseControler.h"
#include "engine/FrameImage.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "platform/Services.h"
#include "platform/ShareSheet.h"
#include "platform/Storage.h"

namespace halden {

void VellNativeShare::Awake() {
    Instance = this;
}

void VellNativeShare::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

std::filesystem::path VellNativeShare::SharedFile() {
    return platform::Services::GetStorage().TemporaryCachePath() / kFileName;
}

void VellNativeShare::Share_ScreenShoot() {
    FirebaseControler::Report("APP_UI", "Header", "B_Share");
    StartCoroutine(TakeScreenshotAndShare());
}

engine::Routine VellNativeShare::TakeScreenshotAndShare() {
    co_await engine::WaitForEndOfFrame{};
    if (!renderer) {
        engine::Log::Error("VellNativeShare has no renderer to capture the screen from");
        co_return;
    }
    // Drawn now, the picture holds everything this frame changed, exactly
    // as the window shows it next.
    renderer->Render(GetScene());
    const std::vector<unsigned char> png = renderer->CaptureFrame().EncodePng();
    const std::filesystem::path file = SharedFile();
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (png.empty() ||
        !platform::Services::GetStorage().WriteFileAtomically(
            file, bytes,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)) {
        engine::Log::Error("The screen could not be written to " + file.string());
        co_return;
    }
    platform::Services::GetShareSheet().ShareFile(file, [](platform::ShareSheet::Result result,
                                                           const std::string& target) {
        engine::Log::Info("Share result: " + std::string(platform::ShareSheet::ResultName(result)) +
                          ", selected app: " + target);
    });
}

}  // namespace halden
