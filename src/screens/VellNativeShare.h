// Shares what the screen shows: at the end of the frame the whole screen is
// drawn and captured, written as "shared_img.png" (RGB, 8 bits a channel, no
// alpha, the screen's pixel size) into the temporary cache folder, and the
// file is handed to the share sheet. Callers reach it through Instance.
#pragma once

#include <filesystem>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Weak.h"

namespace halden::engine {
class FrameImage;
class Renderer;
}  // namespace halden::engine

namespace halden {

class VellNativeShare : public engine::Component {
  public:
    static inline engine::Weak<VellNativeShare> Instance;
    static constexpr const char* kFileName = "shared_img.png";

    // The renderer that draws the screen the user sees, when the player
    // hands it over; otherwise the share draws the screen itself.
    engine::Renderer* renderer = nullptr;

    // Returns at once; the capture happens at the end of the frame.
    void Share_ScreenShoot();
    engine::Routine TakeScreenshotAndShare();

    static std::filesystem::path SharedFile();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::FrameImage DrawScreen() const;
};

}  // namespace halden
