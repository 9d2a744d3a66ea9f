// The integer preference store on a desktop: one JSON object in the
// persistent folder, replaced atomically at every change, off the caller's
// thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/BackgroundWriter.h"
#include "platform/Preferences.h"

namespace halden::platform {

class Storage;

class DesktopPreferences : public Preferences {
  public:
    static constexpr const char* kFileName = "preferences.json";

    // Reads the stored values; a missing or unreadable file is an empty store.
    // Temporaries of saves cut short are removed first.
    explicit DesktopPreferences(Storage& storage);

    std::optional<int> GetInt(const std::string& key) const override;
    void SetInt(const std::string& key, int value) override;
    void DeleteKey(const std::string& key) override;
    // Returns once the values set so far are in the file.
    void Flush();

    // The file's text and back: integer members of a JSON object, others
    // left out; empty when the text is not a JSON object.
    using Values = std::map<std::string, int>;
    static std::optional<Values> ReadValues(std::string_view text);
    static std::string WriteValues(const Values& values);

  private:
    void Load();
    void Save();

    Storage& storage_;
    Values values_;
    BackgroundWriter writer_{storage_};
};

}  // namespace halden::platform
