// Which addresses may be handed over to the system: only the schemes of the
// dialler, mail, the browser, maps (geo) and the maps app. Every Device, the
// desktop one and the test fakes, asks here, so the list lives in one place.
#pragma once

#include <string>
#include <string_view>

namespace halden::platform {

class UrlPolicy {
  public:
    // Lower-cased scheme, or empty when the address has no well-formed one.
    static std::string Scheme(std::string_view url);
    static bool IsAllowed(std::string_view url);
};

}  // namespace halden::platform
