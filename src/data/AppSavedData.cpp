// The persisted state and its data file.
#include "data/AppSavedData.h"

#include <unicode/coll.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <numeric>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "data/NrbfString.h"
#include "data/json/JsonReader.h"
#include "data/json/JsonWriter.h"
#include "engine/Log.h"
#include "platform/Services.h"
#include "platform/Storage.h"

namespace halden {

namespace {

// Owner read and write only. The same mode goes to the saved file and to a damaged one moved
// aside, so neither is open to other users.
constexpr auto kDataFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// True only when the whole text is one integer: "12a" stops early and fails the end check, and an
// empty text fails in from_chars. A minus sign is accepted, so ranges are the caller's concern.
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
    // Texts the collator holds equal come out as not before each other, in either direction;
    // CountyRanks relies on this to find ties.
    return collator->compareUTF8(a, b, status) == UCOL_LESS;
}

// The place of each event's county in the culture's order, counties the
// culture holds equal sharing one: the sort then compares numbers, and the
// collator sees each distinct county once rather than at every comparison.
std::vector<uint32_t> CountyRanks(const std::vector<API::MapEvents>& events) {
    std::unordered_map<std::string_view, uint32_t> distinctOf;
    std::vector<const std::string*> distinct;
    std::vector<uint32_t> distinctOfEvent;
    distinctOfEvent.reserve(events.size());
    for (const API::MapEvents& event : events) {
        // The new index is the size before the push below, so it matches the place the county
        // takes in distinct. Counties "Porto", "Lisboa", "Porto" give 0, 1, 0. The keys are views
        // into the events' own strings, so the events must not change while this map is in use.
        const auto [entry, added] = distinctOf.try_emplace(event.eventCounty, distinct.size());
        if (added) {
            distinct.push_back(&event.eventCounty);
        }
        distinctOfEvent.push_back(entry->second);
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(status));
    const icu::Collator* order = U_SUCCESS(status) ? collator.get() : nullptr;
    std::vector<uint32_t> sorted(distinct.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    // Sorts indices and leaves distinct in first-seen order, because distinctOfEvent still refers
    // to places in it.
    std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
        return CountyBefore(order, *distinct[a], *distinct[b]);
    });
    std::vector<uint32_t> rankOfDistinct(distinct.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // After the sort a county is either after its neighbour or equal to it, so the rank rises
        // only at a real difference.
        if (i > 0 && CountyBefore(order, *distinct[sorted[i - 1]], *distinct[sorted[i]])) {
            ++rank;
        }
        rankOfDistinct[sorted[i]] = rank;
    }
    // Swaps each index for its rank: with Lisboa ranked 0 and Porto 1, the 0, 1, 0 above becomes
    // 1, 0, 1.
    for (uint32_t& entry : distinctOfEvent) {
        entry = rankOfDistinct[entry];
    }
    return distinctOfEvent;
}

// Where each event goes: by start, then by county; the sort is stable.
std::vector<uint32_t> OrderByStartThenCounty(const std::vector<API::MapEvents>& events) {
    struct Key {
        DateTime start;
        uint32_t county;
        uint32_t index;  // the tie-breaker that keeps the sort stable
        // No two keys share an index, so no two compare equal and the plain std::sort below has
        // just one possible result.
        bool operator<(const Key& other) const {
            return std::tie(start, county, index) <
                   std::tie(other.start, other.county, other.index);
        }
    };
    const std::vector<uint32_t> counties = CountyRanks(events);
    std::vector<Key> keys;
    keys.reserve(events.size());
    for (uint32_t i = 0; i < events.size(); ++i) {
        keys.push_back({events[i].eventStartingDateTime, counties[i], i});
    }
    std::sort(keys.begin(), keys.end());
    std::vector<uint32_t> order;
    order.reserve(keys.size());
    for (const Key& key : keys) {
        order.push_back(key.index);
    }
    return order;
}

// Puts the element at order[k] at place k. The elements follow the cycles
// of the order in place: each moves about once, not at every step of a sort.
void MoveIntoOrder(std::vector<API::MapEvents>& events, std::vector<uint32_t> order) {
    // The order must be a permutation, or the inner loop may not end. With events A, B, C and
    // order 2, 0, 1, A is lifted out, C moves to place 0, B to place 2, and A lands in place 1: C,
    // A, B.
    for (uint32_t start = 0; start < order.size(); ++start) {
        // Either the element was in place from the start or an earlier cycle settled it; settled
        // places are marked by order[at] = at.
        if (order[start] == start) {
            continue;
        }
        // Lifting one element out frees a slot for the next, so a cycle needs a single spare
        // element.
        API::MapEvents carried = std::move(events[start]);
        uint32_t at = start;
        while (order[at] != start) {
            const uint32_t from = order[at];
            events[at] = std::move(events[from]);
            order[at] = at;
            at = from;
        }
        events[at] = std::move(carried);
        order[at] = at;
    }
}

// The time in UTC to the microsecond, e.g. "20261225T083100.123456Z": the
// stamps of damaged files sort as the times they stand for.
std::string UtcStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The part of the same instant below a whole second, 0 to 999999. It is padded to six digits
    // below, since unpadded numbers would not sort as times.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()) %
        std::chrono::seconds(1);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    const size_t length = std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &utc);
    // strftime returns the length without the terminator, so this overwrites the terminator and
    // continues the text.
    std::snprintf(stamp + length, sizeof stamp - length, ".%06lldZ",
                  static_cast<long long>(micros.count()));
    return stamp;
}

}  // namespace

void AppSavedData::OnEnable() {
    // The old writer finishes its waiting work as it is destroyed, and that work uses storage_, so
    // it must go before storage_ is set again.
    writer_.reset();
    storage_ = &platform::Services::GetStorage();
    writer_ = std::make_unique<platform::BackgroundWriter>(*storage_);
    dataFullPath = (storage_->PersistentDataPath() / (fileName + ".data")).string();
    // Erasing comes before loading, so a missing or unreadable file leaves the erased values
    // rather than those of an earlier enable.
    Erase();
    LoadData();
}

void AppSavedData::Erase() {
    // Assigns the StoredAppData part alone; the warning periods, the file name and path, and the
    // writer keep their values.
    static_cast<StoredAppData&>(*this) = StoredAppData{};
}

void AppSavedData::LoadData() {
    // Waiting also leaves the writer idle, so the clean-up below cannot take the temporary of a
    // save still running, and no queued work changes fileUnreadable_ meanwhile.
    Flush();
    storage_->RemoveStaleTemporaries(dataFullPath);
    fileUnreadable_ = false;
    if (!storage_->FileExists(dataFullPath)) {
        return;
    }
    const auto bytes = storage_->ReadFile(dataFullPath, kMaxFileBytes);
    // The reader starts from the erased values, so keys an older file lacks
    // keep them.
    if (auto state = bytes ? DecodeDataFile(*bytes) : std::nullopt) {
        // The state is decoded apart and moved in only when complete, so a failed read never
        // leaves the fields half filled.
        static_cast<StoredAppData&>(*this) = std::move(*state);
    } else {
        fileUnreadable_ = true;
        engine::Log::Warning("The data file " + dataFullPath +
                             " cannot be read; the app starts without it and keeps it aside at "
                             "the next save");
    }
}

void AppSavedData::SaveData() {
    // The fields are encoded here, on the caller's thread, and the task owns its copies of the
    // path and bytes. Later changes to the fields therefore cannot reach a save already queued.
    writer_->Queue(dataFullPath, [this, file = std::filesystem::path(dataFullPath),
                                  bytes = EncodeDataFile(*this)] { WriteFile(file, bytes); });
}

void AppSavedData::DeleteData() {
    // The fields in memory stay as they are, so a later SaveData creates the file again.
    writer_->Queue(dataFullPath,
                   [this, file = std::filesystem::path(dataFullPath)] { RemoveFile(file); });
}

void AppSavedData::Flush() {
    writer_->Flush();
}

void AppSavedData::WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    // The move is tried only while the flag is set. If it fails the flag stays set, so the next
    // save tries again before writing.
    if (fileUnreadable_ && !SetDamagedFileAside(file)) {
        engine::Log::Error("The unreadable data file could not be moved aside; nothing was saved");
        return;
    }
    if (!storage_->WriteFileAtomically(file, bytes, kDataFileMode)) {
        engine::Log::Error("The data file could not be saved");
    }
}

void AppSavedData::RemoveFile(const std::filesystem::path& file) {
    if (storage_->FileExists(file)) {
        storage_->DeleteFile(file);
    }
    fileUnreadable_ = false;
}

bool AppSavedData::SetDamagedFileAside(const std::filesystem::path& file) {
    // With no file left there is nothing to preserve, so the save may go ahead.
    if (!storage_->FileExists(file)) {
        fileUnreadable_ = false;
        return true;
    }
    const std::string prefix = file.filename().string() + ".damaged-";
    const std::string stamp = UtcStamp();
    std::filesystem::path aside = file.parent_path() / (prefix + stamp);
    // A taken name gets "-1", then "-2" and so on, so an earlier damaged file is not replaced.
    for (int n = 1; storage_->FileExists(aside); ++n) {
        aside = file.parent_path() / (prefix + stamp + "-" + std::to_string(n));
    }
    if (!storage_->MoveFile(file, aside, kDataFileMode)) {
        return false;
    }
    fileUnreadable_ = false;
    engine::Log::Warning("The unreadable data file was kept as " + aside.string());
    // Runs after the move, so the file just set aside counts among those kept.
    RemoveOldDamagedFiles(file.parent_path(), prefix);
    return true;
}

// The stamps sort as the times they stand for.
void AppSavedData::RemoveOldDamagedFiles(const std::filesystem::path& folder,
                                         const std::string& prefix) {
    std::vector<std::string> damaged;
    for (std::string& name : storage_->FileNames(folder)) {
        if (name.starts_with(prefix)) {
            damaged.push_back(std::move(name));
        }
    }
    std::sort(damaged.begin(), damaged.end());
    // Oldest names come first: with five files and three kept, places 0 and 1 are deleted. Adding
    // on the left avoids size() - kKeptDamagedFiles, which would wrap around when fewer files
    // exist.
    for (size_t i = 0; i + kKeptDamagedFiles < damaged.size(); ++i) {
        storage_->DeleteFile(folder / damaged[i]);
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
    MoveIntoOrder(mapEvents, OrderByStartThenCounty(mapEvents));
}

void AppSavedData::SaveLanguage(DeviceLanguage _language) {
    // Set before the save, which encodes the fields as they stand at the call.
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
    // Derived from the text on each decode, so the text alone decides the date.
    state.userForm.userBirthDateTime = BirthDateOf(state.userForm.userBirthdate);
    return state;
}

// The profile stores the birth date as day-month-year ("07-03-1980").
DateTime AppSavedData::BirthDateOf(std::string_view text) {
    int day = 0;
    int month = 0;
    int year = 0;
    // The length is checked first, so the fixed positions below exist. "07-03-1980" gives day 7,
    // month 3, year 1980; "7-3-1980" has eight characters and gives the empty DateTime.
    if (text.size() != 10 || text[2] != '-' || text[5] != '-' ||
        !ReadNumber(text.substr(0, 2), day) || !ReadNumber(text.substr(3, 2), month) ||
        !ReadNumber(text.substr(6, 4), year) || !DateTime::IsValidDate(year, month, day)) {
        return DateTime();
    }
    return DateTime::Of(year, month, day);
}

}  // namespace halden
