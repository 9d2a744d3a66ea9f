// The dev server on loopback: the content document with its form address
// pointing back at the server, the form sink, the terms page.
#include "app/DevServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>

#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// Starts the dev server on a content file written for the test and talks to it over HTTP on
// loopback. The file has to exist before `Start`, which fails without it, so the tests that start
// a server call `Write` first. Posted forms are checked both in the server's own list and through
// an observer, and the rewriting of the form address is also tested directly on strings, without a
// server.
class DevServerTest : public ::testing::Test {
  protected:
    test::TemporaryFolder folder;
    // Built from `folder`, so it must stay declared after it.
    std::filesystem::path content = folder.Path() / "content.json";

    void Write(const std::string& text) { std::ofstream(content) << text; }
};

TEST_F(DevServerTest, ServesTheDocumentWithItsFormAddressRewritten) {
    Write(R"({"emailURL": "https://elsewhere.example/mail.php", "Notifications": []})");
    DevServer server(content, "abcdefghijk");
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    auto answer = client.Get("/app/abcdefghijk/Get_AllData.php");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    // Everything but the address comes back unchanged, down to the spaces after the colons.
    EXPECT_EQ(answer->body, R"({"emailURL": ")" + server.FormUrl() + R"(", "Notifications": []})");
    // As long as the right segment, 11 characters, so the text itself has to be compared and not
    // just its length.
    EXPECT_EQ(client.Get("/app/wrongsegmnt/Get_AllData.php")->status, 404);
}

TEST_F(DevServerTest, KeepsEveryFormInTheOrderItsFieldsWereSent) {
    Write("{}");
    DevServer server(content, "abcdefghijk");
    std::vector<DevServer::Form> observed;
    server.SetFormObserver([&](const DevServer::Form& form) { observed.push_back(form); });
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    // The body exercises the form encoding: "+" becomes a space, "%C3%A2" the two UTF-8 bytes of
    // "â" and "%2C" a comma. The field with no value must be kept as an empty string, not dropped.
    auto answer = client.Post(
        "/app/emergency/Send_Email.php",
        "userName=Ana+Sousa&emergencyType=Ambul%C3%A2ncia&coordinates=32.7%2C-16.9&empty=",
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    const DevServer::Form expected = {{"userName", "Ana Sousa"},
                                      {"emergencyType", "Ambulância"},
                                      {"coordinates", "32.7,-16.9"},
                                      {"empty", ""}};
    ASSERT_EQ(server.Forms().size(), 1u);
    EXPECT_EQ(server.Forms()[0], expected);
    // Once the server has stopped no further form can arrive, so `observed` is final when
    // compared.
    server.Stop();
    EXPECT_EQ(observed, std::vector<DevServer::Form>{expected});
}

// A stop right after the start used to come before the server's accept loop
// had begun now and then; the server ignored it and the stop waited for ever.
TEST_F(DevServerTest, AStopRightAfterTheStartEndsTheServer) {
    Write("{}");
    // The timing varies from round to round, so one pass would prove little. A failure here shows
    // as a test that hangs, not as a failed expectation.
    for (int round = 0; round < 200; ++round) {
        DevServer server(content, "abcdefghijk");
        ASSERT_TRUE(server.Start());
        server.Stop();
    }
}

TEST_F(DevServerTest, AnswersTheTermsPage) {
    Write("{}");
    DevServer server(content, "abcdefghijk");
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.Port());
    auto answer = client.Get("/disclaimer");
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->body.find("Terms and conditions"), std::string::npos);
}

TEST(DevServer, FailsToStartWithoutItsContentFile) {
    DevServer server("/nonexistent/content.json", "abcdefghijk");
    EXPECT_FALSE(server.Start());
}

TEST(DevServer, RewritesOnlyTheFormAddress) {
    struct Case {
        std::string document;
        std::string expected;
    };
    // The second case has escaped quotes inside the value: ending at the first quote would leave
    // `quote\""` behind. A document without the field, or with a value that never closes, comes
    // back as it was.
    const std::vector<Case> cases = {
        {R"({"a":"x","emailURL":"old"})", R"({"a":"x","emailURL":"NEW"})"},
        {R"({"emailURL" : "with \"quote\"", "b": 1})", R"({"emailURL" : "NEW", "b": 1})"},
        {R"({"emailURL":""})", R"({"emailURL":"NEW"})"},
        {R"({"noForm":"x"})", R"({"noForm":"x"})"},
        {R"({"emailURL":"never closed)", R"({"emailURL":"never closed)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevServer::RewriteEmailUrl(c.document, "NEW"), c.expected) << c.document;
    }
}

}  // namespace
}  // namespace halden
