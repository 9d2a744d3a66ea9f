// The persisted state and its data file.
#include "data/AppSavedData.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "data/NrbfString.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"
#include "engine/Log.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden {

namespace {

constexpr auto kDataFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

bool ReadNumber(std::string_view text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// The culture's order, falling back to the bytes' when no collator exists.
bool CountyBefore(const icu::Collator* collator, const std::string& a, const std::string& b) {
    if (!collator) {
        return a < b;
    }
    UErrorCode status = U_ZERO_ERROR;
    return collator->compareUTF8(a, b, status) == UCOL_LESS;
}

}  // namespace

void AppSavedData::OnEnable() {
    dataFullPath =
        (platform::Services::GetStorage().PersistentDataPath() / (fileName + ".data")).string();
    Erase();
    LoadData();
}

void AppSavedData::Erase() {
    static_cast<StoredAppData&>(*this) = StoredAppData{};
}

void AppSavedData::LoadData() {
    platform::Storage& storage = platform::Services::GetStorage();
    if (!storage.FileExists(dataFullPath)) {
        return;
    }
    const auto bytes = storage.ReadFile(dataFullPath, kMaxFileBytes);
    // The reader starts from the erased values, so keys an older file lacks
    // keep them.
    if (auto state = bytes ? DecodeDataFile(*bytes) : std::nullopt) {
        static_cast<StoredAppData&>(*this) = std::move(*state);
    }
}

void AppSavedData::SaveData() {
    if (!platform::Services::GetStorage().WriteFileAtomically(dataFullPath, EncodeDataFile(*this),
                                                              kDataFileMode)) {
        engine::Log::Error("The data file could not be saved");
    }
}

void AppSavedData::DeleteData() {
    platform::Storage& storage = platform::Services::GetStorage();
    if (storage.FileExists(dataFullPath)) {
        storage.DeleteFile(dataFullPath);
    }
}

void AppSavedData::ClearUserForm() {
    userForm = API::UserForm{};
}

API::Notifications AppSavedData::Get_NotificationById(int id) const {
    const auto found = std::find_if(notifications.begin(), notifications.end(),
                                    [id](const API::Notifications& n) { return n.id == id; });
    return found == notifications.end() ? API::Notifications{} : *found;
}

void AppSavedData::OrganizeEventsByDate() {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(status));
    const icu::Collator* order = U_SUCCESS(status) ? collator.get() : nullptr;
    std::stable_sort(mapEvents.begin(), mapEvents.end(),
                     [order](const API::MapEvents& a, const API::MapEvents& b) {
                         if (a.eventStartingDateTime != b.eventStartingDateTime) {
                             return a.eventStartingDateTime < b.eventStartingDateTime;
                         }
                         return CountyBefore(order, a.eventCounty, b.eventCounty);
                     });
}

void AppSavedData::SaveLanguage(DeviceLanguage _language) {
    language = _language;
    SaveData();
}

std::string AppSavedData::EncodeDataFile(const StoredAppData& state) {
    return NrbfString::Encode(json::ToJson(state));
}

std::optional<StoredAppData> AppSavedData::DecodeDataFile(std::string_view bytes) {
    const auto text = NrbfString::Decode(bytes);
    StoredAppData state;
    if (!text || !json::JsonReader().Read(*text, state)) {
        return std::nullopt;
    }
    state.userForm.userBirthDateTime = BirthDateOf(state.userForm.userBirthdate);
    return state;
}

// The profile stores the birth date as day-month-year ("07-03-1980").
DateTime AppSavedData::BirthDateOf(std::string_view text) {
    int day = 0;
    int month = 0;
    int year = 0;
    if (text.size() != 10 || text[2] != '-' || text[5] != '-' ||
        !ReadNumber(text.substr(0, 2), day) || !ReadNumber(text.substr(3, 2), month) ||
        !ReadNumber(text.substr(6, 4), year) || !DateTime::IsValidDate(year, month, day)) {
        return DateTime();
    }
    return DateTime::Of(year, month, day);
}

}  // namespace halden
