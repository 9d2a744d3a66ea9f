// The integer preference store on a desktop.
#include "platform/DesktopPreferences.h"

#include <simdjson.h>

#include <limits>

#include "engine/Log.h"
#include "platform/JsonString.h"
#include "platform/Storage.h"

namespace halden::platform {

namespace {

// A handful of small integers; anything larger is not ours.
constexpr std::size_t kMaxFileBytes = 1 << 20;
constexpr auto kFileMode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

}  // namespace

DesktopPreferences::DesktopPreferences(Storage& storage) : storage_(storage) {
    Load();
}

std::optional<int> DesktopPreferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<int>(found->second);
}

void DesktopPreferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void DesktopPreferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) {
        Save();
    }
}

void DesktopPreferences::Load() {
    const auto text = storage_.ReadFile(storage_.PersistentDataPath() / kFileName, kMaxFileBytes);
    if (!text) {
        return;
    }
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(*text).get(object) != simdjson::SUCCESS) {
        engine::Log::Warning("The preferences file is not a JSON object; starting without it");
        return;
    }
    for (const auto [key, value] : object) {
        int64_t number = 0;
        if (value.get(number) == simdjson::SUCCESS && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values_[std::string(key)] = static_cast<int>(number);
        }
    }
}

void DesktopPreferences::Save() const {
    std::string text = "{";
    for (const auto& [key, value] : values_) {
        if (text.size() > 1) {
            text += ',';
        }
        text += JsonString::Quote(key) + ':' + std::to_string(value);
    }
    text += "}\n";
    if (!storage_.WriteFileAtomically(storage_.PersistentDataPath() / kFileName, text, kFileMode)) {
        engine::Log::Warning("The preferences could not be saved");
    }
}

}  // namespace halden::platform
