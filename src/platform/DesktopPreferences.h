// The integer preference store on a desktop: one JSON object in the
// persistent folder, replaced atomically at every change.
#pragma once

#include <map>
#include <string>

#include "platform/Preferences.h"

namespace halden::platform {

class Storage;

class DesktopPreferences : public Preferences {
  public:
    static constexpr const char* kFileName = "preferences.json";

    // Reads the stored values; a missing or unreadable file is an empty store.
    explicit DesktopPreferences(Storage& storage);

    std::optional<int> GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;

  private:
    void Load();
    void Save() const;

    Storage& storage_;
    std::map<std::string, int> values_;
};

}  // namespace halden::platform
