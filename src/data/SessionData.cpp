// The state of the current run.
#include "data/SessionData.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/Device.h"
#include "platform/Services.h"

namespace halden {

// Keeps the run's shared values, compares the announced version with the installed one and applies
// the occurrence filter. Erase also runs from OnEnable, so enabling the component again drops the
// filter, the position and the announced version. CheckFilter toggles kinds in the list that
// CheckBelongFilter reads. Check_AppVersion can answer true only once a readable version has been
// stored in appVersion.
void SessionData::Erase() {
    firebaseMenus = API::FirebaseMenus::Normal;
    footerMenu = API::FooterMenu::none;
    oldFooterMenu = API::FooterMenu::none;
    useLocalData = false;
    userLocation = {0, 0};
    eventTypesFilter.clear();
    rejectPermissionGPS = false;
    appVersion.clear();
}

std::optional<std::vector<long long>> SessionData::VersionComponents(std::string_view version) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!version.empty() && isSpace(version.front())) {
        version.remove_prefix(1);
    }
    while (!version.empty() && isSpace(version.back())) {
        version.remove_suffix(1);
    }
    std::vector<long long> components;
    while (true) {
        const size_t dot = version.find('.');
        // Without a further dot, substr takes the whole rest as the last piece.
        const std::string_view piece = version.substr(0, dot);
        long long number = 0;
        const auto [stop, error] =
            std::from_chars(piece.data(), piece.data() + piece.size(), number);
        // from_chars stops at the first character it cannot use, so the end test refuses "2b". The
        // empty test refuses "1..2" and "1.", and a number too large for long long comes back as
        // an error.
        if (piece.empty() || error != std::errc() || stop != piece.data() + piece.size() ||
            number < 0) {
            return std::nullopt;
        }
        components.push_back(number);
        if (dot == std::string_view::npos) {
            return components;
        }
        version.remove_prefix(dot + 1);
    }
}

bool SessionData::Check_AppVersion() const {
    auto server = VersionComponents(appVersion);
    auto local = VersionComponents(platform::Services::GetDevice().AppVersion());
    // An erased appVersion is one empty piece, so it ends here too.
    if (!server || !local) {
        return false;
    }
    const size_t length = std::max(server->size(), local->size());
    // Without the padding, the vector comparison would rank 1.2 below 1.2.0 and report a newer
    // version.
    server->resize(length, 0);
    local->resize(length, 0);
    return *local < *server;
}

void SessionData::CheckFilter(API::EventType _eventType) {
    const auto found = std::find(eventTypesFilter.begin(), eventTypesFilter.end(), _eventType);
    if (found != eventTypesFilter.end()) {
        eventTypesFilter.erase(found);
    } else {
        eventTypesFilter.push_back(_eventType);
    }
}

bool SessionData::CheckBelongFilter(const std::string& eventType) const {
    return eventTypesFilter.empty() ||
           std::any_of(eventTypesFilter.begin(), eventTypesFilter.end(),
                       [&](API::EventType member) { return NameOf(member) == eventType; });
}

}  // namespace halden
