// The desktop preference store: values survive a restart, a damaged file is
// an empty store.
#include "platform/DesktopPreferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "platform/DesktopStorage.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

// Checks a key-to-integer store kept as one JSON file in the storage's data folder. SetInt changes
// the value in memory and leaves the writing for later, Flush waits for it, and a second store
// built on the same storage plays the restarted app by reading the file again. Because the stores
// of a test share the fixture's storage, a fault armed there hits the saves of the store under
// test.
class DesktopPreferencesTest : public ::testing::Test {
  protected:
    fs::path File() const { return storage_.PersistentDataPath() / DesktopPreferences::kFileName; }
    // Bypasses the store to plant raw text. The ASSERT leaves only this helper, so after a failed
    // write the calling test still runs on.
    void Store(const std::string& text) {
        ASSERT_TRUE(storage_.WriteFileAtomically(File(), text, fs::perms::owner_all));
    }

    test::TemporaryFolder folder_;
    DesktopStorage storage_{folder_ / "data", folder_ / "cache"};
};

TEST_F(DesktopPreferencesTest, ValuesSurviveARestart) {
    // Holds characters that JSON must escape in a key: a quote, a backslash, a newline and a
    // control character.
    const std::string oddKey = "quote\" back\\slash\nline\x01";
    {
        // No Flush is called: leaving the scope destroys the store, and the values must be in the
        // file by then.
        DesktopPreferences preferences(storage_);
        preferences.SetInt("Language", 10);
        // The smallest 32-bit int, written as a subtraction because 2147483648 alone does not fit
        // an int.
        preferences.SetInt(oddKey, -2147483647 - 1);
        preferences.SetInt("Gone", 3);
        preferences.DeleteKey("Gone");
    }
    const DesktopPreferences restarted(storage_);
    EXPECT_EQ(restarted.GetInt("Language"), 10);
    EXPECT_EQ(restarted.GetInt(oddKey), -2147483647 - 1);
    EXPECT_EQ(restarted.GetInt("Gone"), std::nullopt);
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(DesktopPreferencesTest, StoredTextIsOneJsonObject) {
    DesktopPreferences preferences(storage_);
    preferences.SetInt("Language", 28);
    preferences.SetInt("B", 1);
    preferences.Flush();
    // Keys come out sorted, B before Language though it was set second.
    EXPECT_EQ(storage_.ReadFile(File(), 100), "{\"B\":1,\"Language\":28}\n");
}

TEST_F(DesktopPreferencesTest, DamagedFileIsAnEmptyStore) {
    for (const char* text : {"", "not json", "[1,2]", "{\"Language\":", "\"text\""}) {
        Store(text);
        std::string warning;
        // Subscribed before the store exists, so that a warning logged during its construction is
        // caught.
        engine::LogSubscription log(
            [&](engine::LogLevel, const std::string& line) { warning = line; });
        const DesktopPreferences preferences(storage_);
        EXPECT_EQ(preferences.GetInt("Language"), std::nullopt) << text;
        EXPECT_FALSE(warning.empty()) << text;
    }
}

TEST_F(DesktopPreferencesTest, OnlyIntegerValuesAreKept) {
    // 4294967296 is 2^32: cut down to 32 bits it would read as 0 instead of being absent.
    Store(R"({"Language":15,"Text":"10","Float":1.5,"Big":4294967296,"Nested":{"a":1}})");
    const DesktopPreferences preferences(storage_);
    EXPECT_EQ(preferences.GetInt("Language"), 15);
    for (const char* key : {"Text", "Float", "Big", "Nested", "a"}) {
        EXPECT_EQ(preferences.GetInt(key), std::nullopt) << key;
    }
}

TEST_F(DesktopPreferencesTest, FailedSaveKeepsTheOldFile) {
    DesktopPreferences preferences(storage_);
    preferences.SetInt("Language", 10);
    preferences.Flush();
    // The Flush above has finished the first save, so the fault can only hit the save of 14, from
    // its first step on.
    storage_.Faults().Arm(1, FaultInjector::Persistence::ForGood);
    preferences.SetInt("Language", 14);
    preferences.Flush();
    storage_.Faults().Disarm();
    // The failed save does not roll back memory: this store answers 14 while the file still says
    // 10.
    EXPECT_EQ(preferences.GetInt("Language"), 14);
    EXPECT_EQ(DesktopPreferences(storage_).GetInt("Language"), 10);
}

// For a fault at every step of a save, once or for good, a restart finds
// the old values or the new ones, no temporary is left beside the file, and
// the next save that works stores what the failed one could not.
TEST_F(DesktopPreferencesTest, FailedSaveAtAnyStepRestartsWithTheOldOrTheNewValues) {
    for (const auto persistence :
         {FaultInjector::Persistence::Once, FaultInjector::Persistence::ForGood}) {
        // Has no upper bound: step grows until a save ends before reaching it, the fault does not
        // fire, and the loop breaks.
        for (int step = 1;; ++step) {
            Store(R"({"Language":10})");
            DesktopPreferences preferences(storage_);
            storage_.Faults().Arm(step, persistence);
            preferences.SetInt("Language", 14);
            preferences.Flush();
            const bool fired = storage_.Faults().HasFired();
            storage_.Faults().Disarm();
            const std::optional<int> restarted = DesktopPreferences(storage_).GetInt("Language");
            EXPECT_TRUE(restarted == 10 || restarted == 14) << "step " << step;
            EXPECT_EQ(storage_.FileNames(File().parent_path()),
                      std::vector<std::string>{DesktopPreferences::kFileName})
                << "step " << step;
            // A new key triggers another save, and as the whole object is written, the 14 that may
            // have been lost goes with it.
            preferences.SetInt("Font", 2);
            preferences.Flush();
            const DesktopPreferences later(storage_);
            EXPECT_EQ(later.GetInt("Language"), 14) << "step " << step;
            EXPECT_EQ(later.GetInt("Font"), 2) << "step " << step;
            if (!fired) {
                EXPECT_EQ(restarted, 14);
                EXPECT_GT(step, 3);  // a write, an fsync and a rename were each failed
                break;
            }
        }
    }
}

TEST_F(DesktopPreferencesTest, SettingAValueDoesNotWaitForTheDisk) {
    test::SlowDisk disk(folder_ / "slow", folder_ / "cache");
    DesktopPreferences preferences(disk);
    preferences.SetInt("Language", 3);
    // Release comes only after both calls, so a SetInt that waited for its write would be stuck
    // here.
    preferences.SetInt("Language", 4);
    EXPECT_FALSE(disk.GaveUp());
    disk.Release();
    preferences.Flush();
    EXPECT_FALSE(disk.GaveUp());
    EXPECT_EQ(disk.ReadFile(disk.PersistentDataPath() / DesktopPreferences::kFileName, 100),
              "{\"Language\":4}\n");
}

}  // namespace
}  // namespace halden::platform
