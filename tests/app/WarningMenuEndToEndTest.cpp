// The weather warnings screen end to end: `halden run --headless --script`
// against `halden serve --fixed-dates` serving the shipped sample as it
// stands, read back through the event stream and the UI dumps.
#include <gtest/gtest.h>
#include <simdjson.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Vector2.h"
#include "support/TemporaryFolder.h"

// Starts a content server, runs the player against it with a script of taps, and checks what the
// player printed. ServeProcess learns the server's address from its first line of output; the
// fixture's Run then sorts the player's output into UI dumps, parsed by ParseDump, and other event
// lines. Nodes are found by the end of their path. The map test runs the player twice, because its
// taps are computed from the map's rectangle in an earlier dump.
extern char** environ;

namespace halden {
namespace {

struct DumpedNode {
    std::string path;
    std::string text;
    double alpha = 0;
    double rect[4] = {0, 0, 0, 0};  // x, y, width, height in reference units

    bool EndsWith(const std::string& tail) const {
        // The length is compared first: for a shorter path the subtraction would wrap round and
        // compare would throw.
        return path.size() >= tail.size() &&
               path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    }
};

struct Dumped {
    std::string top;
    std::vector<DumpedNode> nodes;

    // The added slash makes whole path parts match: "Map" does not find a node called "BigMap",
    // while several parts such as "MapFrame/Map" work. The pointers lead into nodes, so they hold
    // only while this object lives and its list is unchanged.
    std::vector<const DumpedNode*> Named(const std::string& name) const {
        std::vector<const DumpedNode*> found;
        for (const DumpedNode& node : nodes) {
            if (node.EndsWith("/" + name)) {
                found.push_back(&node);
            }
        }
        return found;
    }
};

Dumped ParseDump(const std::string& line) {
    simdjson::dom::parser parser;
    const simdjson::dom::element doc = parser.parse(line);
    Dumped dumped;
    // The loop does not stop at a match, so top ends as the last active entry of the stack, or
    // stays empty if none is active.
    for (simdjson::dom::element entry : doc["stack"].get_array()) {
        if (bool(entry["active"])) {
            dumped.top = std::string(std::string_view(entry["class"]));
        }
    }
    for (simdjson::dom::element node : doc["nodes"].get_array()) {
        DumpedNode& added = dumped.nodes.emplace_back();
        // Copied into a string, since the view points into the parser's memory, which goes when
        // this function returns.
        added.path = std::string(std::string_view(node["path"]));
        std::string_view text;
        // Text is optional, so its absence is tested and leaves an empty string. The other fields
        // are converted directly, and a missing one throws.
        if (node["text"].get(text) == simdjson::SUCCESS) {
            added.text = std::string(text);
        }
        added.alpha = double(node["alpha"]);
        size_t i = 0;
        for (simdjson::dom::element value : node["rect"].get_array()) {
            added.rect[i++] = double(value);
        }
    }
    return dumped;
}

// Points of the map artwork (its units, from the top left).
constexpr engine::Vector2 kInOuterIsle{880, 150};
constexpr engine::Vector2 kInNorthShore{450, 260};
constexpr engine::Vector2 kInUplands{460, 360};
constexpr engine::Vector2 kInSouthShore{450, 450};
constexpr engine::Vector2 kSea{450, 505};  // south of the coast, still on the map

// `halden serve --port 0 --fixed-dates` as a process of its own, stopped
// with the signal a user's Ctrl-C sends.
class ServeProcess {
  public:
    // Every step that fails leaves url_ empty, which is the one sign of failure SetUp looks at.
    ServeProcess() {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Port 0 lets the system choose a free port, so the address is known only from what the
        // server prints.
        const char* argv[] = {HALDEN_BINARY, "serve", "--port", "0", "--fixed-dates", nullptr};
        if (posix_spawn(&pid_, HALDEN_BINARY, &actions, nullptr, const_cast<char**>(argv),
                        environ) != 0) {
            // The destructor signals only a positive pid; kill with -1 would reach every process
            // the user may signal.
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // While this process held the write end too, a server that died without printing would
        // never bring the end of the stream, and fgets below would wait for ever.
        close(out[1]);
        // Its first line names the content address.
        lines_ = fdopen(out[0], "r");
        char line[512] = {};
        if (lines_ && std::fgets(line, sizeof line, lines_)) {
            const std::string text(line);
            const std::string prefix = "halden serve: content at ";
            if (text.starts_with(prefix)) {
                // Keeps what lies between the prefix and the line break.
                url_ = text.substr(prefix.size(), text.find('\n') - prefix.size());
            }
        }
    }
    ~ServeProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Collects the ended process, so none is left as a zombie, and holds the destructor
            // here until the server is really gone.
            waitpid(pid_, nullptr, 0);
        }
        // Open until the server has stopped, so a form it prints never meets
        // a closed pipe.
        if (lines_) {
            std::fclose(lines_);
        }
    }
    // A copy would stop the same process and close the same stream a second time.
    ServeProcess(const ServeProcess&) = delete;
    ServeProcess& operator=(const ServeProcess&) = delete;

    const std::string& ContentUrl() const { return url_; }

  private:
    pid_t pid_ = -1;
    FILE* lines_ = nullptr;
    std::string url_;
};

class WarningMenuEndToEndTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    // The test framework builds a new fixture object for each test, so each test has its own
    // server and data folder.
    ServeProcess server;
    std::vector<std::string> events;
    std::vector<Dumped> dumps;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no player is started
        // without an address.
        ASSERT_FALSE(server.ContentUrl().empty()) << "halden serve did not start";
    }

    // Opens the warnings tab from the first screen, then runs `steps`.
    void Run(const std::string& steps) {
        const auto script = folder / "warnings.script";
        std::ofstream(script) << "wait 3\ntap name:WeatherTab\nwait 2\n" << steps;
        const auto out = folder / "out.jsonl";
        // LC_ALL takes precedence over LANG; set to nothing it counts as unset, so a value from
        // the caller's environment cannot change the language. The two output streams go to
        // separate files, which keeps log lines out of the events.
        const std::string command =
            "LANG=en_US.UTF-8 LC_ALL= " + std::string(HALDEN_BINARY) + " run --headless --script " +
            script.string() + " --content-url " + server.ContentUrl() + " --data-dir " +
            (folder / "data").string() + " >" + out.string() + " 2>" + (folder / "err").string();
        // A failed assertion leaves only this function, not the test that called it, so the tests
        // check the number of dumps before they index them.
        ASSERT_EQ(std::system(command.c_str()), 0) << Errors();
        std::ifstream in(out);
        // A test may call Run twice; without clearing, the second result would follow the first.
        events.clear();
        dumps.clear();
        for (std::string line; std::getline(in, line);) {
            // A dump is told from an event by its leading time and its stack; every other line is
            // kept as an event.
            if (line.starts_with("{\"t\":") && line.find("\"stack\":") != std::string::npos) {
                dumps.push_back(ParseDump(line));
            } else {
                events.push_back(line);
            }
        }
    }
    std::string Errors() const {
        std::ifstream in(folder / "err");
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const std::string& line : events) {
            // Found by plain text search, so the two keys must stand next to each other in this
            // order. The label runs up to the next quote: a value of "B_OI" gives B_OI.
            const std::string key = R"("parameter":"Warnings","value":")";
            if (const size_t at = line.find(key); at != std::string::npos) {
                const size_t start = at + key.size();
                labels.push_back(line.substr(start, line.find('"', start) - start));
            }
        }
        return labels;
    }
    // A one-finger tap on a point of the map artwork, in the map of `dump`.
    static std::string TapOnMap(const Dumped& dump, engine::Vector2 art) {
        const std::vector<const DumpedNode*> maps = dump.Named("MapFrame/Map");
        if (maps.empty()) {
            // The test has failed at this point; the empty string only leaves the tap out of the
            // script.
            ADD_FAILURE() << "no map in the dump";
            return "";
        }
        const double* r = maps[0]->rect;
        // The artwork is 1000 by 600 units, stretched over the map's rectangle. With a left edge
        // of 40 and a width of 500, an art x of 880 becomes 40 + 0.88 * 500 = 480.
        const double x = r[0] + art.x / 1000 * r[2];
        const double y = r[1] + art.y / 600 * r[3];
        std::ostringstream line;
        // A drag that ends where it began is the tap; the wait lets the screen react before the
        // next step.
        line << "drag " << x << ' ' << y << ' ' << x << ' ' << y << " 0.05\nwait 0.5\n";
        return line.str();
    }
    // The sub-region line of every card on screen.
    static std::vector<std::string> CardRegions(const Dumped& dump) {
        std::vector<std::string> regions;
        for (const DumpedNode* date : dump.Named("WarningCard/Texts/WarningDate")) {
            // Only the first line of the text is the region; without a line break the whole text
            // is taken.
            regions.push_back(date->text.substr(0, date->text.find('\n')));
        }
        return regions;
    }
};

TEST_F(WarningMenuEndToEndTest, TheTabOpensTheScreenWithTheSamplesCardsAndMap) {
    Run("dump\n");
    ASSERT_EQ(dumps.size(), 1U);
    const Dumped& screen = dumps[0];
    EXPECT_EQ(screen.top, "WarningMenu");
    ASSERT_EQ(screen.Named("WarningTitle").size(), 1U);
    EXPECT_EQ(screen.Named("WarningTitle")[0]->text, "Toda a região");
    // The sample's first warnings by start: Uplands' orange snow from midnight.
    const std::vector<std::string> regions = CardRegions(screen);
    ASSERT_GE(regions.size(), 3U);
    EXPECT_EQ(regions[0], "Terras Altas");
    EXPECT_NE(screen.Named("WarningCard/Texts/WarningDate")[0]->text.find("00:00 18/12"),
              std::string::npos);
    for (const char* area : {"OuterIsleArea", "NorthShoreArea", "UplandsArea", "SouthShoreArea"}) {
        EXPECT_EQ(screen.Named(area).size(), 1U) << area;
    }
    EXPECT_TRUE(screen.Named("NoWarning").empty());
}

TEST_F(WarningMenuEndToEndTest, ATapInsideEachAreaNarrowsTheListAndATapOnTheSeaChangesNothing) {
    Run("dump\n");
    ASSERT_EQ(dumps.size(), 1U);
    // A copy, because the second Run empties dumps while the taps are still computed from this
    // screen.
    const Dumped first = dumps[0];
    struct Area {
        engine::Vector2 art;
        const char* name;  // in the app's first language
        const char* label;
    };
    const Area areas[] = {{kInOuterIsle, "Ilha Exterior", "B_OI"},
                          {kInNorthShore, "Costa Norte", "B_NS"},
                          {kInUplands, "Terras Altas", "B_UP"},
                          {kInSouthShore, "Costa Sul", "B_SS"}};
    std::string steps;
    for (const Area& area : areas) {
        // The first tap selects the area, the dump records it, and the second tap on the same
        // point clears the selection, so each area starts from the whole region.
        steps += TapOnMap(first, area.art) + "dump\n" + TapOnMap(first, area.art);
    }
    // Uplands stays selected here, so the last dump can show whether the tap on the sea changed
    // anything.
    steps += TapOnMap(first, kInUplands) + TapOnMap(first, kSea) + "dump\n";
    Run(steps);
    ASSERT_EQ(dumps.size(), 5U);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(areas[i].name);
        const Dumped& narrowed = dumps[i];
        EXPECT_EQ(narrowed.Named("WarningTitle")[0]->text, areas[i].name);
        for (const std::string& region : CardRegions(narrowed)) {
            EXPECT_EQ(region, areas[i].name);
        }
        // The sample's SouthShore has nothing to warn of.
        const bool none = std::string(areas[i].name) == "Costa Sul";
        // The loop above passes on an empty list too, so this line is what proves that the other
        // three areas do show cards.
        EXPECT_EQ(CardRegions(narrowed).empty(), none);
        EXPECT_EQ(narrowed.Named("NoWarning").size(), none ? 1U : 0U);
    }
    EXPECT_EQ(dumps[4].Named("WarningTitle")[0]->text, "Terras Altas") << "the sea selects nothing";
    // Each area gives its own label and then B_All when it is cleared. The list ends with the last
    // B_UP, so the tap on the sea sent no label.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_OI", "B_All", "B_NS", "B_All", "B_UP", "B_All",
                                                  "B_SS", "B_All", "B_UP"}));
}

TEST_F(WarningMenuEndToEndTest, ACardOpensTheAdviceAndBackClosesIt) {
    Run("tap name:WarningCard\nwait 1\ndump\nback\nwait 1\ndump\n");
    ASSERT_EQ(dumps.size(), 2U);
    const std::vector<const DumpedNode*> open = dumps[0].Named("PopUpSuggestion/Panel/AdviceText");
    ASSERT_EQ(open.size(), 1U);
    // Exactly 1, so the pop-up must have finished fading in within the wait.
    EXPECT_EQ(open[0]->alpha, 1);
    EXPECT_NE(open[0]->text.find("Neve e gelo"), std::string::npos) << open[0]->text;
    EXPECT_EQ(Labels(), (std::vector<std::string>{"B_snowice"}));
    EXPECT_EQ(dumps[1].top, "WarningMenu");
    // The closed pop-up is still listed among the active nodes, so closing shows in its alpha of 0
    // and not in its absence.
    const std::vector<const DumpedNode*> closed = dumps[1].Named("PopUpSuggestion");
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0]->alpha, 0);
}

TEST_F(WarningMenuEndToEndTest, TheShareButtonHandsAPictureToTheShareSheet) {
    Run("tap name:ShareButton\nwait 1\n");
    std::string share;
    for (const std::string& line : events) {
        if (line.find("\"kind\":\"share\"") != std::string::npos) {
            // The loop runs on, so the last share event is the one checked.
            share = line;
        }
    }
    ASSERT_FALSE(share.empty()) << Errors();
    EXPECT_NE(share.find("shared_img.png"), std::string::npos) << share;
    EXPECT_NE(share.find("\"result\":\"shared\""), std::string::npos) << share;
}

}  // namespace
}  // namespace halden
