// What the app asks of the device: its language, the app's identity, the
// screen, and handing an address over to the system.
#pragma once

#include <string>

#include "engine/Vector2.h"

namespace halden::platform {

class Device {
  public:
    virtual ~Device() = default;

    // The system locale as the OS names it, e.g. "de_DE.UTF-8".
    virtual std::string SystemLocale() const = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string ProductName() const = 0;
    virtual engine::Vector2 ScreenSize() const = 0;  // pixels

    // Hands the address to the system when its scheme is allowed (tel,
    // mailto, http, https, geo and the maps app's); anything else is logged
    // and dropped. Returns whether it was handed over.
    virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace halden::platform
