// The dev server's fresh dates: one shift for every date form of the feeds,
// the newest notification five minutes old, other texts untouched; the
// server moving them at each request unless told to keep them.
#include "app/SampleDates.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "app/CommandLine.h"
#include "app/DevServer.h"
#include "app/ServeCommand.h"
#include "support/TemporaryFolder.h"

namespace halden {
namespace {

// The fixed present for these tests, so that every expected text can be written out by hand. Five
// minutes earlier is 01-03-2027 09:55, where the newest notification has to land.
const DateTime kNow = DateTime::Of(2027, 3, 1, 10, 0, 0);

// The newest dia_hora is 18-12-2026 09:05, and moving it to 01-03-2027 09:55 gives one shift for
// the whole document. The 50 minutes matter at the edges: 31 December 23:30 passes midnight and
// becomes 15 March 00:20, while a date without a time counts from midnight and so stays on its
// day, as 15-12-2026 becoming 26-02-2027 shows.
TEST(SampleDates, MovesEveryDateFormByTheShiftThatMakesTheNewestNotificationMinutesOld) {
    const std::string document = R"({"Notifications": [
        {"dia_hora": "17-12-2026 20:30"}, {"dia_hora": "18-12-2026 09:05"},
        {"dia_hora": "15-12-2026"}],
      "awareness": {"startTime": "2026-12-18T12:00:00", "endTime": "2026-12-31T23:30:00"},
      "Data": [{"value": "18/12/2026 - 13h15"}, {"value": "15/12/2026 14h30"},
               {"value": "21/12/2026"}]})";
    // 73 days and 50 minutes later.
    const std::string expected = R"({"Notifications": [
        {"dia_hora": "28-02-2027 21:20"}, {"dia_hora": "01-03-2027 09:55"},
        {"dia_hora": "26-02-2027"}],
      "awareness": {"startTime": "2027-03-01T12:50:00", "endTime": "2027-03-15T00:20:00"},
      "Data": [{"value": "01/03/2027 - 14h05"}, {"value": "26/02/2027 15h20"},
               {"value": "04/03/2027"}]})";
    // The whole document is compared, so spacing, key order and each value's own separators have
    // to survive the move too.
    EXPECT_EQ(SampleDates::MoveAround(document, kNow), expected);
}

// Only a value that is wholly a date in a known form moves. 31-02-2026 has the right shape but is
// no calendar day, 2026-12-18 lacks the time its form needs, and the date inside the longer
// sentence stays.
TEST(SampleDates, LeavesWhatIsNoDateOfTheFeedsAsItStands) {
    const std::string document = R"({"Notifications": [{"dia_hora": "18-12-2026 09:05"}],
      "postal": "9020-215", "phone": "291 700 112", "bad": "31-02-2026",
      "day": "2026-12-18", "text": "até às 18h00 de 18/12/2026", "dash": "-"})";
    // The one valid notification is needed here: without it nothing would move, and the kept texts
    // would prove nothing.
    const std::string moved = SampleDates::MoveAround(document, kNow);
    EXPECT_NE(moved.find(R"("dia_hora": "01-03-2027 09:55")"), std::string::npos) << moved;
    for (const char* kept : {R"("9020-215")", R"("291 700 112")", R"("31-02-2026")",
                             R"("2026-12-18")", R"("até às 18h00 de 18/12/2026")", R"("-")"}) {
        EXPECT_NE(moved.find(kept), std::string::npos) << kept;
    }
}

// The shift comes from notification times alone. With an empty list, or with a dia_hora such as
// 99-99-2026 that is no real date, there is nothing to measure from, so even a valid startTime
// stays.
TEST(SampleDates, ADocumentWithoutNotificationTimesIsServedAsItIs) {
    for (const std::string document :
         {std::string(R"({"Notifications": [], "startTime": "2026-12-18T12:00:00"})"),
          std::string(R"({"dia_hora": "99-99-2026 09:05", "t": "2026-12-18T12:00:00"})")}) {
        EXPECT_EQ(SampleDates::MoveAround(document, kNow), document);
    }
}

// The moments of one ISO form in a text, in order.
std::vector<long long> IsoTicks(const std::string& text) {
    std::vector<long long> ticks;
    // The quotes are part of the pattern, so only whole values match, not dates within a longer
    // text.
    const std::regex iso(R"re("(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})")re");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), iso);
         it != std::sregex_iterator(); ++it) {
        // Group 0 is the whole match, so the fields, year to second, are groups 1 to 6.
        const auto n = [&](int i) { return std::stoi((*it)[i].str()); };
        ticks.push_back(DateTime::Of(n(1), n(2), n(3), n(4), n(5), n(6)).Ticks());
    }
    return ticks;
}

TEST(SampleDates, TheShippedSampleKeepsEveryPeriodAndEndsFiveMinutesAgo) {
    std::ifstream in(ServeCommand::DefaultContent(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string sample = text.str();
    const std::string moved = SampleDates::MoveAround(sample, kNow);
    const std::vector<long long> before = IsoTicks(sample);
    const std::vector<long long> after = IsoTicks(moved);
    ASSERT_EQ(before.size(), after.size());
    // Guards against an empty pass: with no sample read, both lists would be empty and the loop
    // below would check nothing.
    ASSERT_GT(before.size(), 20U);
    for (size_t i = 1; i < before.size(); ++i) {
        // Equal differences mean that every period between two dates keeps its length.
        EXPECT_EQ(after[i] - before[i], after[0] - before[0]) << "date " << i;
    }
    EXPECT_NE(moved.find(R"("dia_hora": "01-03-2027 09:55")"), std::string::npos);
    // This searches the whole text, so it holds only while the sample has no other 2026 in it and
    // each moved date lands outside that year.
    EXPECT_EQ(moved.find("2026"), std::string::npos) << "no date left behind";
}

TEST(SampleDates, TheDevServerMovesTheDatesAtEachRequestOnlyWhenAsked) {
    test::TemporaryFolder folder;
    const auto content = folder / "content.json";
    std::ofstream(content)
        << R"({"emailURL": "x", "Notifications": [{"dia_hora": "18-12-2026 09:05"}]})";
    // The server's clock reads this variable by reference, so assigning to it later changes the
    // time of the next request. It is declared before the server so that it outlives it.
    DateTime now = kNow;
    DevServer moving(content, "abcdefghijk");
    moving.MoveDatesAround([&now] { return now; });
    DevServer fixed(content, "abcdefghijk");
    ASSERT_TRUE(moving.Start());
    ASSERT_TRUE(fixed.Start());
    const auto body = [](const DevServer& server) {
        httplib::Client client("127.0.0.1", server.Port());
        auto answer = client.Get("/app/abcdefghijk/Get_AllData.php");
        // A failed request gives a text without any date, so the checks below fail instead of
        // reading a missing answer.
        return answer ? answer->body : std::string("no answer");
    };
    EXPECT_NE(body(moving).find("01-03-2027 09:55"), std::string::npos);
    now = DateTime::Of(2027, 3, 2, 8, 30);
    EXPECT_NE(body(moving).find("02-03-2027 08:25"), std::string::npos) << "moved again";
    EXPECT_NE(body(fixed).find("18-12-2026 09:05"), std::string::npos);
}

TEST(SampleDates, OnlyTheServeCommandTakesFixedDates) {
    EXPECT_TRUE(CommandLine::Parse({"serve", "--fixed-dates"}).fixedDates);
    EXPECT_FALSE(CommandLine::Parse({"serve"}).fixedDates);
    EXPECT_THROW(CommandLine::Parse({"run", "--fixed-dates"}), CommandLineError);
}

}  // namespace
}  // namespace halden
