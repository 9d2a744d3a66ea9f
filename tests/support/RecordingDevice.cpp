// A device for tests that records the addresses handed over.
#include "support/RecordingDevice.h"

#include "platform/UrlPolicy.h"

namespace halden::test {

bool RecordingDevice::OpenURL(const std::string& url) {
    const bool allowed = platform::UrlPolicy::IsAllowed(url);
    (allowed ? openedUrls : droppedUrls).push_back(url);
    return allowed;
}

}  // namespace halden::test
