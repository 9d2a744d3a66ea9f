// A permission store for tests.
#include "support/RecordingPermissions.h"

namespace halden::test {

// Off Android each permission counts as granted, whatever the set holds.
bool RecordingPermissions::IsGranted(const std::string& permission) const {
    return !runsOnAndroid || granted.contains(permission);
}

void RecordingPermissions::Request(const std::string& permission) {
    requests.push_back(permission);
    // A refusal and a missing answer both leave the set unchanged.
    if (answerOnRequest.value_or(false)) {
        granted.insert(permission);
    }
}

}  // namespace halden::test
