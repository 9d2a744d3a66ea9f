// The state of the current run, shared by the screens and services: the
// user's position, the occurrence filter, the version the server announces
// and a few navigation marks. Nothing of it is stored; every run starts
// from the erased values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Vector2.h"

namespace halden {

class SessionData : public engine::Component {
  public:
    API::FirebaseMenus firebaseMenus = API::FirebaseMenus::Normal;
    API::FooterMenu footerMenu = API::FooterMenu::none;
    API::FooterMenu oldFooterMenu = API::FooterMenu::none;
    bool useLocalData = false;
    engine::Vector2 userLocation;  // x = latitude, y = longitude
    std::vector<API::EventType> eventTypesFilter;
    bool rejectPermissionGPS = false;
    std::string appVersion;  // announced by the server

    void Erase();
    void SetAppVersion(const std::string& _appVersion) { appVersion = _appVersion; }
    // Whether the server announces a newer version than this app's. The
    // versions are compared component by component as numbers (1.3 is newer
    // than 1.2.10; a missing component counts as 0); a version that cannot
    // be read never counts as newer.
    bool Check_AppVersion() const;
    // Adds the kind to the filter, or removes its first occurrence.
    void CheckFilter(API::EventType _eventType);
    // Whether an occurrence of that kind (its text name) passes the filter;
    // an empty filter lets everything pass.
    bool CheckBelongFilter(const std::string& eventType) const;

    // The numbers of a dotted version ("1.2.10" gives 1, 2, 10), surrounding
    // white space allowed; none when a component is not a whole number.
    static std::optional<std::vector<long long>> VersionComponents(std::string_view version);

  protected:
    void OnEnable() override { Erase(); }
};

}  // namespace halden
