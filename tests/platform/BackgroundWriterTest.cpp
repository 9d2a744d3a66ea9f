// The writer thread of the file work: a failing job is logged and the
// writer goes on with the next.
#include "platform/BackgroundWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/DesktopStorage.h"
#include "support/RecordingLog.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

TEST(BackgroundWriterTest, AThrowingJobIsLoggedAndTheNextJobStillRuns) {
    test::TemporaryFolder folder;
    DesktopStorage storage(folder / "data", folder / "cache");
    test::RecordingLog log;
    bool ran = false;
    {
        BackgroundWriter writer(storage);
        writer.Queue(folder / "a", [] { throw std::runtime_error("disk gone"); });
        writer.Flush();
        writer.Queue(folder / "b", [&ran] { ran = true; });
        writer.Flush();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"A background file job failed: disk gone"});
}

}  // namespace
}  // namespace halden::platform
