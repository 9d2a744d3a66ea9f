#include "screens/VellNativeShare.h"

#include <string>
#include <vector>

#include "data/FirebaseControler.h"
#include "engine/FrameImage.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "platform/Assets.h"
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

engine::FrameImage VellNativeShare::DrawScreen() const {
    // Drawn now, the picture holds everything this frame changed, exactly
    // as the window shows it next.
    if (renderer) {
        renderer->Render(GetScene());
        return renderer->CaptureFrame();
    }
    // Without the window's renderer, one of the same size and artwork draws
    // the same picture.
    const engine::Vector2 size = engine::Screen::PixelSize();
    engine::Renderer own(static_cast<int>(size.x), static_cast<int>(size.y));
    own.SetAssetRoot(platform::Assets::Folder());
    own.Render(GetScene());
    return own.CaptureFrame();
}

void VellNativeShare::Share_ScreenShoot() {
    FirebaseControler::Report("APP_UI", "Header", "B_Share");
    StartCoroutine(TakeScreenshotAndShare());
}

engine::Routine VellNativeShare::TakeScreenshotAndShare() {
    co_await engine::WaitForEndOfFrame{};
    const std::vector<unsigned char> png = DrawScreen().EncodePng();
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
