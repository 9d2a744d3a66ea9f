// The stored part of the persisted state, in declaration order, which is
// also the key order of the stored JSON text. The member defaults are the
// erased values (Portuguese, no content, empty profile, nothing accepted).
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "data/API.h"
#include "data/json/Field.h"
#include "text/DeviceLanguage.h"

namespace halden {

struct StoredAppData {
    std::string emailURL;
    std::vector<API::Notifications> notifications;
    API::WeatherStruct weatherStruct;
    std::vector<API::MapEvents> mapEvents;
    std::vector<API::Contacts> contacts;
    API::HaldenContact HALDEN_Contact;
    API::UserForm userForm;
    int fontSize = 0;
    bool mapUseSatellite = false;
    bool acceptTermsAndConditions = false;
    DeviceLanguage language = DeviceLanguage::Portuguese;

    static constexpr auto Fields() {
        using json::Field;
        return std::tuple{
            Field{"emailURL", &StoredAppData::emailURL},
            Field{"notifications", &StoredAppData::notifications},
            Field{"weatherStruct", &StoredAppData::weatherStruct},
            Field{"mapEvents", &StoredAppData::mapEvents},
            Field{"contacts", &StoredAppData::contacts},
            Field{"HALDEN_Contact", &StoredAppData::HALDEN_Contact},
            Field{"userForm", &StoredAppData::userForm},
            Field{"fontSize", &StoredAppData::fontSize},
            Field{"mapUseSatellite", &StoredAppData::mapUseSatellite},
            Field{"acceptTermsAndConditions", &StoredAppData::acceptTermsAndConditions},
            Field{"language", &StoredAppData::language}};
    }
};

}  // namespace halden
