// The content loader and the emergency form.
#include "data/GetOnlineData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>

#include "data/AppSavedData.h"
#include "data/ContentNormaliser.h"
#include "data/SessionData.h"
#include "data/WebRequest.h"
#include "engine/Log.h"
#include "engine/MissingReferenceError.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace halden {

namespace {

std::string OrDash(const std::string& text) {
    return text.empty() ? "-" : text;
}

// The default text form of a 32-bit float, with "." whatever the locale.
std::string PointNumber(float value) {
    char buffer[32];
    // Writes no terminating zero, so the string is built from the range up to result.ptr. The form
    // is the shortest that reads back as the same float: 0.1f gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Lowered(std::string text) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Reduces "user@localhost:8080" to "localhost" before comparing. With no "@", rfind gives npos and
// the added 1 wraps to 0, so the whole text is kept.
bool IsLoopbackHost(const std::string& authority) {
    // Without user information and port.
    std::string host = authority.substr(authority.rfind('@') + 1);
    // A bracketed IPv6 host has colons of its own, so it is cut after "]" and not at the first
    // colon: "[::1]:80" gives "[::1]". Without a closing bracket the host becomes empty and
    // doesn't match.
    if (host.rfind("[", 0) == 0) {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    host = Lowered(host);
    // Digits and exactly three dots are required before the "127." prefix counts; otherwise an
    // ordinary host name that starts with those characters would pass for this machine.
    const bool dottedDigits =
        std::count(host.begin(), host.end(), '.') == 3 &&
        std::all_of(host.begin(), host.end(), [](char c) { return std::isdigit(c) || c == '.'; });
    return host == "localhost" || host == "[::1]" || (dottedDigits && host.rfind("127.", 0) == 0);
}

}  // namespace

void GetOnlineData::Awake() {
    Instance = this;
}

void GetOnlineData::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's entry.
    if (Instance.Get() == this) {
        Instance = nullptr;
    }
}

// Missing scene wiring is a missing-reference error naming the field.
template <class T>
T& GetOnlineData::Wired(T* field, const char* name) {
    if (!field) {
        throw engine::MissingReferenceError(std::string("GetOnlineData has no ") + name);
    }
    return *field;
}

AppSavedData& GetOnlineData::SavedData() const {
    return Wired(appSavedData, "appSavedData");
}

SessionData& GetOnlineData::Session() const {
    return Wired(sessionData, "sessionData");
}

void GetOnlineData::GetAlldata(std::function<void()> Correct_Load,
                               std::function<void()> Error_Load) {
    OnSucessMatchs = std::move(Correct_Load);
    OnFailMatchs = std::move(Error_Load);
    // Both flags must be cleared before the new routine starts: its wait ends as soon as either is
    // true, so one left from the last load would report an outcome too early.
    errorLoad = false;
    loadAllData = false;
    // Two routines on one set of flags would both call the newest callbacks.
    StopCoroutine(load_);
    load_ = StartCoroutine(LoadRoutine());
}

// The download's handlers only set flags; this routine alone calls the caller back, once one of
// them is set. Stopping it in GetAlldata is therefore enough to silence a superseded load.
engine::Routine GetOnlineData::LoadRoutine() {
    // Built before the co_await: GCC 12 mishandles temporaries inside one.
    std::string url = allDataURL.empty() ? API::Get_AllDataURL() : allDataURL;
    engine::Routine download = WebRequest::Call<API::AllDataStruct>(
        std::move(url),
        [this](API::AllDataStruct allData) {
            try {
                Correct_AllData(std::move(allData));
            } catch (const std::exception& error) {
                // A failed step fails the load rather than leave it waiting.
                engine::Log::Error(error.what());
                Error_Invoke();
            }
        },
        [this] { Error_Invoke(); });
    co_await std::move(download);
    co_await engine::WaitUntil{[this] { return loadAllData || errorLoad; }};
    // An error wins if both flags are set. The function is copied because the callback may itself
    // call GetAlldata, which replaces the members while the old function is still running.
    const std::function<void()> callback = errorLoad ? OnFailMatchs : OnSucessMatchs;
    if (callback) {
        callback();
    }
}

void GetOnlineData::Error_Invoke() {
    engine::Log::Info("errorLoad");
    errorLoad = true;
}

void GetOnlineData::Correct_AllData(API::AllDataStruct allData) {
    // A document without a form address counts as failed, and the test comes before any
    // assignment, so the state from the last good load stays whole.
    if (allData.emailURL.empty()) {
        errorLoad = true;
        return;
    }
    AppSavedData& saved = SavedData();
    Session().SetAppVersion(allData.HALDEN_Settings.appVersion);
    saved.emailURL = allData.emailURL;
    saved.notifications = std::move(allData.Notifications);
    saved.HALDEN_Contact = allData.HALDEN_Contacts;
    for (API::Notifications& notification : saved.notifications) {
        notification.ConvertDateTime();
    }
    Correct_WeaterWarnings(allData.WeatherOuterIsle, API::WarningLocal::OI);
    Correct_WeaterWarnings(allData.WeatherMontainRegion, API::WarningLocal::UP);
    Correct_WeaterWarnings(allData.WeatherNorthCoast, API::WarningLocal::NS);
    Correct_WeaterWarnings(allData.WeatherSouthCoast, API::WarningLocal::SS);
    Correct_PointsMap(std::move(allData.Points_MAP));
    Correct_Contacts(std::move(allData.Contacts));
    // Saved only after every step has finished. An exception in a step skips both the save and the
    // flag, and LoadRoutine reports a failed load; fields assigned before it keep their new values
    // in memory.
    saved.SaveData();
    loadAllData = true;
}

void GetOnlineData::Correct_WeaterWarnings(const API::WeatherWarnings& weatherWarnings,
                                           API::WarningLocal warningLocal) {
    AppSavedData& saved = SavedData();
    struct Target {
        DateTime& start;
        DateTime& end;
        std::vector<API::WarningsStruct>& warnings;
    };
    // Picks the region's fields as references, so the lines after the switch serve all regions and
    // write straight into the saved data. OI has no case of its own and takes the default, as
    // would a region added without one.
    const auto target = [&]() -> Target {
        switch (warningLocal) {
            case API::WarningLocal::NS:
                return {saved.StartNS, saved.EndNS, saved.weatherStruct.WeatherNorthCoast};
            case API::WarningLocal::UP:
                return {saved.StartUP, saved.EndUP, saved.weatherStruct.WeatherMontainRegion};
            case API::WarningLocal::SS:
                return {saved.StartSS, saved.EndSS, saved.weatherStruct.WeatherSouthCoast};
            default:
                return {saved.StartOI, saved.EndOI, saved.weatherStruct.WeatherOuterIsle};
        }
    }();
    // The period goes in with the dates stored for this region and is written back after the call,
    // so start and end stay in step with the warnings list.
    ContentNormaliser::Period period{target.start, target.end};
    target.warnings = ContentNormaliser::Warnings(weatherWarnings, warningLocal, period);
    target.start = period.start;
    target.end = period.end;
}

void GetOnlineData::Correct_PointsMap(API::MapPointers mapPointers) {
    AppSavedData& saved = SavedData();
    saved.mapEvents = ContentNormaliser::Occurrences(std::move(mapPointers));
    saved.OrganizeEventsByDate();
}

void GetOnlineData::Correct_Contacts(API::MapPointers contactList) {
    SavedData().contacts = ContentNormaliser::ContactList(std::move(contactList));
}

API::EmailStruct GetOnlineData::BuildEmail(const std::string& _emergencyType) const {
    const API::UserForm& form = SavedData().userForm;
    const engine::Vector2 location = Session().userLocation;
    API::EmailStruct email;
    email.emergencyType = _emergencyType;
    email.userName = OrDash(form.userName);
    // The age is worked out only when there is a birthdate: an age of 40 gives "40 - " followed by
    // the date as stored.
    email.userBirthdate = form.userBirthdate.empty()
                              ? "-"
                              : std::to_string(form.Get_Age()) + " - " + form.userBirthdate;
    email.userPhone = OrDash(form.userPhoneNumber);
    email.userEmail = OrDash(form.userEmail);
    email.userBloodType = OrDash(form.userTypeofBlood);
    email.userKnowDisease = OrDash(form.userKnowDiseases);
    email.userAlergies = OrDash(form.userAllergies);
    email.userMedication = OrDash(form.userMedicationsRegularly);
    email.emergencyName = OrDash(form.userEmergencyContactName);
    email.emergencyPhone = OrDash(form.userEmergencyContactPhoneNumber);
    // The comma separates the two numbers, so each needs a decimal point: 32.5 and -16.75 give
    // "32.5,-16.75", while decimal commas would read as four numbers. There is no "-" for an
    // unknown position; the session's values go out as they are.
    email.emergencyCoordinates = PointNumber(location.x) + "," + PointNumber(location.y);
    return email;
}

// Compares the scheme in lower case but returns an accepted address as it was written. For http to
// another host only the scheme is replaced; host, port, path and query follow unchanged.
std::optional<std::string> GetOnlineData::SecureFormAddress(const std::string& url) {
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        return std::nullopt;
    }
    const std::string scheme = Lowered(url.substr(0, schemeEnd));
    const std::string rest = url.substr(schemeEnd + 3);
    // The authority ends at the first "/", "?" or "#", so an "@" or ":" further on in the path or
    // query can't be mistaken for part of the host. With none of them the whole rest is the
    // authority.
    const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.empty()) {
        return std::nullopt;
    }
    if (scheme == "https") {
        return url;
    }
    if (scheme != "http") {
        return std::nullopt;
    }
    return IsLoopbackHost(authority) ? url : "https://" + rest;
}

void GetOnlineData::Send_Email(const std::string& _emergencyType) {
    // The address comes from the last stored content document. An empty one has no "://" and is
    // refused, so nothing is posted before a first load has succeeded. The check precedes
    // BuildEmail, so a refused form is not even put together.
    const std::optional<std::string> address = SecureFormAddress(SavedData().emailURL);
    if (!address) {
        engine::Log::Warning("The emergency form has no address it may be sent to");
        return;
    }
    StartCoroutine(WebRequest::Call(*address, BuildEmail(_emergencyType)));
}

void GetOnlineData::Open_TermsAndCondition() {
    platform::Services::GetDevice().OpenURL(platform::Settings::Get("HALDEN_WEB_HOST") +
                                            "/disclaimer");
}

}  // namespace halden
