// The start-up's pictures kept in the cache folder: a first start writes the
// glyph documents, the sizes of the assets' pictures and the sprites'
// rasters, the next start reads them and
// writes nothing, and a start after they were damaged writes them whole
// again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

namespace fs = std::filesystem;

class StartUpEndToEndTest : public test::EndToEndFixture {
  protected:
    void Start() {
        // The screenshot draws the screen, as a window's frame does.
        Run("wait 2\nscreenshot " + (folder / "shot.png").string() + "\n", ContentUrl());
        ASSERT_EQ(status, 0);
        ASSERT_TRUE(Has("screen", "\"EmergencyMenu\""));
    }

    // Every file of a cache subfolder and its bytes (the glyph folder also
    // holds the sizes of the assets' pictures).
    std::map<fs::path, std::string> Files(const char* subfolder) const {
        std::map<fs::path, std::string> files;
        for (const auto& entry :
             fs::recursive_directory_iterator(folder / "cache/halden" / subfolder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }
};

TEST_F(StartUpEndToEndTest, TheNextStartReadsThePicturesTheFirstKept) {
    Start();
    const auto rasters = Files("sprites");
    const auto glyphs = Files("glyphs");
    ASSERT_GE(rasters.size(), 5u);
    ASSERT_GE(glyphs.size(), 60u);

    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto* files : {&rasters, &glyphs}) {
        for (const auto& [path, bytes] : *files) {
            fs::last_write_time(path, anHourAgo);
        }
    }
    Start();
    EXPECT_EQ(Files("sprites"), rasters);
    EXPECT_EQ(Files("glyphs"), glyphs);
    for (const auto* files : {&rasters, &glyphs}) {
        for (const auto& [path, bytes] : *files) {
            EXPECT_EQ(fs::last_write_time(path), anHourAgo) << path << " written again";
        }
    }
}

TEST_F(StartUpEndToEndTest, AStartAfterThePicturesWereDamagedWritesThemWholeAgain) {
    Start();
    const auto rasters = Files("sprites");
    const auto glyphs = Files("glyphs");
    for (const auto* files : {&rasters, &glyphs}) {
        for (const auto& [path, bytes] : *files) {
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 10);
        }
    }
    Start();
    EXPECT_EQ(Files("sprites"), rasters);
    EXPECT_EQ(Files("glyphs"), glyphs);
}

}  // namespace
}  // namespace halden
