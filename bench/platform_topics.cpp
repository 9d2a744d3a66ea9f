// What a topic subscription costs the frame loop, on a fast disk and on one
// whose every write, fsync and rename takes 50 ms (a loaded disk): the topics
// file replaced on the calling thread, as the frame loop did it before the
// writer thread, and a subscribe or unsubscribe as the app calls it now. Timed
// on the wall clock: a frame waits for a sleeping disk as much as for a busy
// processor.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/DesktopMessaging.h"
#include "platform/DesktopStorage.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

constexpr int kSlowDiskMicroseconds = 50'000;
const std::set<std::string> kTopics{"appPT", "appNorthShore", "appSouthShore", "appPersonalizada"};

class Topics : public benchmark::Fixture {
  public:
    void SetUp(const benchmark::State& state) override {
        folder_ = fs::temp_directory_path() / ("halden-bench-" + std::to_string(getpid()));
        storage_ = std::make_unique<platform::DesktopStorage>(folder_ / "data", folder_ / "cache");
        storage_->Faults().SlowDown(std::chrono::microseconds(state.range(0)));
    }
    void TearDown(const benchmark::State&) override {
        storage_.reset();
        fs::remove_all(folder_);
    }

  protected:
    fs::path folder_;
    std::unique_ptr<platform::DesktopStorage> storage_;
};

BENCHMARK_DEFINE_F(Topics, SaveOnTheCaller)(benchmark::State& state) {
    const fs::path file =
        storage_->PersistentDataPath() / platform::DesktopMessaging::kTopicsFileName;
    for (auto _ : state) {
        if (!storage_->WriteFileAtomically(file, platform::DesktopMessaging::WriteTopics(kTopics),
                                           fs::perms::owner_read | fs::perms::owner_write)) {
            state.SkipWithError("save failed");
        }
    }
}

BENCHMARK_DEFINE_F(Topics, SubscribeOrUnsubscribe)(benchmark::State& state) {
    platform::DesktopMessaging messaging(*storage_);
    bool subscribed = false;
    for (auto _ : state) {
        subscribed = !subscribed;
        if (subscribed) {
            messaging.Subscribe("appNorthShore");
        } else {
            messaging.Unsubscribe("appNorthShore");
        }
    }
    messaging.Flush();
}

// Each on the fast disk and the slow one, on the wall clock.
void OnBothDisks(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(0)->Arg(kSlowDiskMicroseconds)->UseRealTime()->Repetitions(11);
    benchmark->ReportAggregatesOnly(true);
}

BENCHMARK_REGISTER_F(Topics, SaveOnTheCaller)->Apply(OnBothDisks);
BENCHMARK_REGISTER_F(Topics, SubscribeOrUnsubscribe)->Apply(OnBothDisks);

}  // namespace
}  // namespace halden
