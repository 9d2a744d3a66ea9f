// FIXME: these conversions move to Extensions once it lands in src/text; they
// follow the same rules and names so the switch is a rename.
#pragma once

#include <string_view>

#include "data/DateTime.h"
#include "engine/Vector2.h"

namespace halden {

class ConversionStopgap {
  public:
    // 9999-01-01 01:01:01 marks a text that holds no readable date.
    static constexpr DateTime kSentinelDate = DateTime::Of(9999, 1, 1, 1, 1, 1);

    static DateTime ConvertToDateTime(std::string_view datetime);
    static float ConvertToFloat(std::string_view value);
    static engine::Vector2 ConvertToVector2(std::string_view coordinates);
};

}  // namespace halden
