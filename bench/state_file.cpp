// Cost of the persisted data file: a full save (encoding, write, fsync of the
// file and its folder, rename) and a load (read, stream check, JSON into the
// records), for a state as large as a busy season's content; and what a save
// costs the frame loop, on a fast disk and on one whose every write, fsync
// and rename takes 50 ms (a loaded disk). The saves are timed on the wall
// clock: a frame waits for a sleeping disk as much as for a busy processor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "data/AppSavedData.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "platform/DesktopStorage.h"
#include "platform/Services.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

constexpr int kSlowDiskMicroseconds = 50'000;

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

// The whole save on the calling thread, as the frame loop did it before the
// writer thread.
BENCHMARK_DEFINE_F(StateFile, SaveWithFsync)(benchmark::State& state) {
    storage_->Faults().SlowDown(std::chrono::microseconds(state.range(0)));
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

// SaveData as the frame loop calls it: the encoding, then the bytes handed to
// the writer thread, which replaces the file meanwhile.
BENCHMARK_DEFINE_F(StateFile, SaveData)(benchmark::State& state) {
    const platform::ServicesScope services({.storage = storage_.get()});
    engine::Scene scene;
    AppSavedData& saved = scene.Root().CreateChild("AppSavedData").AddComponent<AppSavedData>();
    static_cast<StoredAppData&>(saved) = state_;
    storage_->Faults().SlowDown(std::chrono::microseconds(state.range(0)));
    for (auto _ : state) {
        saved.SaveData();
    }
    saved.Flush();
}

BENCHMARK_REGISTER_F(StateFile, SaveWithFsync)
    ->Arg(0)
    ->Arg(kSlowDiskMicroseconds)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);
BENCHMARK_REGISTER_F(StateFile, Load)->Repetitions(11)->ReportAggregatesOnly(true);
BENCHMARK_REGISTER_F(StateFile, SaveData)
    ->Arg(0)
    ->Arg(kSlowDiskMicroseconds)
    ->UseRealTime()
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
