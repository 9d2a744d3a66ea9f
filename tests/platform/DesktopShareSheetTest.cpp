// The desktop share sheet: the file lands in the outbox, reported as shared.
#include "platform/DesktopShareSheet.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/TemporaryFolder.h"
#include "support/WriterThreadStorage.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;
using Result = ShareSheet::Result;

// Shares files through a sheet that copies them into an outbox folder and tells the result twice:
// to the callback given with the call and to the listeners of Shares(). The callback can come
// before the copy is on disk, so the tests call Flush before they look in the outbox. The storage
// notes the thread of its writes, and the fixture's listener collects results in heard_.
class DesktopShareSheetTest : public ::testing::Test {
  protected:
    DesktopShareSheetTest() {
        share_.Shares().Add(
            [this](const fs::path& file, Result result) { heard_.emplace_back(file, result); });
    }

    test::TemporaryFolder folder_;
    test::WriterThreadStorage storage_{folder_ / "data", folder_ / "cache"};
    DesktopShareSheet share_{storage_};
    std::vector<std::pair<fs::path, Result>> heard_;
};

TEST_F(DesktopShareSheetTest, FileIsCopiedToTheOutbox) {
    const fs::path file = storage_.TemporaryCachePath() / "shared_img.png";
    ASSERT_TRUE(storage_.WriteFileAtomically(file, "\x89PNG-bytes", fs::perms::owner_all));
    Result result = Result::Unknown;
    std::string target;
    share_.ShareFile(file, [&](Result r, const std::string& t) {
        result = r;
        target = t;
    });
    EXPECT_EQ(result, Result::Shared);
    EXPECT_EQ(target, share_.OutboxFolder().string());
    share_.Flush();
    EXPECT_EQ(storage_.ReadFile(share_.OutboxFolder() / "shared_img.png", 100), "\x89PNG-bytes");
    EXPECT_EQ(fs::status(share_.OutboxFolder()).permissions() & fs::perms::mask,
              fs::perms::owner_all);
    EXPECT_EQ(heard_, (std::vector<std::pair<fs::path, Result>>{{file, Result::Shared}}));
}

TEST_F(DesktopShareSheetTest, CopyIsWrittenOffTheCallersThread) {
    const fs::path file = storage_.TemporaryCachePath() / "shared_img.png";
    ASSERT_TRUE(storage_.WriteFileAtomically(file, "\x89PNG-bytes", fs::perms::owner_all));
    // An empty callback is accepted, and the copy is made all the same.
    share_.ShareFile(file, {});
    share_.Flush();
    const std::vector<std::thread::id> writers = storage_.Writers();
    // The first write is the test's own, made above on this thread; the second is the sheet's
    // copy, hence index 1 below.
    ASSERT_EQ(writers.size(), 2u);
    EXPECT_NE(writers[1], std::this_thread::get_id());
    EXPECT_EQ(storage_.ReadFile(share_.OutboxFolder() / "shared_img.png", 100), "\x89PNG-bytes");
}

TEST_F(DesktopShareSheetTest, MissingFileIsNotShared) {
    Result result = Result::Unknown;
    // Starts as something other than the expected empty text, so a callback that never came would
    // show.
    std::string target = "unchanged";
    share_.ShareFile(folder_ / "gone.png", [&](Result r, const std::string& t) {
        result = r;
        target = t;
    });
    EXPECT_EQ(result, Result::NotShared);
    EXPECT_EQ(target, "");
    EXPECT_EQ(ShareSheet::ResultName(result), "not shared");
}

}  // namespace
}  // namespace halden::platform
