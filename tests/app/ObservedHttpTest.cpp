// Web requests seen by the event stream, against a real server on loopback.
#include "app/ObservedHttp.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/CurlHttp.h"
#include "support/LoopbackServer.h"

namespace halden {
namespace {

// Each test sends requests through an ObservedHttp set over a real curl client, drives it until
// the answer is there, and compares the text that the event stream wrote. Only /doc and /form have
// handlers, so another path is answered with 404. The stream's clock is fixed at 0, which is why
// the expected lines carry "t":0 and can be compared as plain text.
class ObservedHttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server.Server().Get("/doc", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("{}", "application/json");
        });
        server.Server().Post("/form", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("OK", "text/plain");
        });
        server.Start();
    }

    // Sends one request and pumps the client by hand, for at most 1000 rounds, so a stuck transfer
    // cannot hang the test.
    platform::HttpResponse Finish(platform::HttpRequest request) {
        const auto id = http.Send(std::move(request));
        for (int i = 0; i < 1000 && !http.IsDone(id); ++i) {
            http.WaitForActivity(0.05);
            http.Poll();
        }
        return http.Take(id);
    }

    test::LoopbackServer server;
    std::ostringstream out;
    EventStream events{out, [] { return 0.0; }, {}};
    platform::CurlHttp curl;
    // Declared last because it is built from curl and events, which must exist first.
    ObservedHttp http{curl, events};
};

TEST_F(ObservedHttpTest, TellsEachFinishedTransferOnceWithItsStatus) {
    const std::string url = server.Url("/doc");
    EXPECT_EQ(Finish({"GET", url, "", ""}).status, 200);
    EXPECT_EQ(Finish({"GET", server.Url("/missing"), "", ""}).status, 404);
    // The whole stream is compared, so a second line for either transfer would fail too.
    EXPECT_EQ(out.str(), "{\"t\":0,\"kind\":\"http\",\"method\":\"GET\",\"url\":\"" + url +
                             "\",\"status\":200}\n"
                             "{\"t\":0,\"kind\":\"http\",\"method\":\"GET\",\"url\":\"" +
                             server.Url("/missing") + "\",\"status\":404}\n");
}

TEST_F(ObservedHttpTest, AFormPostCarriesItsDecodedFieldsInOrder) {
    Finish({"POST", server.Url("/form"), "application/x-www-form-urlencoded",
            "name=Ana+Sousa&phone=%2B351%20912&empty=&flag"});
    // A plus becomes a space and %2B a plus; an empty value and a field without an equals sign
    // both give "".
    EXPECT_NE(out.str().find("\"form\":[[\"name\",\"Ana Sousa\"],[\"phone\",\"+351 912\"],"
                             "[\"empty\",\"\"],[\"flag\",\"\"]]"),
              std::string::npos)
        << out.str();
}

}  // namespace
}  // namespace halden
