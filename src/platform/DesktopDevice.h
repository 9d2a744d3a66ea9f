// The device on a desktop: the language from the locale variables, the app's
// identity from the build, the screen size the player sets, and addresses
// handed to xdg-open, started without a shell with the address as its one
// argument.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/ObserverList.h"

namespace halden::platform {

class DesktopDevice : public Device {
  public:
    // `opener` is the program that receives the addresses; with none (the
    // headless player) addresses only reach the observers.
    explicit DesktopDevice(std::string opener = "xdg-open");
    ~DesktopDevice() override;
    DesktopDevice(const DesktopDevice&) = delete;
    DesktopDevice& operator=(const DesktopDevice&) = delete;

    // LC_ALL, LC_MESSAGES, LANG, the first that is set; "C" when none is.
    std::string SystemLocale() const override;
    std::string AppVersion() const override;
    std::string ProductName() const override;
    engine::Vector2 ScreenSize() const override { return screenSize_; }
    void SetScreenSize(engine::Vector2 pixels) { screenSize_ = pixels; }

    bool OpenURL(const std::string& url) override;

    // Observers hear every address handed over (the headless driver prints
    // them); a missing opener program is ignored quietly.
    ObserverList<const std::string&>& UrlObservers() { return urlObservers_; }

    // Waits until every opener started so far has exited (tests, shut-down).
    void WaitForOpeners();

  private:
    void Launch(const std::string& url);
    void ReapOpeners(int flags);

    std::string opener_;
    engine::Vector2 screenSize_{1080, 1920};
    ObserverList<const std::string&> urlObservers_;
    std::vector<pid_t> openers_;
};

}  // namespace halden::platform
