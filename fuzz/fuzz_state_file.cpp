// Fuzz target of the persisted data file's reader: any bytes must neither
// crash nor allocate beyond what they warrant, and a state that was read
// must be written back to the same bytes after a second read.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/AppSavedData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto state = halden::AppSavedData::DecodeDataFile(bytes);
    if (!state) {
        return 0;
    }
    const std::string written = halden::AppSavedData::EncodeDataFile(*state);
    const auto again = halden::AppSavedData::DecodeDataFile(written);
    if (!again || halden::AppSavedData::EncodeDataFile(*again) != written) {
        std::abort();
    }
    return 0;
}
