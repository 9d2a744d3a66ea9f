// The desktop messaging client: topics kept in a file, the token announced
// and renewed without being written anywhere, messages from the driver and
// from the inbox folder.
#include "platform/DesktopMessaging.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "platform/DesktopStorage.h"
#include "support/SlowDisk.h"
#include "support/TemporaryFolder.h"

namespace halden::platform {
namespace {

namespace fs = std::filesystem;

// Exercises the messaging client on a plain folder, and on a SlowDisk where the timing of disk
// work matters. Messages come in through Push or as files in the inbox folder; Poll hands them to
// observers, or keeps them until someone listens. Topic sets and the clearing of the inbox reach
// the disk off the caller's thread, so tests call Flush or destroy the client before they judge
// the result. The token is announced through Poll and must show up neither in the log nor in a
// file.
class DesktopMessagingTest : public ::testing::Test {
  protected:
    DesktopMessagingTest() {
        messaging_.MessageReceived().Add(
            [this](const PushMessage& message) { messages_.push_back(message); });
    }

    // The unnamed stream closes at the end of the statement, so the file is finished before the
    // next Poll. The client leaves a file alone while its writer has it open.
    void Drop(const std::string& name, const std::string& text) {
        std::ofstream(messaging_.InboxFolder() / name) << text;
    }

    // Declared in order of need: the storage lives in the folder and the client uses the storage,
    // so the client is destroyed first.
    test::TemporaryFolder folder_;
    DesktopStorage storage_{folder_ / "data", folder_ / "cache"};
    DesktopMessaging messaging_{storage_};
    std::vector<PushMessage> messages_;
};

TEST_F(DesktopMessagingTest, TopicsAreRecordedAndSurviveARestart) {
    std::vector<std::pair<TopicAction, std::string>> heard;
    messaging_.TopicRequests().Add(
        [&](TopicAction action, const std::string& topic) { heard.emplace_back(action, topic); });
    messaging_.Subscribe("appPersonalizada");
    messaging_.Subscribe("appFR");
    messaging_.Unsubscribe("appSouthShore");
    messaging_.Unsubscribe("appFR");
    // The file holds one topic per line, so this name would add a second line, "appEvil". It is
    // refused and not announced.
    messaging_.Subscribe("bad topic\nappEvil");

    // Four of the five calls are heard. Leaving appSouthShore counts although it was not
    // subscribed.
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[2], std::make_pair(TopicAction::Unsubscribe, std::string("appSouthShore")));
    messaging_.Flush();
    EXPECT_EQ(storage_.ReadFile(storage_.PersistentDataPath() / "topics", 100),
              "appPersonalizada\n");
    const DesktopMessaging restarted(storage_);
    EXPECT_EQ(restarted.SubscribedTopics(), std::set<std::string>{"appPersonalizada"});
}

TEST_F(DesktopMessagingTest, TokenIsAnnouncedToTheFirstObserverAndRenewed) {
    std::vector<std::string> lines;
    engine::LogSubscription log(
        [&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
    std::vector<std::string> tokens;
    // Nobody listens yet, so this poll must keep the token for the first observer.
    messaging_.Poll();
    messaging_.TokenReceived().Add([&](const std::string& token) { tokens.push_back(token); });
    messaging_.Poll();
    messaging_.Poll();
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].size(), 64u);

    const auto deletion = messaging_.DeleteToken();
    // The task ends in a Poll, so right after the call it is still pending.
    EXPECT_FALSE(deletion->IsCompleted());
    messaging_.Poll();
    EXPECT_EQ(deletion->GetStatus(), PlatformTask::Status::RanToCompletion);
    const auto renewal = messaging_.GetToken();
    messaging_.Poll();
    EXPECT_TRUE(renewal->Succeeded());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_NE(tokens[1], tokens[0]);

    messaging_.Subscribe("bad topic");  // something that logs
    // Makes sure that the search below has lines to look at and does not pass on an empty list.
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        for (const std::string& token : tokens) {
            EXPECT_EQ(line.find(token), std::string::npos) << line;
        }
    }
    // Looks for the renewed token in every regular file under the test's folder, reading at most 1
    // << 20, or 1048576, bytes of each.
    for (const auto& entry : fs::recursive_directory_iterator(folder_.Path())) {
        if (entry.is_regular_file()) {
            EXPECT_EQ(storage_.ReadFile(entry.path(), 1 << 20)->find(tokens[1]), std::string::npos)
                << entry.path();
        }
    }
}

TEST_F(DesktopMessagingTest, PushedMessageArrivesAtTheNextFrame) {
    EXPECT_TRUE(messaging_.Push(R"({"data":{"Meteorologia":"1"},"opened":true})"));
    // Push judges the text at once, so bad JSON is answered with false, while a good message waits
    // for the next Poll.
    EXPECT_FALSE(messaging_.Push("{not json"));
    EXPECT_TRUE(messages_.empty());
    messaging_.Poll();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].data[0].first, "Meteorologia");
    EXPECT_TRUE(messages_[0].openedFromTray);
}

TEST_F(DesktopMessagingTest, MessagesWaitForSomeoneToListen) {
    // A client of its own is needed here, because the fixture's already has an observer.
    DesktopMessaging messaging(storage_);
    messaging.Push(R"({"data":{"a":"1"}})");
    messaging.Push(R"({"data":{"b":"2"}})");
    messaging.Poll();
    std::vector<std::string> keys;
    messaging.MessageReceived().Add(
        [&](const PushMessage& message) { keys.push_back(message.data[0].first); });
    messaging.Poll();
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DesktopMessagingTest, InboxFilesAreConsumedInNameOrder) {
    // Written in the reverse of name order, so the order of creation cannot make the test pass.
    Drop("2.json", R"({"data":{"second":"x"}})");
    Drop("1.json", R"({"data":{"first":"x"}})");
    Drop("3.json", "garbage");
    Drop("note.txt", R"({"data":{"ignored":"x"}})");
    messaging_.Poll();
    // Two of the four files count: the garbage is set aside under a new name, and note.txt lacks
    // the right ending.
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[0].data[0].first, "first");
    EXPECT_EQ(messages_[1].data[0].first, "second");
    // Poll delivers the messages, but the removals and the renaming are finished only after a
    // flush.
    messaging_.Flush();
    EXPECT_FALSE(fs::exists(messaging_.InboxFolder() / "1.json"));
    EXPECT_TRUE(fs::exists(messaging_.InboxFolder() / "3.json.rejected"));
    messaging_.Poll();
    EXPECT_EQ(messages_.size(), 2u);
}

TEST_F(DesktopMessagingTest, AnInboxFileIsReadOnceItsWriterClosesIt) {
    messaging_.Poll();
    const std::string json = R"({"data":{"late":"x"}})";
    std::ofstream file(messaging_.InboxFolder() / "1.json");
    // The first nine characters, {"data":{, are flushed, so the file is there to be found but is
    // not yet valid JSON.
    file << json.substr(0, 9) << std::flush;
    messaging_.Poll();
    messaging_.Flush();
    EXPECT_TRUE(messages_.empty());
    EXPECT_FALSE(fs::exists(messaging_.InboxFolder() / "1.json.rejected"))
        << "a file still being written was read";
    file << json.substr(9);
    file.close();
    messaging_.Poll();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].data[0].first, "late");
}

TEST_F(DesktopMessagingTest, InboxFilesLeaveWithoutWaitingForTheDiskAndAreReadOnce) {
    test::SlowDisk disk(folder_ / "slow", folder_ / "cache");
    std::vector<std::string> keys;
    int warnings = 0;
    engine::LogSubscription log([&](engine::LogLevel, const std::string&) { ++warnings; });
    {
        DesktopMessaging messaging(disk);
        messaging.MessageReceived().Add(
            [&](const PushMessage& message) { keys.push_back(message.data[0].first); });
        std::ofstream(messaging.InboxFolder() / "1.json") << R"({"data":{"first":"x"}})";
        std::ofstream(messaging.InboxFolder() / "2.json") << "garbage";
        // Reads both files: the first is delivered, the second draws the warning, and the work of
        // clearing them away waits behind the held disk.
        messaging.Poll();
        ASSERT_TRUE(disk.WaitForAWrite());  // the disk holds the first removal
        // Both files still lie in the inbox, so the client has to remember by itself which ones it
        // has read.
        messaging.Poll();
        messaging.Poll();
        EXPECT_EQ(keys, std::vector<std::string>{"first"}) << "a file was read again";
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(fs::exists(messaging.InboxFolder() / "1.json"));
        disk.Release();
        // Once the removal is done the remembered name must be let go, or the new 1.json below
        // would be passed over.
        messaging.Flush();
        EXPECT_FALSE(disk.GaveUp()) << "a poll waited for the disk";
        EXPECT_EQ(disk.FileNames(messaging.InboxFolder()),
                  std::vector<std::string>{"2.json.rejected"});
        // A file of the same name dropped later is a new message.
        std::ofstream(messaging.InboxFolder() / "1.json") << R"({"data":{"again":"x"}})";
        messaging.Poll();
    }  // the end of the client waits for the last removal
    EXPECT_EQ(keys, (std::vector<std::string>{"first", "again"}));
    EXPECT_EQ(disk.FileNames(disk.PersistentDataPath() / DesktopMessaging::kInboxFolderName),
              std::vector<std::string>{"2.json.rejected"});
}

TEST_F(DesktopMessagingTest, TopicChangesDoNotWaitForTheDiskAndTheLatestSetWins) {
    test::SlowDisk disk(folder_ / "slow", folder_ / "cache");
    {
        DesktopMessaging messaging(disk);
        messaging.Subscribe("appNorthShore");
        ASSERT_TRUE(disk.WaitForAWrite());  // the first set is held by the disk
        // All three changes come while the first write is held, so the sets in between can be
        // skipped.
        messaging.Subscribe("appSouthShore");
        messaging.Unsubscribe("appNorthShore");
        messaging.Subscribe("appFR");
        EXPECT_EQ(messaging.SubscribedTopics(), (std::set<std::string>{"appFR", "appSouthShore"}));
        disk.Release();
    }  // the end of the client waits for its last write
    EXPECT_FALSE(disk.GaveUp()) << "a topic change waited for the disk";
    // Four changes lead to two writes: the set the disk was holding and the final one. Each write
    // carries the whole set in name order, so the last one alone is enough to restore it.
    EXPECT_EQ(disk.Arrived(),
              (std::vector<std::string>{"appNorthShore\n", "appFR\nappSouthShore\n"}));
    // A new client on the same storage reads back the final set, not the one written first.
    EXPECT_EQ(DesktopMessaging(disk).SubscribedTopics(),
              (std::set<std::string>{"appFR", "appSouthShore"}));
}

}  // namespace
}  // namespace halden::platform
