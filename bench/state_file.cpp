// Cost of the persisted data file: a full save (encoding, write, fsync of the
// file and its folder, rename) and a load (read, stream check, JSON into the
// records), for a state as large as a busy season's content.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "data/AppSavedData.h"
#include "platform/DesktopStorage.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

StoredAppData BusyState() {
    StoredAppData state;
    state.notifications.resize(100);
    for (API::Notifications& notification : state.notifications) {
        notification.title_pt = "Aviso amarelo de precipitação para a costa norte";
        notification.description_pt = std::string(400, 'd');
        notification.dia_hora = "2026-12-22 10:00:00";
    }
    state.mapEvents.resize(300);
    for (API::MapEvents& event : state.mapEvents) {
        event.eventType = "Incêndios";
        event.eventDescription = std::string(200, 'e');
        event.eventCoordinateVector2 = {-27.2187f, 38.6543f};
    }
    state.contacts.resize(200);
    for (API::Contacts& contact : state.contacts) {
        contact.contactName = "Bombeiros Voluntários";
        contact.contactDistance = 12.3456f;
        contact.contactCoordinateVector2 = {38.6543f, -27.2187f};
    }
    state.userForm.userName = "Ana Lima";
    return state;
}

class StateFile : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State&) override {
        folder_ = fs::temp_directory_path() / ("halden-bench-" + std::to_string(getpid()));
        storage_ = std::make_unique<platform::DesktopStorage>(folder_ / "data", folder_ / "cache");
        file_ = folder_ / "data" / "AppSavedData.data";
        storage_->WriteFileAtomically(file_, AppSavedData::EncodeDataFile(state_), kMode);
    }
    void TearDown(const benchmark::State&) override {
        storage_.reset();
        fs::remove_all(folder_);
    }

  protected:
    static constexpr auto kMode = fs::perms::owner_read | fs::perms::owner_write;
    const StoredAppData state_ = BusyState();
    fs::path folder_;
    fs::path file_;
    std::unique_ptr<platform::DesktopStorage> storage_;
};

BENCHMARK_DEFINE_F(StateFile, SaveWithFsync)(benchmark::State& state) {
    for (auto _ : state) {
        if (!storage_->WriteFileAtomically(file_, AppSavedData::EncodeDataFile(state_), kMode)) {
            state.SkipWithError("save failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * fs::file_size(file_));
}

BENCHMARK_DEFINE_F(StateFile, Load)(benchmark::State& state) {
    for (auto _ : state) {
        const auto bytes = storage_->ReadFile(file_, AppSavedData::kMaxFileBytes);
        auto loaded = AppSavedData::DecodeDataFile(*bytes);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * fs::file_size(file_));
}

BENCHMARK_REGISTER_F(StateFile, SaveWithFsync)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK_REGISTER_F(StateFile, Load)->Repetitions(11)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
