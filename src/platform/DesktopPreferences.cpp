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

std::optional<DesktopPreferences::Values> DesktopPreferences::ReadValues(std::string_view text) {
    // The parsed object lives in the parser's memory, so the parser has to outlast the loop, and
    // each key kept is copied into a string.
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    // Valid JSON of another kind, such as an array, fails here too, because the result is asked
    // for as an object.
    if (parser.parse(text.data(), text.size()).get(object) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    Values values;
    for (const auto [key, value] : object) {
        int64_t number = 0;
        // Read as 64 bits first so the range can be checked before narrowing: 2147483648 is left
        // out rather than wrapped, and so is 1.5, which is no integer.
        if (value.get(number) == simdjson::SUCCESS && number >= std::numeric_limits<int>::min() &&
            number <= std::numeric_limits<int>::max()) {
            values[std::string(key)] = static_cast<int>(number);
        }
    }
    return values;
}

std::string DesktopPreferences::WriteValues(const Values& values) {
    std::string text = "{";
    for (const auto& [key, value] : values) {
        // Longer than the opening brace means a member came before, so a=1 and b=2 give
        // {"a":1,"b":2}.
        if (text.size() > 1) {
            text += ',';
        }
        text += JsonString::Quote(key) + ':' + std::to_string(value);
    }
    return text + "}\n";
}

void DesktopPreferences::Load() {
    storage_.RemoveStaleTemporaries(storage_.PersistentDataPath() / kFileName);
    const auto text = storage_.ReadFile(storage_.PersistentDataPath() / kFileName, kMaxFileBytes);
    if (!text) {
        return;
    }
    std::optional<Values> values = ReadValues(*text);
    if (!values) {
        engine::Log::Warning("The preferences file is not a JSON object; starting without it");
        return;
    }
    // Replaced only after the whole text has parsed; the earlier returns leave the store empty.
    values_ = std::move(*values);
}

void DesktopPreferences::Flush() {
    writer_.Flush();
}

void DesktopPreferences::Save() {
    // The text is made here on the caller's thread, so the writer works from finished text and
    // does not read values_ while SetInt changes it.
    writer_.Write(storage_.PersistentDataPath() / kFileName, WriteValues(values_), kFileMode,
                  "The preferences could not be saved");
}

}  // namespace halden::platform
