// Feeds server-shaped texts to the conversions of Extensions, the composite
// formatter and the locale mapping: none may crash, hang or answer a value
// outside its contract. The translation-file reader has a target of its own,
// since its inputs are whole files and theirs are single values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/CompositeFormat.h"
#include "text/DeviceLanguage.h"
#include "text/Extensions.h"

using namespace halden;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const DateTime date = Extensions::ConvertToDateTime(text);
    if (date.Year() < 1 || date.Year() > 9999) {
        std::abort();
    }
    if (!std::isfinite(Extensions::ConvertToFloat(text))) {
        std::abort();
    }
    const engine::Vector2 point = Extensions::ConvertToVector2(text);
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        std::abort();
    }
    try {
        Extensions::ConvertToCoordinates(text);
    } catch (const std::invalid_argument&) {
    }
    Extensions::IsEmail(text);
    Extensions::ConvertHexToColor(text);
    DeviceLanguageOfLocale(text);
    CompositeFormat::Format(text, 12, -3.25, 1.5f, "text", true);

    return 0;
}
