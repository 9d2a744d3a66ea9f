// The booklets screen in the real app against the dev server, driven by the
// headless player: open a booklet, open one of its pages in the viewer,
// pinch it larger, close the viewer and back out to the row of booklets.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "platform/Settings.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Drives the real player as a separate process and judges it by what it leaves behind. Each test
// starts a dev server, writes a script and runs the binary on it. The script's dump commands save
// the scene as JSON files, which Nodes reads back by name, while the player's output gathers in
// events for Count to search. Run must therefore finish before either is consulted.
struct Shown {
    float alpha = 0;
    float width = 0;
};

class BookMenuEndToEndTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    DevServer server{ServeCommand::DefaultContent(),
                     platform::Settings::Get("HALDEN_ACCESS_SEGMENT")};
    // Run appends to this and never clears it, so counts cover every run of the test.
    std::string events;

    void SetUp() override { ASSERT_TRUE(server.Start()); }

    int Run(const std::string& script) {
        // The unnamed stream closes at the end of this statement, so the script is fully written
        // before the player starts.
        std::ofstream(folder / "script.txt") << script;
        const std::string command = std::string(HALDEN_BINARY) + " run --headless --script " +
                                    (folder / "script.txt").string() + " --content-url " +
                                    server.ContentUrl() + " --data-dir " +
                                    (folder / "data").string() + " 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[65536];
        // Reading to the end before pclose keeps the player from blocking on a full pipe.
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            events.append(buffer, n);
        }
        return WEXITSTATUS(pclose(pipe));
    }

    std::string Dump(const std::string& name) const {
        return "dump " + (folder / (name + ".json")).string() + "\n";
    }

    // The active nodes of a dump by their own name (the first of each).
    std::map<std::string, Shown> Nodes(const std::string& name) const {
        simdjson::dom::parser parser;
        const simdjson::padded_string json =
            simdjson::padded_string::load((folder / (name + ".json")).string());
        std::map<std::string, Shown> nodes;
        for (simdjson::dom::element node : parser.parse(json)["nodes"].get_array()) {
            const std::string path{std::string_view(node["path"])};
            // With no slash in the path, rfind gives npos, and adding 1 wraps it to 0, so the
            // whole path is kept.
            const std::string own = path.substr(path.rfind('/') + 1);
            const simdjson::dom::array rect = node["rect"].get_array();
            // emplace leaves an existing entry alone, which is why the first node of a name wins.
            nodes.emplace(own, Shown{static_cast<float>(double(node["alpha"])),
                                     static_cast<float>(double(rect.at(2)))});
        }
        return nodes;
    }

    size_t Count(const std::string& piece) const {
        size_t count = 0;
        for (size_t at = events.find(piece); at != std::string::npos;
             at = events.find(piece, at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(BookMenuEndToEndTest, OpenABookletZoomAPageAndBackOutToTheRow) {
    // One run covers the whole visit, with a dump after each step, so the checks below compare
    // moments of the same session.
    ASSERT_EQ(Run("wait 3\ntap name:BookTab\nwait 2\n" + Dump("row") +
                  "tap name:BookCover_Drought\nwait 1\n" + Dump("open") +
                  "tap name:BookPage_Drought_1\nwait 1\n" + Dump("viewer") +
                  "pinch 540 960 200 400 0.5\nwait 0.5\n" + Dump("zoomed") +
                  "tap name:CloseButton\nwait 1\nback\nwait 1\n" + Dump("back")),
              0);

    const auto row = Nodes("row");
    EXPECT_TRUE(row.contains("BookCover_PasseioCampo"));
    EXPECT_FALSE(row.contains("BackButton"));
    // The viewer is in the dump even while closed, so its alpha tells whether it shows, not its
    // presence.
    EXPECT_FLOAT_EQ(row.at("ImageViewer").alpha, 0);

    const auto open = Nodes("open");
    EXPECT_TRUE(open.contains("BookPage_Drought_4"));
    EXPECT_FALSE(open.contains("Covers"));
    EXPECT_TRUE(open.contains("BackButton"));

    // The factor 7 / 3 is the opening zoom ZoomPitch::Init reaches with its default limits, (2 +
    // 5) / 3, which makes the width about 1003.3.
    const float opening = 430.0f * 7 / 3;
    const auto viewer = Nodes("viewer");
    EXPECT_FLOAT_EQ(viewer.at("ImageViewer").alpha, 1);
    EXPECT_NEAR(viewer.at("Picture").width, opening, 0.5);
    // The pinch goes from 200 to 400, taking the zoom from 7/3 to 14/3, about 4.67. That is below
    // the default limit of 5, so the width doubles exactly, without being cut off.
    EXPECT_NEAR(Nodes("zoomed").at("Picture").width, 2 * opening, 0.5)
        << "fingers spread to twice their distance double the zoom";

    const auto back = Nodes("back");
    EXPECT_FLOAT_EQ(back.at("ImageViewer").alpha, 0);
    EXPECT_TRUE(back.contains("BookCover_Drought"));
    EXPECT_FALSE(back.contains("Pages_Drought"));
    EXPECT_FALSE(back.contains("BackButton"));

    EXPECT_EQ(Count("\"value\":\"B_Drought\""), 1u);
    EXPECT_EQ(Count("\"value\":\"F_OpenImage\""), 2u);
    // The script leaves the viewer with its close button and the booklet with the device key, and
    // only one back report may come of it.
    EXPECT_EQ(Count("\"value\":\"B_Back\""), 1u) << "the device key reports once";
}

}  // namespace
}  // namespace halden
