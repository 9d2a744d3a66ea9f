// The integer key-value preference store ("Language", …).
#pragma once

#include <optional>
#include <string>

namespace halden::platform {

class Preferences {
  public:
    virtual ~Preferences() = default;

    virtual std::optional<int> GetInt(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
};

}  // namespace halden::platform
