// A device for tests: its locale, identity and screen are set by the test,
// and the addresses the app hands over (or tries to) are recorded, under the
// same scheme allow-list as the desktop device.
#pragma once

#include <string>
#include <vector>

#include "platform/Device.h"

namespace halden::test {

class RecordingDevice : public platform::Device {
  public:
    std::string SystemLocale() const override { return locale; }
    std::string AppVersion() const override { return appVersion; }
    std::string ProductName() const override { return productName; }
    engine::Vector2 ScreenSize() const override { return screenSize; }
    bool OpenURL(const std::string& url) override;

    std::string locale = "pt_PT.UTF-8";
    std::string appVersion = "1.0.0";
    std::string productName = "Halden";
    engine::Vector2 screenSize{1080, 1920};

    std::vector<std::string> openedUrls;   // handed over
    std::vector<std::string> droppedUrls;  // refused by the allow-list
};

}  // namespace halden::test
