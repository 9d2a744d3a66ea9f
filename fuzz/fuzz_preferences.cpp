// Fuzz target of the preferences file's reader: any bytes read without
// crashing, and the values read are written to a text that reads back as
// the same values.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/DesktopPreferences.h"

using halden::platform::DesktopPreferences;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = DesktopPreferences::ReadValues(text);
    if (!values) {
        return 0;
    }
    if (DesktopPreferences::ReadValues(DesktopPreferences::WriteValues(*values)) != values) {
        std::abort();
    }
    return 0;
}
