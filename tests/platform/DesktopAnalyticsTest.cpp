// The desktop analytics client: one JSON line per event, written off the
// caller's thread, and observers.
#include "platform/DesktopAnalytics.h"

#include <gtest/gtest.h>
#include <simdjson.h>

#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "platform/DesktopStorage.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

// Logs events through the analytics client and reads its files back, either with a JSON parser or
// as exact lines built by LineOf. LogEvent tells the observers at once but leaves the writing to
// another thread, so the tests call Flush, or let the client be destroyed, before they judge the
// finished file. A file that would outgrow its cap is moved to the same name with ".1" added, and
// a new one is begun. SlowDisk holds a write until Release, which shows what callers can do while
// the disk is busy.
std::vector<std::string> LinesOf(const fs::path& path) {
    std::vector<std::string> read;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        read.push_back(line);
    }
    return read;
}

// The value goes in without escaping, so this suits plain text only. The test with quotes and a
// line break parses the JSON instead.
std::string LineOf(const std::string& value) {
    return R"({"name":"APP_UI","parameter":"Footer","value":")" + value + "\"}";
}

TEST(DesktopAnalyticsTest, EventsBecomeJsonLinesAndReachObservers) {
    const test::TemporaryFolder folder;
    DesktopStorage storage(folder / "data", folder / "cache");
    const fs::path file = storage.PersistentDataPath() / DesktopAnalytics::kFileName;
    DesktopAnalytics analytics(storage, file);
    std::vector<AnalyticsEvent> heard;
    analytics.Events().Add([&](const AnalyticsEvent& event) { heard.push_back(event); });
    // The second value holds quotes, a line break and accented letters. Unescaped, the break would
    // split the event over two lines and the quotes would end the string early.
    const std::vector<AnalyticsEvent> events = {{"APP_Menu", "EmergencyNumber", "B_Geral"},
                                                {"APP_UI", "Footer", "F_\"Incêndios\"\n"}};
    for (const AnalyticsEvent& event : events) {
        analytics.LogEvent(event);
    }
    // Compared before the flush on purpose: observers are told inside LogEvent and do not depend
    // on the file.
    EXPECT_EQ(heard, events);
    analytics.Flush();

    std::ifstream in(file);
    simdjson::dom::parser parser;
    std::size_t count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        // Stops at a surplus line before it is used to index past the end of events.
        ASSERT_LT(count, events.size());
        simdjson::dom::object object;
        ASSERT_EQ(parser.parse(line).get(object), simdjson::SUCCESS) << line;
        // The views point into the parser's memory and are valid only until its next parse, so
        // they are compared within the same turn of the loop.
        EXPECT_EQ(std::string_view(object["name"]), events[count].name);
        EXPECT_EQ(std::string_view(object["parameter"]), events[count].parameter);
        EXPECT_EQ(std::string_view(object["value"]), events[count].value);
    }
    EXPECT_EQ(count, events.size());
    // Read and write for the owner and nothing for group or others, so other ordinary accounts
    // cannot read the events.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(DesktopAnalyticsTest, UnwritableFileWarnsOnceAndObserversStillHear) {
    const test::TemporaryFolder folder;
    DesktopStorage storage(folder / "data", folder / "cache");
    // The parent folder does not exist, so each append fails.
    DesktopAnalytics analytics(storage, folder / "missing-folder" / "a.jsonl");
    int warnings = 0;
    int heard = 0;
    engine::LogSubscription log([&](engine::LogLevel, const std::string&) { ++warnings; });
    analytics.Events().Add([&](const AnalyticsEvent&) { ++heard; });
    analytics.LogEvent({"APP_UI", "Header", "B_Share"});
    analytics.LogEvent({"APP_UI", "Header", "B_Share"});
    // Without this the warnings could be counted before the writer has tried the file at all.
    analytics.Flush();
    // Two lines fail but one warning appears, so a lasting disk problem does not fill the log.
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(heard, 2);
}

TEST(DesktopAnalyticsTest, TheFileIsBoundedWithOneOlderFileKept) {
    const test::TemporaryFolder folder;
    DesktopStorage storage(folder / "data", folder / "cache");
    const fs::path file = storage.PersistentDataPath() / DesktopAnalytics::kFileName;
    constexpr std::size_t kCap = 300;
    DesktopAnalytics analytics(storage, file, kCap);
    // Forty lines of 57 or 58 bytes make 2310 bytes, more than seven times the cap, so the file is
    // moved aside several times over.
    for (int i = 0; i < 40; ++i) {
        analytics.LogEvent({"APP_UI", "Footer", "event " + std::to_string(i)});
    }
    analytics.Flush();
    EXPECT_LE(fs::file_size(file), kCap);
    EXPECT_LE(fs::file_size(file.string() + ".1"), kCap);
    // Each move replaces the previous ".1" file, which bounds the disk use at twice the cap.
    EXPECT_FALSE(fs::exists(file.string() + ".2"));
    // The older file is read first, so the joined list runs from the oldest event to the newest.
    std::vector<std::string> all = LinesOf(file.string() + ".1");
    const std::vector<std::string> newest = LinesOf(file);
    all.insert(all.end(), newest.begin(), newest.end());
    ASSERT_FALSE(newest.empty());
    // The quotes are part of the search, so looking for event 3 could not match event 39.
    EXPECT_NE(newest.back().find("\"event 39\""), std::string::npos) << newest.back();
    // The two files hold the latest events, each whole and in order.
    const size_t first = 40 - all.size();
    // Five lines fit under 300 bytes. With five in each file, first is 40 - 10 = 30 and the loop
    // expects event 30 to event 39 without a gap.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(all[i].find("\"event " + std::to_string(first + i) + "\""), std::string::npos)
            << all[i];
    }
}

// Keeps the files the app names "/app/..." in a folder of the test, as a
// storage that is not the plain disk does.
class ElsewhereStorage : public DesktopStorage {
  public:
    explicit ElsewhereStorage(const fs::path& root) : DesktopStorage(root), root_(root) {}

    // The overrides translate the path and leave the work to the base class. A client that went to
    // the disk directly with an "/app/..." path would miss the test's folder, and the expected
    // lines would not be there.
    std::optional<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) const override {
        return DesktopStorage::ReadFile(Real(path), maxBytes);
    }
    bool AppendToFile(const fs::path& path, std::string_view bytes, fs::perms mode) override {
        return DesktopStorage::AppendToFile(Real(path), bytes, mode);
    }
    bool FileExists(const fs::path& path) const override {
        return DesktopStorage::FileExists(Real(path));
    }
    bool MoveFile(const fs::path& from, const fs::path& to, fs::perms mode) override {
        return DesktopStorage::MoveFile(Real(from), Real(to), mode);
    }

  private:
    // With the root "data", "/app/a.jsonl" becomes "a.jsonl" relative to "/app" and then
    // "data/a.jsonl".
    fs::path Real(const fs::path& path) const { return root_ / path.lexically_relative("/app"); }

    fs::path root_;
};

TEST(DesktopAnalyticsTest, TheFileIsBoundedOnAStorageElsewhereAndAfterARestart) {
    const test::TemporaryFolder folder;
    ElsewhereStorage storage(folder / "data");
    constexpr std::size_t kCap = 300;
    const fs::path real = folder / "data" / "a.jsonl";
    // The client is destroyed at the end of each turn, which writes out whatever is queued. The
    // second turn then finds the file as a restarted app would.
    for (int run = 0; run < 2; ++run) {
        DesktopAnalytics analytics(storage, "/app/a.jsonl", kCap);
        for (int i = 0; i < 6; ++i) {
            analytics.LogEvent({"APP_UI", "Footer", "run " + std::to_string(run)});
        }
    }
    // Each line is 55 bytes: five fill the file, the sixth moves it aside;
    // the next run goes on from the one line left.
    std::vector<std::string> older(1, LineOf("run 0"));
    // The second run starts at 55 bytes and its first four lines bring the file to 275. A fifth
    // would make 330, so the file moves aside with one old line and four new ones, and the last
    // two lines begin the next file.
    older.insert(older.end(), 4, LineOf("run 1"));
    EXPECT_EQ(LinesOf(real.string() + ".1"), older);
    const std::vector<std::string> newest(2, LineOf("run 1"));
    EXPECT_EQ(LinesOf(real), newest) << "the size of the file left by the last run counts";
}

TEST(DesktopAnalyticsTest, EventsDoNotWaitForTheDiskAndEveryLineArrivesInOrder) {
    const test::TemporaryFolder folder;
    test::SlowDisk disk(folder / "data", folder / "cache");
    const fs::path file = disk.PersistentDataPath() / DesktopAnalytics::kFileName;
    DesktopAnalytics analytics(disk, file);
    analytics.LogEvent({"APP_UI", "Footer", "first"});
    ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the first line
    for (const char* value : {"second", "third", "fourth"}) {
        analytics.LogEvent({"APP_UI", "Footer", value});
    }
    // SlowDisk has reported the first write but not let it through, so there can be no file yet
    // although all four calls have returned.
    EXPECT_FALSE(fs::exists(file)) << "the events returned before the disk took them";
    disk.Release();
    analytics.Flush();
    EXPECT_FALSE(disk.GaveUp()) << "an event waited for the disk";
    EXPECT_EQ(LinesOf(file), (std::vector<std::string>{LineOf("first"), LineOf("second"),
                                                       LineOf("third"), LineOf("fourth")}));
}

TEST(DesktopAnalyticsTest, TheEndOfTheClientWaitsForTheLastLine) {
    const test::TemporaryFolder folder;
    test::SlowDisk disk(folder / "data", folder / "cache");
    const fs::path file = disk.PersistentDataPath() / DesktopAnalytics::kFileName;
    // Declared outside the block so that it can be joined after the client is gone.
    std::thread release;
    {
        DesktopAnalytics analytics(disk, file);
        analytics.LogEvent({"APP_UI", "Footer", "first"});
        ASSERT_TRUE(disk.WaitForAWrite());
        analytics.LogEvent({"APP_UI", "Footer", "last"});
        // Another thread has to let the disk go, because this one is about to block in the
        // client's destructor until both lines are written.
        release = std::thread([&disk] { disk.Release(); });
    }
    release.join();
    EXPECT_FALSE(disk.GaveUp());
    EXPECT_EQ(LinesOf(file), (std::vector<std::string>{LineOf("first"), LineOf("last")}));
}

}  // namespace
}  // namespace halden::platform
