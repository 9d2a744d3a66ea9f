// The whole app, end to end: `halden run --headless --script` against the dev
// server on loopback, checked through its event stream and UI dumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

using EndToEndTest = test::EndToEndFixture;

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
