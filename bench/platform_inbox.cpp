// What the messaging client's poll costs an idle frame: the inbox folder
// holds the files a run leaves there (refused messages set aside) and no new
// message. Timed on the wall clock, as a frame waits for the disk too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DesktopMessaging.h"
#include "platform/DesktopStorage.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

void IdlePollOfTheInbox(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("halden-inbox-" + std::to_string(getpid()));
    {
        platform::DesktopStorage storage(folder / "data", folder / "cache");
        platform::DesktopMessaging messaging(storage);
        for (int i = 0; i < state.range(0); ++i) {
            std::ofstream(messaging.InboxFolder() / (std::to_string(i) + ".json.rejected")) << "x";
        }
        messaging.Poll();
        for (auto _ : state) {
            messaging.Poll();
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(IdlePollOfTheInbox)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(11)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace halden
