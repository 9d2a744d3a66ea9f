// A preference store in memory for tests; what the app stored is read back
// through Values().
#pragma once

#include <map>
#include <string>

#include "platform/Preferences.h"

namespace halden::test {

class MemoryPreferences : public platform::Preferences {
  public:
    std::optional<int> GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;

    const std::map<std::string, int>& Values() const { return values_; }

  private:
    std::map<std::string, int> values_;
};

}  // namespace halden::test
