#include "screens/VellNativeShare.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "data/FirebaseControler.h"
#include "engine/FrameImage.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Screen.h"
#include "platform/Assets.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"
#include "platform/ShareSheet.h"
#include "platform/Storage.h"

namespace halden {

namespace {

enum : int { kWriting, kWritten, kFailed };

}  // namespace

void VellNativeShare::Awake() {
    Instance = this;
}

void VellNativeShare::OnDestroy() {
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

void VellNativeShare::JoinWriter() {
    if (writer_.joinable()) {
        writer_.join();
    }
}

std::filesystem::path VellNativeShare::SharedFile() {
    return platform::Services::GetStorage().TemporaryCachePath() / kFileName;
}

VellNativeShare::Capture VellNativeShare::DrawScreen() const {
    Capture capture;
    {
        const std::lock_guard lock(spare_->mutex);
        capture.pixels = std::move(spare_->pixels);
    }
    // Drawn now, the picture holds everything this frame changed, exactly
    // as the window shows it next, with every picture it shows on disk.
    platform::PictureFiles::Flush();
    // Without the window's renderer, one of the same size and artwork draws
    // the same picture.
    std::optional<engine::Renderer> own;
    if (!renderer) {
        const engine::Vector2 size = engine::Screen::PixelSize();
        own.emplace(static_cast<int>(size.x), static_cast<int>(size.y));
        own->SetAssetRoot(platform::Assets::Folder());
    }
    engine::Renderer& drawing = renderer ? *renderer : *own;
    drawing.CopyCurrentFrame(GetScene(), capture.pixels);
    capture.width = drawing.Width();
    capture.height = drawing.Height();
    return capture;
}

void VellNativeShare::Share_ScreenShoot() {
    FirebaseControler::Report("APP_UI", "Header", "B_Share");
    StartCoroutine(TakeScreenshotAndShare());
}

engine::Routine VellNativeShare::TakeScreenshotAndShare() {
    co_await engine::WaitForEndOfFrame{};
    Capture capture = DrawScreen();
    // One write at a time, each to the same file.
    co_await engine::WaitUntil{[this] { return !written_ || written_->load() != kWriting; }};
    JoinWriter();
    // Shared with the writer, which outlives this routine when the screen
    // goes away before the file is written.
    auto written = std::make_shared<std::atomic<int>>(kWriting);
    written_ = written;
    const std::filesystem::path file = SharedFile();
    ++writesInFlight_;
    writer_ = std::thread([capture = std::move(capture), file, written, spare = spare_,
                           &storage = platform::Services::GetStorage()]() mutable {
        const engine::FrameImage image = engine::FrameImage::FromXrgb(
            capture.width, capture.height,
            reinterpret_cast<const unsigned char*>(capture.pixels.data()), capture.width * 4);
        {
            const std::lock_guard lock(spare->mutex);
            spare->pixels = std::move(capture.pixels);
        }
        const std::vector<unsigned char> png = image.EncodePng();
        const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
        const bool stored =
            !png.empty() && storage.WriteFileAtomically(file, bytes,
                                                        std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
        written->store(stored ? kWritten : kFailed);
        --writesInFlight_;
    });
    // The predicate holds a plain pointer: the routine's own copy keeps the
    // state alive, and an awaiter that owns a shared pointer is torn down
    // twice by this compiler.
    const std::atomic<int>* state = written.get();
    co_await engine::WaitUntil{[state] { return state->load() != kWriting; }};
    if (written->load() == kFailed) {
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
