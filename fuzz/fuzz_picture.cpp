// Fuzz target of the decoding of outside pictures (downloads, tiles, the
// user's files): any bytes decode or are refused without crashing, and a
// picture that decodes is no larger than its bytes can carry. Run it with a
// low -malloc_limit_mb, so an allocation the bytes do not warrant fails it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/Texture2D.h"
#include "platform/PictureDecoder.h"

using namespace halden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto measured = platform::PictureDecoder::Measure(bytes);
    const auto texture = Texture2D::Decode(bytes);
    if (texture &&
        (!measured || texture->width != measured->width || texture->height != measured->height ||
         texture->rgba.size() !=
             static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4)) {
        std::abort();
    }
    return 0;
}
