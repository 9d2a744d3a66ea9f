// The app's own picture files: written off the caller's thread, known while
// they wait, and all on disk before their storage goes.
#include "platform/PictureFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/Services.h"
#include "support/RecordingLog.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

class PictureFilesTest : public ::testing::Test {
  protected:
    fs::path File(const std::string& name) const {
        return disk_.TemporaryCachePath() / "art" / name;
    }
    std::optional<std::string> Read(const std::string& name) const {
        return disk_.ReadFile(File(name), 100);
    }

    test::TemporaryFolder folder_;
    test::SlowDisk disk_{folder_ / "data", folder_ / "cache"};
    std::unique_ptr<ServicesScope> services_ =
        std::make_unique<ServicesScope>(ServiceSet{.storage = &disk_});
};

TEST_F(PictureFilesTest, AWriteDoesNotWaitForTheDiskAndIsKnownWhileItWaits) {
    PictureFiles::Write(File("a.svg"), "<svg>a</svg>", "a failed");
    ASSERT_TRUE(disk_.WaitForAWrite());  // the disk holds the first picture
    EXPECT_FALSE(PictureFiles::Waiting()) << "the drawing reads no kept picture";
    PictureFiles::Write(File("b.svg"), "<svg>b</svg>", "b failed", PictureFiles::Kind::Cache);
    EXPECT_TRUE(PictureFiles::Waiting()) << "the drawing waits for a cache picture";
    EXPECT_TRUE(PictureFiles::Writing(File("a.svg")));
    EXPECT_TRUE(PictureFiles::Writing(File("b.svg")));
    EXPECT_FALSE(PictureFiles::Writing(File("c.svg")));
    EXPECT_FALSE(fs::exists(File("b.svg"))) << "the write returned after the disk took it";
    disk_.Release();
    PictureFiles::Flush();
    EXPECT_FALSE(PictureFiles::Waiting());
    EXPECT_FALSE(PictureFiles::Writing(File("a.svg")));
    EXPECT_EQ(Read("a.svg"), "<svg>a</svg>");
    EXPECT_EQ(Read("b.svg"), "<svg>b</svg>");
    EXPECT_FALSE(disk_.GaveUp()) << "a write waited for the disk";
}

// A file written behind holds up no frame; a cache picture holds up the
// drawing until its write is done, even one a newer write replaced while it
// waited; a cache file that holds its bytes already is left as it is.
TEST_F(PictureFilesTest, OnlyCachePicturesTheDrawingReadsHoldItUp) {
    PictureFiles::Write(File("glyph.svg"), "<svg>g</svg>", "g failed", PictureFiles::Kind::Behind);
    ASSERT_TRUE(disk_.WaitForAWrite());
    EXPECT_FALSE(PictureFiles::Waiting());
    EXPECT_TRUE(PictureFiles::Writing(File("glyph.svg")));
    PictureFiles::Write(File("b.svg"), "old", "b failed", PictureFiles::Kind::Cache);
    PictureFiles::Write(File("b.svg"), "new", "b failed", PictureFiles::Kind::Cache);
    EXPECT_TRUE(PictureFiles::Waiting());
    disk_.Release();
    PictureFiles::Flush();
    EXPECT_FALSE(PictureFiles::Waiting());
    PictureFiles::Finish();  // a file written behind is waited for at the end
    EXPECT_EQ(Read("glyph.svg"), "<svg>g</svg>");
    EXPECT_EQ(Read("b.svg"), "new");

    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(File("glyph.svg"), anHourAgo);
    PictureFiles::Write(File("glyph.svg"), "<svg>g</svg>", "g failed", PictureFiles::Kind::Behind);
    PictureFiles::Finish();
    EXPECT_EQ(fs::last_write_time(File("glyph.svg")), anHourAgo) << "written again unchanged";
    PictureFiles::Write(File("glyph.svg"), "<svg>h</svg>", "g failed", PictureFiles::Kind::Behind);
    PictureFiles::Finish();
    EXPECT_EQ(Read("glyph.svg"), "<svg>h</svg>");
}

TEST_F(PictureFilesTest, TheEndOfTheStoragesScopeWaitsForTheLastPicture) {
    PictureFiles::Write(File("a.svg"), "first", "a failed");
    ASSERT_TRUE(disk_.WaitForAWrite());
    PictureFiles::Write(File("a.svg"), "second", "a failed");
    std::thread release([this] { disk_.Release(); });
    services_.reset();
    release.join();
    EXPECT_FALSE(PictureFiles::Waiting());
    EXPECT_EQ(Read("a.svg"), "second");
    EXPECT_FALSE(disk_.GaveUp());
}

TEST_F(PictureFilesTest, AFailedWriteIsAWarning) {
    disk_.Release();
    std::ofstream(disk_.TemporaryCachePath() / "plain-file") << "x";
    test::RecordingLog log;
    PictureFiles::Write(disk_.TemporaryCachePath() / "plain-file" / "a.svg", "<svg/>",
                        "The picture a.svg could not be written");
    PictureFiles::Flush();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"The picture a.svg could not be written"});
}

}  // namespace
}  // namespace halden::platform
