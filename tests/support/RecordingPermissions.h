// A permission store for tests: the test sets where the app runs and what is
// granted; requests and settings-page openings are recorded, and a request
// may be answered at once with a chosen answer.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Permissions.h"

namespace halden::test {

class RecordingPermissions : public platform::Permissions {
  public:
    bool RunsOnAndroid() const override { return runsOnAndroid; }
    bool IsGranted(const std::string& permission) const override;
    void Request(const std::string& permission) override;
    void OpenAppSettings() override { ++settingsPageOpenings; }

    bool runsOnAndroid = true;
    std::set<std::string> granted;
    std::optional<bool> answerOnRequest;  // granted?; empty: the dialog stays unanswered

    std::vector<std::string> requests;
    int settingsPageOpenings = 0;
};

}  // namespace halden::test
