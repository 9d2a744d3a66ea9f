// The desktop storage: its folders, capped reads and atomic replacement under
// injected faults.
#include "platform/DesktopStorage.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/FileDescriptor.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;
using Persistence = FaultInjector::Persistence;

// Runs the storage against a real temporary folder: how it makes and checks its folders, then its
// writes, reads, moves, deletes and listings. A save is a series of counted operations, and the
// fault injector fails a chosen one. The tests then look at the file and its folder to see what
// was left behind.
constexpr auto kDataMode = fs::perms::owner_read | fs::perms::owner_write;

// The mask is 07777, so a sticky bit stays in the comparison.
fs::perms ModeOf(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

class DesktopStorageTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder_;
    DesktopStorage storage_{folder_ / "data", folder_ / "cache"};
    // Must stay below storage_: members are built in the order declared, and this one asks
    // storage_ for its folder.
    const fs::path file_ = storage_.PersistentDataPath() / "AppSavedData.data";
};

TEST_F(DesktopStorageTest, MissingFoldersAreMadePrivate) {
    const DesktopStorage storage(folder_ / "new/data", folder_ / "new/cache");
    // The missing parent is made on the way and must be as private as the two folders below it.
    EXPECT_EQ(ModeOf(folder_ / "new"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(folder_ / "new/data"), fs::perms::owner_all);
    EXPECT_EQ(ModeOf(folder_ / "new/cache"), fs::perms::owner_all);
    EXPECT_EQ(storage.TemporaryCachePath(), folder_ / "new/cache");
}

// A folder given on the command line may be shared: its mode (a sticky bit
// included) is the owner's choice.
TEST_F(DesktopStorageTest, ExistingFoldersKeepTheirModeAndAWarningSaysWhenOthersCanWrite) {
    const struct {
        const char* name;
        fs::perms mode;
        bool warned;
    } cases[] = {
        {"shared", fs::perms::all | fs::perms::sticky_bit, true},
        {"group", fs::perms::owner_all | fs::perms::group_all, true},
        {"readable", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec, false},
    };
    for (const auto& c : cases) {
        fs::create_directories(folder_ / c.name);
        // A separate step because create_directories takes no mode and lets the umask decide.
        fs::permissions(folder_ / c.name, c.mode);
        std::vector<std::string> warnings;
        const engine::LogSubscription log([&](engine::LogLevel level, const std::string& text) {
            if (level == engine::LogLevel::Warning) {
                warnings.push_back(text);
            }
        });
        // The fixture's storage_ has already made the cache folder private, so only the folder
        // under test can add a warning.
        const DesktopStorage storage(folder_ / c.name, folder_ / "cache");
        EXPECT_EQ(ModeOf(folder_ / c.name), c.mode) << c.name;
        EXPECT_EQ(warnings.size(), c.warned ? 1u : 0u) << c.name;
        if (c.warned && !warnings.empty()) {
            EXPECT_NE(
                warnings[0].find("Others can write to the folder " + (folder_ / c.name).string()),
                std::string::npos)
                << warnings[0];
        }
    }
}

TEST_F(DesktopStorageTest, DefaultFoldersFollowXdg) {
    setenv("XDG_DATA_HOME", (folder_ / "xdata").c_str(), 1);
    // A relative path counts as not set, so the cache folder falls back to .cache under HOME.
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    // Copied into a string because the pointer from getenv may no longer be valid once setenv
    // changes HOME.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (folder_ / "home").c_str(), 1);
    // The folders are settled in the constructor, so the environment can be put back before the
    // checks, which may then fail without disturbing later tests.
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
    // The length is given because the text holds a NUL: s, e, NUL, c, o, n, d make 7 bytes, where
    // the literal alone would stop after 2.
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, std::string("se\0cond", 7), kDataMode));
    EXPECT_EQ(storage_.ReadFile(file_, 100), std::string("se\0cond", 7));
    EXPECT_EQ(ModeOf(file_), kDataMode);
    EXPECT_TRUE(storage_.FileExists(file_));
    EXPECT_EQ(std::distance(fs::directory_iterator(file_.parent_path()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(DesktopStorageTest, ModeIsTheOneAsked) {
    // This is 0644; a strict umask such as 077 would strip the last two bits from a plainly
    // created file.
    const auto shared = kDataMode | fs::perms::group_read | fs::perms::others_read;
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "x", shared));
    EXPECT_EQ(ModeOf(file_), shared);
}

TEST_F(DesktopStorageTest, ReadRespectsTheCap) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, std::string(1000, 'a'), kDataMode));
    // The cap is inclusive: 1000 bytes pass a cap of 1000, while a cap of 999 gives nothing rather
    // than the first 999 bytes.
    EXPECT_EQ(storage_.ReadFile(file_, 1000)->size(), 1000u);
    EXPECT_FALSE(storage_.ReadFile(file_, 999));
    EXPECT_FALSE(storage_.ReadFile(folder_ / "missing", 1000));
    EXPECT_FALSE(storage_.ReadFile(folder_.Path(), 1000)) << "a folder is not a file";
}

TEST_F(DesktopStorageTest, OnlyTemporariesOfTheFileThatNoSaveHoldsAreRemoved) {
    // A temporary is named with a dot, the file's name, a dot and exactly six letters or digits.
    // Ab12C is one short, Ab-2Cd has a hyphen and Ab12Cd.x goes on too long, so those stay.
    const struct {
        const char* name;
        bool held;
        bool kept;
    } cases[] = {
        {".AppSavedData.data.Ab12Cd", false, false},  {".AppSavedData.data.zz9ZZ9", false, false},
        {".AppSavedData.data.Young1", true, true},     // a save in progress
        {".AppSavedData.data.Ab12Cd.x", false, true},  // not one of ours
        {".AppSavedData.data.Ab12C", false, true},    {".AppSavedData.data.Ab-2Cd", false, true},
        {".preferences.json.Ab12Cd", false, true},  // another file's
        {"AppSavedData.data", false, true},
    };
    // Keeps the descriptors open across the removal, since closing one would drop its lock.
    std::vector<FileDescriptor> holders;
    for (const auto& c : cases) {
        const fs::path path = storage_.PersistentDataPath() / c.name;
        std::ofstream(path) << "x";
        if (c.held) {
            holders.emplace_back(::open(path.c_str(), O_RDONLY));
            // flock belongs to the open file, not to the process, so the storage's own attempt to
            // lock this file conflicts even from within the same test.
            ASSERT_EQ(::flock(holders.back().Get(), LOCK_EX), 0);
        }
    }
    storage_.RemoveStaleTemporaries(file_);
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(storage_.PersistentDataPath() / c.name), c.kept) << c.name;
    }
}

TEST_F(DesktopStorageTest, MovedFileTakesTheModeAndTheListingShowsIt) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "old", fs::perms::owner_all));
    const fs::path aside = storage_.PersistentDataPath() / "aside";
    EXPECT_TRUE(storage_.MoveFile(file_, aside, kDataMode));
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_EQ(storage_.ReadFile(aside, 10), "old");
    EXPECT_EQ(ModeOf(aside), kDataMode);
    // The source is gone by now, so the move fails, and the listing below shows the earlier target
    // still there.
    EXPECT_FALSE(storage_.MoveFile(file_, aside, kDataMode));
    // Listings name files only, so this folder must not appear.
    fs::create_directory(storage_.PersistentDataPath() / "folder");
    EXPECT_EQ(storage_.FileNames(storage_.PersistentDataPath()), std::vector<std::string>{"aside"});
    EXPECT_TRUE(storage_.FileNames(folder_ / "absent").empty());
}

TEST_F(DesktopStorageTest, DeleteRemovesOnlyWhatExists) {
    ASSERT_TRUE(storage_.WriteFileAtomically(file_, "x", kDataMode));
    EXPECT_TRUE(storage_.DeleteFile(file_));
    EXPECT_FALSE(storage_.FileExists(file_));
    EXPECT_FALSE(storage_.DeleteFile(file_));
}

TEST_F(DesktopStorageTest, AnAppendIsOneWriteHoweverLong) {
    const std::string line(200'000, 'a');
    // A save splits a text about this long into four writes; an append must not, as another
    // writer's text could land between the pieces.
    ASSERT_TRUE(storage_.AppendToFile(file_, line, kDataMode));
    EXPECT_EQ(storage_.Faults().OperationCount(), 1);
    ASSERT_TRUE(storage_.AppendToFile(file_, "b", kDataMode));
    EXPECT_EQ(storage_.ReadFile(file_, 300'000), line + "b");
}

// For every step of a save that can fail, failing once or for good, the file
// afterwards holds the old content or the new one, whole.
TEST_F(DesktopStorageTest, FailureAtAnyStepLeavesOldOrNewFile) {
    // The two contents differ in letter and length, so a mixed or cut file equals neither.
    const std::string oldContent(150'000, 'o');
    const std::string newContent(200'001, 'n');
    for (const Persistence persistence : {Persistence::Once, Persistence::ForGood}) {
        int step = 1;
        for (;; ++step) {
            ASSERT_TRUE(storage_.WriteFileAtomically(file_, oldContent, kDataMode));
            storage_.Faults().Arm(step, persistence);
            const bool saved = storage_.WriteFileAtomically(file_, newContent, kDataMode);
            // Not fired means the save had fewer operations than step, so each of them has been
            // failed once and this save ran undisturbed.
            if (!storage_.Faults().HasFired()) {
                storage_.Faults().Disarm();
                EXPECT_TRUE(saved);
                EXPECT_EQ(storage_.ReadFile(file_, 1 << 20), newContent);
                break;
            }
            // Holds even when the rename is done: step 7 is the folder's fsync, after the new file
            // is in place, and the save still reports failure.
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
            // Needed before the next round, whose first write would otherwise meet a fault that
            // stays for good.
            storage_.Faults().Disarm();
        }
        // Four chunked writes, the file's fsync, the rename, the folder's fsync.
        EXPECT_EQ(step, 8);
    }
}

}  // namespace
}  // namespace halden::platform
