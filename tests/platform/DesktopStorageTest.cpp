// The desktop storage: its folders, capped reads and atomic replacement under
// injected faults.
#include "platform/DesktopStorage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;
using Persistence = FaultInjector::Persistence;

constexpr auto kDataMode = fs::perms::owner_read | fs::perms::owner_write;

fs::perms ModeOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

class DesktopStorageTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder_;
    DesktopStorage storage_{folder_ / "data", folder_ / "cache"};
    const fs::path file_ = storage_.PersistentDataPath() / "AppSavedData.data";
};

TEST_F(DesktopStorageTest, FoldersAreMadePrivate) {
    fs::create_directories(folder_ / "open");
    fs::permissions(folder_ / "open", fs::perms::all);
    const DesktopStorage storage(folder_ / "open", folder_ / "new/cache");
    EXPECT_EQ(ModeOf(folder_ / "open"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(folder_ / "new/cache"), fs::perms::owner_all);
    EXPECT_EQ(storage.TemporaryCachePath(), folder_ / "new/cache");
}

TEST_F(DesktopStorageTest, DefaultFoldersFollowXdg) {
    setenv("XDG_DATA_HOME", (folder_ / "xdata").c_str(), 1);
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (folder_ / "home").c_str(), 1);
    const DesktopStorage storage;
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_CACHE_HOME");
    setenv("HOME", home.c_str(), 1);
    EXPECT_EQ(storage.PersistentDataPath(), folder_ / "xdata/halden");
    EXPECT_EQ(storage.TemporaryCachePath(), folder_ / "home/.cache/halden");
    EXPECT_EQ(ModeOf(folder_ / "xdata/halden"), fs::perms::owner_all);
}

TEST_F(DesktopStorageTest, WrittenFileReadsBackWithItsMode) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "first", kDataMode));
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, std::string("se\0cond", 7), kDataMode));
    EXPECT_EQ(storage_.ReadFile(file_, 100), std::string("se\0cond", 7));
    EXPECT_EQ(ModeOf(file_), kDataMode);
    EXPECT_TRUE(storage_.FileExists(file_));
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(DesktopStorageTest, ModeIsTheOneAsked) {
    const auto shared = kDataMode | fs::perms::group_read | fs::perms::others_read;
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "x", shared));
    EXPECT_EQ(ModeOf(file_), shared);
}

TEST_F(DesktopStorageTest, ReadRespectsTheCap) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, std::string(1000, 'a'), kDataMode));
    EXPECT_EQ(storage_.ReadFile(file_, 1000)->size(), 1000u);
    EXPECT_FALSE(storage_.ReadFile(file_, 999));
    EXPECT_FALSE(storage_.ReadFile(folder_ / "missing", 1000));
    EXPECT_FALSE(storage_.ReadFile(folder_.Path(), 1000)) << "a folder is not a file";
}

TEST_F(DesktopStorageTest, DeleteRemovesOnlyWhatExists) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "x", kDataMode));
    EXPECT_TRUE(storage_.DeleteFile(file_));
    EXPECT_FALSE(storage_.FileExists(file_));
    EXPECT_FALSE(storage_.DeleteFile(file_));
}

// For every step of a save that can fail, failing once or for good, the file
// afterwards holds the old content or the new one, whole.
TEST_F(DesktopStorageTest, FailureAtAnyStepLeavesOldOrNewFile) {
    const std::string oldContent(150'000, 'o');
    const std::string newContent(200'001, 'n');
    for (const Persistence persistence : {Persistence::Once, Persistence::ForGood}) {
        int step = 1;
        for (;; ++step) {
            ASSERT_TRUE(storage_.WriteFileAtomically(file_, oldContent, kDataMode));
            storage_.Faults().Arm(step, persistence);
            const bool saved = storage_.WriteFileAtomically(file_, newContent, kDataMode);
            if (!storage_.Faults().HasFired()) {
                storage_.Faults().Disarm();
                EXPECT_TRUE(saved);
                EXPECT_EQ(storage_.ReadFile(file_, 1 << 20), newContent);
                break;
            }
            EXPECT_FALSE(saved) << "step " << step;
            const auto content = storage_.ReadFile(file_, 1 << 20);
            ASSERT_TRUE(content) << "step " << step;
            EXPECT_TRUE(*content == oldContent || *content == newContent) << "step " << step;
            EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), {}), 1)
                << "step " << step;
            // Once passes, for good stays.
            EXPECT_EQ(storage_.WriteFileAtomically(file_, newContent, kDataMode),
                      persistence == Persistence::Once)
                << "step " << step;
            storage_.Faults().Disarm();
        }
        // Four chunked writes, the file's fsync, the rename, the folder's fsync.
        EXPECT_EQ(step, 8);
    }
}

}  // namespace
}  // namespace halden::platform
