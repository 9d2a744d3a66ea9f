// The fields of a URL-encoded form body, in the order they were sent.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halden {

class FormFields {
  public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

    static Fields Parse(std::string_view body);
    // '+' is a space and %XX a byte; a broken escape stays as written.
    static std::string Decode(std::string_view text);
};

}  // namespace halden
