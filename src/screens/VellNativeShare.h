// Shares what the screen shows: at the end of the frame the screen is drawn
// as it stands (what changed since the renderer's last frame) and its pixels
// copied, written as "shared_img.png" (RGB, 8 bits a channel, no alpha, the
// screen's pixel size) into the temporary cache folder, and the file is
// handed to the share sheet. The conversion to RGB, the encoding and the
// durable write run on a thread of their own, since a disk slow to fsync
// would otherwise hold the frame loop for a second. Callers reach it through
// Instance.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Weak.h"

namespace halden::engine {
class Renderer;
}

namespace halden {

class VellNativeShare : public engine::Component {
  public:
    static inline engine::Weak<VellNativeShare> Instance;
    static constexpr const char* kFileName = "shared_img.png";

    // The renderer that draws the screen the user sees, when the player
    // hands it over; otherwise the share draws the screen itself.
    engine::Renderer* renderer = nullptr;

    VellNativeShare() = default;
    ~VellNativeShare() override { JoinWriter(); }
    VellNativeShare(const VellNativeShare&) = delete;
    VellNativeShare& operator=(const VellNativeShare&) = delete;

    // Returns at once; the capture happens at the end of the frame.
    void Share_ScreenShoot();
    engine::Routine TakeScreenshotAndShare();

    static std::filesystem::path SharedFile();
    // True while a share's file is being written: a driver that runs the
    // clock faster than real time lets real time pass meanwhile.
    static bool Writing() { return writesInFlight_.load() > 0; }

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // The frame's pixels as the renderer's surface holds them.
    struct Capture {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };

    // The buffer of a capture the writer has converted, for the next one.
    struct Spare {
        std::mutex mutex;
        std::vector<std::uint32_t> pixels;
    };

    Capture DrawScreen() const;
    // Waits for the write of the previous share, if one is still going.
    void JoinWriter();

    static inline std::atomic<int> writesInFlight_{0};
    std::thread writer_;
    // The state of the last write: writing, written or failed.
    std::shared_ptr<std::atomic<int>> written_;
    // Shared with the writer, which may outlive the component.
    std::shared_ptr<Spare> spare_ = std::make_shared<Spare>();
};

}  // namespace halden
