// The accessibility check of what the screen shows: every text against what
// is drawn behind it (4.5:1, or 3:1 for large text), every control's touch
// area (126 × 126 reference units, 48 dp on a 1080-unit-wide phone, its own
// or reached through free space around it), and every text whole in its
// rectangle. What a pop-up's veil or a screen's page covers is left out.
// Reads the frame as drawn: rebuild the layout first.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawItem.h"

namespace halden::engine {
class Image;
class Scene;
class SpriteCache;
}  // namespace halden::engine

namespace halden {

namespace json {
class JsonWriter;
}

class ScreenAudit {
  public:
    static constexpr double kMinContrast = 4.5;
    static constexpr double kMinLargeContrast = 3.0;
    static constexpr int kLargeBoldSize = 24;
    static constexpr int kLargeSize = 32;
    static constexpr float kMinTarget = 126;

    struct Failure {
        std::string path;
        std::string check;  // "contrast", "target" or "cut"
        double value = 0;   // the ratio, the touch area's smaller side, the units cut off
        double limit = 0;   // what the check asks: the text's ratio, the side, no units cut

        bool operator==(const Failure&) const = default;
    };

    struct Result {
        std::vector<Failure> failures;
        // The worst measure of each check whether it fails or not: the text
        // nearest its contrast limit (by ratio over limit) and the control
        // with the smallest side. An empty path when the screen has none.
        Failure worstContrast{"", "contrast", 0, kMinContrast};
        Failure smallestTarget{"", "target", 0, kMinTarget};
    };

    static Result Audit(const std::vector<engine::DrawItem>& items);
    static std::vector<Failure> Check(const std::vector<engine::DrawItem>& items);
    // The WCAG contrast ratio of two opaque colours.
    static double Contrast(const engine::Color& a, const engine::Color& b);
    // The audit of the scene's current screen as one event: its failures,
    // and under "worst" the worst measure of each check.
    static std::string EventLine(engine::Scene& scene);

  private:
    static void CheckContrast(const std::vector<engine::DrawItem>& items, size_t index,
                              engine::SpriteCache& sprites, Result& result);
    static void CheckTarget(const std::vector<engine::DrawItem>& items, size_t index,
                            Result& result);
    static void WriteFailure(json::JsonWriter& writer, const Failure& failure);
    static void CheckCut(const engine::DrawItem& item, std::vector<Failure>& failures);
    static engine::Color BehindOf(const std::vector<engine::DrawItem>& items, size_t index,
                                  engine::SpriteCache& sprites);
    static engine::Color PictureOver(const engine::DrawItem& item, const engine::Image& image,
                                     engine::Vector2 point, const engine::Color& below,
                                     engine::SpriteCache& sprites);
    static size_t LastCover(const std::vector<engine::DrawItem>& items);
    static bool IsTarget(const engine::DrawItem& item);
    static bool InFadedFooterTab(const engine::DrawItem& item);
    static std::string ScreenClass(engine::Scene& scene);
};

}  // namespace halden
