// The device on a desktop.
#include "platform/DesktopDevice.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>

#include "engine/Log.h"
#include "platform/UrlPolicy.h"

// Answers questions about the machine and the build, and passes permitted addresses to an outside
// program. OpenURL checks the policy, starts the opener and then tells the observers. Each started
// process id stays in openers_ until waitpid has collected it, which is tried at the next launch,
// in WaitForOpeners and at destruction.
extern char** environ;

namespace halden::platform {

DesktopDevice::DesktopDevice(std::string opener) : opener_(std::move(opener)) {}

DesktopDevice::~DesktopDevice() {
    ReapOpeners(WNOHANG);
}

std::string DesktopDevice::SystemLocale() const {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // A variable set to an empty text counts as unset, so an empty LC_ALL with LANG=de_DE
        // gives de_DE.
        if (const char* value = std::getenv(variable); value && *value) {
            return value;
        }
    }
    return "C";
}

std::string DesktopDevice::AppVersion() const {
    return HALDEN_APP_VERSION;
}

std::string DesktopDevice::ProductName() const {
    return HALDEN_PRODUCT_NAME;
}

bool DesktopDevice::OpenURL(const std::string& url) {
    if (!UrlPolicy::IsAllowed(url)) {
        // The address itself is not logged: it came from outside and may
        // carry anything.
        engine::Log::Warning("OpenURL dropped an address with scheme \"" + UrlPolicy::Scheme(url) +
                             "\"");
        return false;
    }
    Launch(url);
    urlObservers_.Notify(url);
    // True means the policy let the address through, even when no opener could be started.
    return true;
}

void DesktopDevice::Launch(const std::string& url) {
    ReapOpeners(WNOHANG);
    if (opener_.empty()) {
        return;
    }
    std::string program = opener_;
    std::string argument = url;
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // A desktop without xdg-open (ENOENT) simply opens nothing.
    if (posix_spawnp(&child, opener_.c_str(), nullptr, nullptr, arguments, environ) == 0) {
        openers_.push_back(child);
    }
}

void DesktopDevice::ReapOpeners(int flags) {
    std::erase_if(openers_, [flags](pid_t child) {
        int status = 0;
        // 0 comes back only under WNOHANG for a child still running, which stays listed; an id or
        // -1 drops the entry.
        return waitpid(child, &status, flags) != 0;
    });
}

void DesktopDevice::WaitForOpeners() {
    ReapOpeners(0);
}

}  // namespace halden::platform
