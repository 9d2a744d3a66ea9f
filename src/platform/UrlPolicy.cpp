// The allow-list of schemes that are handed over to the system.
#include "platform/UrlPolicy.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace halden::platform {

namespace {

constexpr std::array<std::string_view, 6> kAllowedSchemes = {"tel",   "mailto", "http",
                                                             "https", "geo",    "comgooglemaps"};

bool IsSchemeCharacter(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string UrlPolicy::Scheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    std::string scheme;
    for (const unsigned char c : url.substr(0, colon)) {
        if (!IsSchemeCharacter(c)) {
            return {};
        }
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool UrlPolicy::IsAllowed(std::string_view url) {
    // Control characters have no place in an address and could confuse the
    // program that receives it.
    const bool clean =
        std::none_of(url.begin(), url.end(), [](unsigned char c) { return std::iscntrl(c); });
    const std::string scheme = Scheme(url);
    return clean && std::find(kAllowedSchemes.begin(), kAllowedSchemes.end(), scheme) !=
                        kAllowedSchemes.end();
}

}  // namespace halden::platform
