// Reads a push message from its JSON form, as the driver's "push" command
// and the inbox files carry it: {"data": {"Meteorologia": "1"}, "opened": true}.
#pragma once

#include <optional>
#include <string_view>

#include "platform/Messaging.h"

namespace halden::platform {

class PushMessageReader {
  public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // Empty for anything but an object whose "data" (when present) is an
    // object and whose "opened" (when present) is a boolean. Data values
    // that are not strings keep their JSON text.
    static std::optional<PushMessage> Read(std::string_view json);
};

}  // namespace halden::platform
