// The whole app, end to end: `halden run --headless --script` against the dev
// server on loopback, checked through its event stream and UI dumps.
#include <gtest/gtest.h>
#include <simdjson.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "platform/Settings.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// One JSON line of the event stream, or a dump.
struct Line {
    std::string kind;
    std::string text;  // the raw line
};

class EndToEndTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    DevServer server{ServeCommand::DefaultContent(),
                     platform::Settings::Get("HALDEN_ACCESS_SEGMENT")};
    std::vector<std::string> lines;
    int status = -1;

    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // Runs the app at a position in Quenby. Until the user picks another
    // language the app speaks its stored default, Portuguese.
    void Run(const std::string& script, const std::string& contentUrl) {
        const auto scriptFile = folder / "script.txt";
        std::ofstream(scriptFile) << script;
        const std::string command =
            "LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= " + std::string(HALDEN_BINARY) +
            " run --headless --script " + scriptFile.string() + " --content-url " + contentUrl +
            " --data-dir " + (folder / "data").string() + " --location 32.65,-16.91 2>" +
            (folder / "err").string();
        lines.clear();
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[65536];
        std::string pending;
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            pending.append(buffer, n);
        }
        status = WEXITSTATUS(pclose(pipe));
        for (size_t start = 0, end; (end = pending.find('\n', start)) != std::string::npos;
             start = end + 1) {
            lines.push_back(pending.substr(start, end - start));
        }
    }
    std::string ContentUrl() const { return server.ContentUrl(); }
    // An address where nothing answers.
    static std::string DeadUrl() { return "http://127.0.0.1:9/app/x/Get_AllData.php"; }

    std::vector<std::string> Events(const std::string& kind) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find("\"kind\":\"" + kind + "\"") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    bool Has(const std::string& kind, const std::string& piece) const {
        for (const std::string& line : Events(kind)) {
            if (line.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The dumps, in order.
    std::vector<std::string> Dumps() const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.find("\"stack\":") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // The top of the stack and every text on screen of a dump.
    struct Screen {
        std::string top;
        std::vector<std::string> texts;
        std::vector<std::string> names;
    };
    static Screen Read(const std::string& dump) {
        simdjson::dom::parser parser;
        simdjson::dom::element doc = parser.parse(dump);
        Screen screen;
        for (simdjson::dom::element entry : doc["stack"].get_array()) {
            if (bool(entry["active"])) {
                screen.top = std::string(std::string_view(entry["class"]));
            }
        }
        for (simdjson::dom::element node : doc["nodes"].get_array()) {
            const std::string path{std::string_view(node["path"])};
            screen.names.push_back(path.substr(path.rfind('/') + 1));
            std::string_view text;
            if (node["text"].get(text) == simdjson::SUCCESS) {
                screen.texts.emplace_back(text);
            }
        }
        return screen;
    }
    static bool Contains(const std::vector<std::string>& all, const std::string& piece) {
        for (const std::string& one : all) {
            if (one.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EndToEndTest, StartsUpToTheEmergencyScreenWithTheDownloadedContent) {
    Run("wait 0.2\ndump\nwait 3\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Read(dumps[0]).top, "SplashMenu");
    EXPECT_TRUE(Contains(Read(dumps[0]).texts, "Proteção Civil de Quenby"));

    EXPECT_TRUE(Has("http", "\"method\":\"GET\",\"url\":\"" + ContentUrl() + "\",\"status\":200"));
    EXPECT_TRUE(Has("screen", "\"event\":\"open\",\"class\":\"EmergencyMenu\""));
    const Screen emergency = Read(dumps[1]);
    EXPECT_EQ(emergency.top, "EmergencyMenu");
    EXPECT_TRUE(Contains(emergency.texts, "a sua ficha médica e a sua posição são enviadas"));
    for (const char* label : {"Incêndio", "Ambulância", "Caminhadas", "Emergência geral"}) {
        EXPECT_TRUE(Contains(emergency.texts, label)) << label;
    }
    EXPECT_TRUE(Contains(emergency.names, "CreateProfileButton")) << "no profile yet";
}

TEST_F(EndToEndTest, FirstStartWithoutServerOffersOnlyToRepeat) {
    Run("wait 2\ndump\ntap text:Repetir\nwait 2\ndump\n", DeadUrl());
    ASSERT_EQ(status, 0) << lines.size();
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const Screen offer = Read(dumps[0]);
    EXPECT_EQ(offer.top, "PopUp");
    EXPECT_TRUE(Contains(offer.texts, "Não foi possível ligar ao servidor"));
    EXPECT_FALSE(Contains(offer.texts, "Continuar"));
    EXPECT_EQ(Events("http").size(), 2u) << "REPEAT loads again";
    EXPECT_EQ(Read(dumps[1]).top, "PopUp") << "still no server: offered again";
}

TEST_F(EndToEndTest, LaterStartWithoutServerContinuesWithTheStoredContent) {
    Run("wait 3\n", ContentUrl());
    ASSERT_EQ(status, 0);
    Run("wait 2\ndump\ntap text:Continuar\nwait 2\ndump\n", DeadUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    const Screen offer = Read(dumps[0]);
    EXPECT_EQ(offer.top, "PopUp");
    EXPECT_TRUE(Contains(offer.texts, "Pode continuar com a informação guardada"));
    EXPECT_EQ(Read(dumps[1]).top, "EmergencyMenu");
}

TEST_F(EndToEndTest, EachEmergencyButtonReportsSendsTheFormAndCalls112) {
    std::string script = "wait 3\n";
    for (int i = 0; i < 4; ++i) {
        script += "tap name:EmergencyButton_" + std::to_string(i) + "\nwait 1\n";
    }
    Run(script, ContentUrl());
    ASSERT_EQ(status, 0);
    const char* labels[] = {"B_Incêndio", "B_Ambulância", "B_Caminhadas", "B_Geral"};
    const char* types[] = {"Incêndio", "Ambulância", "Caminhadas", "Geral"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Has("analytics",
                        "\"name\":\"APP_Menu\",\"parameter\":\"EmergencyNumber\","
                        "\"value\":\"" +
                            std::string(labels[i]) + "\""))
            << labels[i];
    }
    const std::vector<std::string> posts = Events("http");
    std::vector<std::string> forms;
    for (const std::string& line : posts) {
        if (line.find("\"method\":\"POST\"") != std::string::npos) {
            forms.push_back(line);
        }
    }
    ASSERT_EQ(forms.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(forms[i].find("[\"emergencyType\",\"" + std::string(types[i]) + "\"]"),
                  std::string::npos)
            << forms[i];
        EXPECT_NE(forms[i].find("[\"emergencyCoordinates\",\"32.65,-16.91\"]"), std::string::npos)
            << forms[i];
    }
    EXPECT_EQ(Events("open_url").size(), 4u);
    EXPECT_TRUE(Has("open_url", "\"url\":\"tel://112\""));
    ASSERT_EQ(server.Forms().size(), 4u) << "the forms reached the service";
    EXPECT_EQ(server.Forms()[0].size(), 12u);
    EXPECT_EQ(server.Forms()[0][0].first, "emergencyType");
}

TEST_F(EndToEndTest, BackOnTheEmergencyScreenChangesNothing) {
    Run("wait 3\ndump\nback\nwait 1\ndump\n", ContentUrl());
    ASSERT_EQ(status, 0);
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Read(dumps[1]).top, "EmergencyMenu");
    EXPECT_EQ(Read(dumps[0]).texts, Read(dumps[1]).texts);
}

}  // namespace
}  // namespace halden
