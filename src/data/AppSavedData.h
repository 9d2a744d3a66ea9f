// The persisted state: the last downloaded content, the user's profile and
// settings. Screens and services read and write its fields directly; only
// SaveData writes the data file ("AppSavedData.data" in the persistent
// folder), atomically and durably, readable by the user alone. The file work
// runs on a writer thread of its own, so a slow disk never holds up a frame;
// the fields in memory are always the newest state.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/StoredAppData.h"
#include "data/UserChoices.h"
#include "engine/Component.h"
#include "platform/BackgroundWriter.h"
#include "text/DateTime.h"

namespace halden {

class AppSavedData : public engine::Component, public StoredAppData, public UserChoices {
  public:
    // A data file larger than the largest JSON text the reader takes is not ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024 + 32;
    static constexpr std::size_t kKeptDamagedFiles = 3;

    // Warning period per sub-region; not stored, every run starts with them.
    static constexpr DateTime kPeriodStart = DateTime::Of(3000, 1, 1);
    static constexpr DateTime kPeriodEnd = DateTime();
    DateTime StartOI = kPeriodStart;
    DateTime EndOI = kPeriodEnd;
    DateTime StartNS = kPeriodStart;
    DateTime EndNS = kPeriodEnd;
    DateTime StartUP = kPeriodStart;
    DateTime EndUP = kPeriodEnd;
    DateTime StartSS = kPeriodStart;
    DateTime EndSS = kPeriodEnd;

    std::string fileName = "AppSavedData";
    std::string dataFullPath;

    // Resets the stored fields to their erased values.
    void Erase();
    // Takes the stored values from the data file when it holds a valid one,
    // the fields it lacks taking their erased values (it runs after Erase);
    // a missing or damaged file leaves the fields as they are. Temporaries
    // of saves cut short are removed first. The saves asked for so far are
    // waited for, so the file read is the last one saved.
    void LoadData();
    // Encodes the fields and returns; the file is written on the writer
    // thread, in place of an older save still waiting. A file that could not
    // be read is moved aside first, so one bad write cannot cost the profile
    // for good: "AppSavedData.data.damaged-<time>", readable by the user
    // alone, the kKeptDamagedFiles newest kept. When it cannot be moved,
    // nothing is saved over it.
    void SaveData();
    // Deletes the file after the save in progress, in place of any save still
    // waiting, so a deleted state never comes back.
    void DeleteData();
    // Returns once the saves and deletions asked for so far are done.
    void Flush();
    void ClearUserForm();
    // A copy of the first notification with that id, or an empty one.
    API::Notifications Get_NotificationById(int id) const;
    // Stable: by start, then by county in the culture's text order.
    void OrganizeEventsByDate();

    // The file's bytes for a state, and the state in a file's bytes (empty
    // when they are not one string holding a JSON object). The birth date
    // is rebuilt from its stored text.
    static std::string EncodeDataFile(const StoredAppData& state);
    static std::optional<StoredAppData> DecodeDataFile(std::string_view bytes);

    // UserChoices.
    int FontSize() const override { return fontSize; }
    bool MapUseSatellite() const override { return mapUseSatellite; }
    void SaveLanguage(DeviceLanguage _language) override;

  protected:
    void OnEnable() override;

  private:
    static DateTime BirthDateOf(std::string_view text);
    // On the writer thread.
    void WriteFile(const std::filesystem::path& file, const std::string& bytes);
    void RemoveFile(const std::filesystem::path& file);
    bool SetDamagedFileAside(const std::filesystem::path& file);
    void RemoveOldDamagedFiles(const std::filesystem::path& folder, const std::string& prefix);

    platform::Storage* storage_ = nullptr;
    // The file on disk could not be read: the next save must not replace it.
    // Set by a load, cleared by the writer thread.
    std::atomic<bool> fileUnreadable_ = false;
    // Last, so it is stopped before the members its work uses are gone; it
    // does the work still waiting before it stops, so nothing saved is lost
    // when the app ends.
    std::unique_ptr<platform::BackgroundWriter> writer_;
};

}  // namespace halden
