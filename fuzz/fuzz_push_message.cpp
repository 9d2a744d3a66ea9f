// Fuzz target of the push-message reader (the driver's "push" text and the
// inbox files): any bytes must neither crash nor hang, and a message that
// was read can hold no more entries than its text has bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/PushMessageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto message = halden::platform::PushMessageReader::Read(text);
    if (message && message->data.size() > size) {
        std::abort();
    }
    return 0;
}
