// The record operations of the app's vocabulary and the service addresses.
#include "data/API.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "platform/Settings.h"
#include "text/Extensions.h"
#include "text/Translate.h"

namespace halden {

namespace {

std::string WithChar(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The date of a text that writes "/" for "-"; an occurrence has two, so short
// texts are turned in a buffer on the stack.
DateTime DateWithDashes(const std::string& text) {
    std::array<char, 64> buffer;
    if (text.size() > buffer.size()) {
        return Extensions::ConvertToDateTime(WithChar(text, '/', '-'));
    }
    const auto end = std::replace_copy(text.begin(), text.end(), buffer.begin(), '/', '-');
    return Extensions::ConvertToDateTime(
        {buffer.data(), static_cast<size_t>(end - buffer.begin())});
}

// The text in the reader's language, else the first one given in the order
// English, Portuguese, French, German, neutral; "-" when there is none.
std::string InLanguage(DeviceLanguage language, const std::string& pt, const std::string& en,
                       const std::string& fr, const std::string& de, const std::string& neutral) {
    const std::string* own = language == DeviceLanguage::Portuguese ? &pt
                             : language == DeviceLanguage::English  ? &en
                             : language == DeviceLanguage::French   ? &fr
                             : language == DeviceLanguage::German   ? &de
                                                                    : nullptr;
    if (own && !own->empty()) {
        return *own;
    }
    for (const std::string* text : {&en, &pt, &fr, &de, &neutral}) {
        if (!text->empty()) {
            return *text;
        }
    }
    return "-";
}

// English until the translation table comes to life.
DeviceLanguage CurrentLanguage() {
    return Translate::instance ? Translate::instance->activeLanguage : DeviceLanguage::English;
}

}  // namespace

std::string API::MainURL() {
    return platform::Settings::Get("HALDEN_WEB_HOST") + "/app/api/vellsoftcommunication/";
}

std::string API::Get_AllDataURL() {
    return platform::Settings::Get("HALDEN_WEB_HOST") + "/app/" +
           platform::Settings::Get("HALDEN_ACCESS_SEGMENT") + "/Get_AllData.php";
}

std::string API::Send_EmailURL() {
    return MainURL() + "Call_SendMail/";
}

std::string API::Notifications::Get_Title() const {
    return Get_Title(CurrentLanguage());
}

std::string API::Notifications::Get_Description() const {
    return Get_Description(CurrentLanguage());
}

std::string API::Notifications::Get_Title(DeviceLanguage language) const {
    return InLanguage(language, title_pt, title_en, title_fr, title_de, title);
}

std::string API::Notifications::Get_Description(DeviceLanguage language) const {
    return InLanguage(language, description_pt, description_en, description_fr, description_de,
                      description);
}

void API::Notifications::ConvertDateTime() {
    notificationDate = Extensions::ConvertToDateTime(dia_hora);
}

void API::AttributesAwarenessLocalWeather::CovertDateTime() {
    endTimeDateTime = Extensions::ConvertToDateTime(WithChar(endTime, 'T', ' '));
    startTimeDateTime = Extensions::ConvertToDateTime(WithChar(startTime, 'T', ' '));
}

void API::WarningsStruct::ConvertData() {
    startDateTime = Extensions::ConvertToDateTime(startDate);
    endDateTime = Extensions::ConvertToDateTime(endDate);
}

void API::MapEvents::ConvertData() {
    eventStartingDateTime = DateWithDashes(eventStartingDate);
    eventEndingDateTime = DateWithDashes(eventEndingDate);
    // Longitudes of the served region are negative and latitudes positive, so
    // the smaller number is the longitude whatever order the server used.
    const engine::Vector2 point = Extensions::ConvertToVector2(eventCoordinate);
    eventCoordinateVector2 = {std::min(point.x, point.y), std::max(point.x, point.y)};
}

void API::Contacts::ConvertData() {
    contactCoordinateVector2 = Extensions::ConvertToVector2(contactCoordinate);
}

int API::UserForm::Get_Age() const {
    return Get_Age(DateTime::Now());
}

int API::UserForm::Get_Age(DateTime now) const {
    const float days = static_cast<float>(now.TotalDaysSince(userBirthDateTime));
    return static_cast<int>(std::floor(days / 365));
}

}  // namespace halden
