// Percent-encoding of a query value (RFC 3986 unreserved characters kept).
#pragma once

#include <string>
#include <string_view>

namespace halden::platform {

class UrlText {
  public:
    static std::string Encode(std::string_view text);
};

}  // namespace halden::platform
