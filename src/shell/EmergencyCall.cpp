/*
 * Sends the form first when the content loader exists, otherwise logs a warning, and then starts
 * the phone call in both cases.
 */
#include "shell/EmergencyCall.h"

#include "data/GetOnlineData.h"
#include "engine/Log.h"
#include "text/Utils.h"

namespace halden {

void EmergencyCall::Place(const std::string& emergencyType) {
    if (GetOnlineData::Instance) {
        GetOnlineData::Instance->Send_Email(emergencyType);
    } else {
        engine::Log::Warning("Emergency call without the content loader: the form is not sent");
    }
    Utils::CallPhone(kEmergencyNumber);
}

}  // namespace halden
