// The accessibility check of what the screen shows: every text against what
// is drawn behind it (4.5:1, or 3:1 for large text), every control's touch
// area (126 × 126 reference units, 48 dp on a 1080-unit-wide phone, its own
// or reached through free space around it), and every text whole in its
// rectangle. Reads the frame as drawn: rebuild the layout first.
#pragma once

#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/DrawItem.h"

namespace halden::engine {
class Scene;
}

namespace halden {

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

        bool operator==(const Failure&) const = default;
    };

    static std::vector<Failure> Check(const std::vector<engine::DrawItem>& items);
    // The WCAG contrast ratio of two opaque colours.
    static double Contrast(const engine::Color& a, const engine::Color& b);
    // The audit of the scene's current screen as one event.
    static std::string EventLine(engine::Scene& scene);

  private:
    static void CheckContrast(const std::vector<engine::DrawItem>& items, size_t index,
                              std::vector<Failure>& failures);
    static void CheckTarget(const std::vector<engine::DrawItem>& items, size_t index,
                            std::vector<Failure>& failures);
    static void CheckCut(const engine::DrawItem& item, std::vector<Failure>& failures);
    static engine::Color BehindOf(const std::vector<engine::DrawItem>& items, size_t index);
    static bool IsTarget(const engine::DrawItem& item);
    static bool InFadedFooterTab(const engine::DrawItem& item);
    static std::string ScreenClass(engine::Scene& scene);
};

}  // namespace halden
