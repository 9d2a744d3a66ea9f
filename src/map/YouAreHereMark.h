// The warnings screen's "you are here" mark: a pin on the painted area the
// user stands in and a line under the title naming it, following the
// session's position and the active language. It only shows; the screen's
// selection, list and order are the screen's own. The position never leaves
// the device.
#pragma once

#include <array>
#include <optional>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Vector2.h"
#include "text/DeviceLanguage.h"

namespace halden::engine {
class Image;
class Text;
}  // namespace halden::engine

namespace halden {

class SessionData;

class YouAreHereMark : public engine::Component {
  public:
    // Scene data.
    SessionData* sessionData = nullptr;
    engine::Node* pin = nullptr;  // named "YouAreHere"; moved under the marked area
    engine::Text* line = nullptr;
    // By WarningLocal value (OI, NS, UP, SS): each area's picture, and the
    // point of it (0..1 from its top left) where the pin stands.
    std::array<engine::Image*, 4> areas{};
    std::array<engine::Vector2, 4> pinPoints{};

    // The area shown now; none while the position is unknown or off the islands.
    std::optional<API::WarningLocal> Shown() const { return shown_; }

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show();

    engine::Vector2 position_;
    std::optional<DeviceLanguage> language_;
    std::optional<API::WarningLocal> shown_;
};

}  // namespace halden
