// A preference store in memory for tests.
#include "support/MemoryPreferences.h"

namespace halden::test {

// Keeps preferences in one map, where setting a key replaces its value and a key never set or
// since deleted reads as nullopt, unlike a stored 0.
std::optional<int> MemoryPreferences::GetInt(const std::string& key) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::nullopt : std::optional<int>(found->second);
}

void MemoryPreferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
}

void MemoryPreferences::DeleteKey(const std::string& key) {
    values_.erase(key);
}

}  // namespace halden::test
