// The dev server's flapping mode over loopback: each outcome as a client
// sees it, in the order the seed gives, and the paths that never flap.
#include "app/FlapMode.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <set>

#include "app/DevServer.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

using Outcome = FlapMode::Outcome;

constexpr std::uint64_t kSeed = 2026;
const FlapMode::Timing kQuick{0, 0};

class FlapModeTest : public ::testing::Test {
  protected:
    FlapModeTest() {
        std::ofstream(content) << document;
        server.SetFlap(kSeed, kQuick);
        EXPECT_TRUE(server.Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_follow_location(true);
        client->set_read_timeout(10);
    }

    test::TemporaryFolder folder;
    std::filesystem::path content = folder.Path() / "content.json";
    std::string document = R"({"Notifications": [)" + std::string(4000, ' ') + "]}";
    DevServer server{content, "abcdefghijk"};
    std::unique_ptr<httplib::Client> client;
};

TEST_F(FlapModeTest, EachRequestGetsTheOutcomeTheSeedGivesInOrder) {
    FlapMode reference(kSeed, {}, kQuick);
    std::set<Outcome> seen;
    for (int i = 0; i < 80; ++i) {
        const Outcome expected = reference.Next();
        seen.insert(expected);
        const auto answer = client->Get("/app/abcdefghijk/Get_AllData.php");
        const std::string name(FlapMode::NameOf(expected));
        switch (expected) {
            case Outcome::Success:
            case Outcome::Trickle:
                ASSERT_TRUE(answer) << i << " " << name;
                EXPECT_EQ(answer->status, 200) << i;
                EXPECT_EQ(answer->body, document) << i << " " << name;
                break;
            case Outcome::NotFound:
            case Outcome::ServerError:
            case Outcome::Stall:
                ASSERT_TRUE(answer) << i << " " << name;
                EXPECT_EQ(answer->status, expected == Outcome::NotFound      ? 404
                                          : expected == Outcome::ServerError ? 500
                                                                             : 503)
                    << i;
                break;
            case Outcome::CutBody:
                EXPECT_FALSE(answer) << i << ": a cut answer cannot be read whole";
                break;
            case Outcome::Refused:
                ASSERT_FALSE(answer) << i;
                EXPECT_EQ(answer.error(), httplib::Error::Connection) << i;
                break;
        }
    }
    EXPECT_EQ(seen.size(), 7u) << "the run met every outcome";
}

TEST_F(FlapModeTest, TilesAndMapServicesFlapButTheFormSinkAndTermsNever) {
    std::set<int> tileStatuses;
    for (int i = 0; i < 40; ++i) {
        const auto form = client->Post("/app/emergency/Send_Email.php", "userName=Ana",
                                       "application/x-www-form-urlencoded");
        ASSERT_TRUE(form);
        EXPECT_EQ(form->status, 200);
        const auto terms = client->Get("/disclaimer");
        ASSERT_TRUE(terms);
        EXPECT_EQ(terms->status, 200);
        const auto tile = client->Get("/tiles/terrain/10/0/0.png");
        tileStatuses.insert(tile ? tile->status : -1);
    }
    EXPECT_EQ(server.Forms().size(), 40u);
    EXPECT_GT(tileStatuses.size(), 2u) << "tiles answer in more than one way";
}

}  // namespace
}  // namespace halden
