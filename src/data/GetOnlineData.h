// The one service that talks to the civil-protection service's server: it
// downloads the content document, checks and normalises it into the
// persisted and session state, saves the data file and reports the outcome;
// it also posts the emergency form and opens the terms page.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/API.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/RoutineRunner.h"
#include "engine/Weak.h"

namespace halden {

class AppSavedData;
class SessionData;

class GetOnlineData : public engine::Component {
  public:
    // Set while the service lives.
    static inline engine::Weak<GetOnlineData> Instance;

    // Scene wiring.
    AppSavedData* appSavedData = nullptr;
    SessionData* sessionData = nullptr;
    // The content document's address; empty means API::Get_AllDataURL().
    std::string allDataURL;

    // The current load.
    std::function<void()> OnSucessMatchs;
    std::function<void()> OnFailMatchs;
    bool errorLoad = false;
    bool loadAllData = false;

    // Starts a load and returns at once. A load still running is superseded:
    // it calls nothing, and this one calls its own callback exactly once.
    void GetAlldata(std::function<void()> Correct_Load, std::function<void()> Error_Load);
    // Posts the emergency form with the stored profile and the user's
    // position; reports nothing.
    void Send_Email(const std::string& _emergencyType);
    void Open_TermsAndCondition();

    // The steps of a load.
    void Correct_AllData(API::AllDataStruct allData);
    void Error_Invoke();
    void Correct_WeaterWarnings(const API::WeatherWarnings& weatherWarnings,
                                API::WarningLocal warningLocal);
    void Correct_PointsMap(API::MapPointers mapPointers);
    void Correct_Contacts(API::MapPointers contactList);

    // The form Send_Email posts, "-" for every empty text.
    API::EmailStruct BuildEmail(const std::string& _emergencyType) const;
    // Where a form with medical data may go: https, or http to this machine;
    // an http address of another host is upgraded to https, anything else
    // is refused.
    static std::optional<std::string> SecureFormAddress(const std::string& url);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Routine LoadRoutine();
    template <class T>
    static T& Wired(T* field, const char* name);
    AppSavedData& SavedData() const;
    SessionData& Session() const;

    engine::RoutineHandle load_;
};

}  // namespace halden
