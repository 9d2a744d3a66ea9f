// Fuzz target of the topics file's reader: any bytes read without crashing
// into valid topic names only, no more of them than the text has lines, and
// the names written back read as the same names.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DesktopMessaging.h"

using halden::platform::DesktopMessaging;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto topics = DesktopMessaging::ReadTopics(text);
    if (topics.size() > static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {
        std::abort();
    }
    for (const auto& topic : topics) {
        if (topic.empty() || topic.find('\n') != std::string_view::npos) {
            std::abort();
        }
    }
    if (DesktopMessaging::ReadTopics(DesktopMessaging::WriteTopics(topics)) != topics) {
        std::abort();
    }
    return 0;
}
