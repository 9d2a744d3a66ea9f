// JSON string literals for the platform's own small files (preferences,
// analytics lines): quotes, backslashes and control characters escaped as
// RFC 8259 asks.
#pragma once

#include <string>
#include <string_view>

namespace halden::platform {

class JsonString {
  public:
    static std::string Quote(std::string_view text);
};

}  // namespace halden::platform
