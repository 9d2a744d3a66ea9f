// A headless run stopped by hand: SIGINT (Ctrl-C), SIGTERM or SIGHUP, inside
// a monkey line or a wait, ends the run by its ordinary way out, at once: the
// exit status a shell gives a process the signal ended, the closing
// statistics as the stream's last line, the stored state whole. A SIGINT the
// parent shell ignores (a job started in the background) stops it too, and
// so does one whose event stream's reader went with the same Ctrl-C.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <string>

#include "support/EndToEndFixture.h"
#include "support/PlayerProcess.h"

namespace halden {
namespace {

class StopSignalsEndToEndTest : public test::EndToEndFixture {
  protected:
    std::string Command(const std::string& script, bool interruptIgnored) {
        const auto scriptFile = folder / "script.txt";
        std::ofstream(scriptFile) << script;
        return std::string(interruptIgnored ? "trap '' INT; " : "") + "exec " + HALDEN_BINARY +
               " run --headless --stats --size 540x960 --script " + scriptFile.string() +
               " --content-url " + ContentUrl() + " --data-dir " + (folder / "data").string() +
               " 2>" + (folder / "err").string();
    }
};

TEST_F(StopSignalsEndToEndTest, AStopSignalEndsTheRunByItsOrdinaryWayOut) {
    struct Case {
        const char* name;
        const char* script;
        const char* reached;  // a piece of the line printed once the long line runs
        int signal;
        bool interruptIgnored;
        bool readerGone = false;
    };
    const Case cases[] = {
        {"Ctrl-C in a monkey line", "wait 3\nmonkey 100000 7\n", "\"kind\":\"monkey\"", SIGINT,
         false},
        {"SIGINT in a monkey line of a background job", "wait 3\nmonkey 100000 7\n",
         "\"kind\":\"monkey\"", SIGINT, true},
        {"Ctrl-C in a wait", "wait 3\ndump\nwait 80000\n", "\"stack\":", SIGINT, false},
        {"SIGTERM in a monkey line", "wait 3\nmonkey 100000 7\n", "\"kind\":\"monkey\"", SIGTERM,
         false},
        {"SIGHUP (a closed terminal) in a monkey line", "wait 3\nmonkey 100000 7\n",
         "\"kind\":\"monkey\"", SIGHUP, false},
        {"Ctrl-C that also stopped the stream's reader", "wait 3\nmonkey 100000 7\n",
         "\"kind\":\"monkey\"", SIGINT, false, true},
        {"a closed terminal that also stopped the stream's reader", "wait 3\nmonkey 100000 7\n",
         "\"kind\":\"monkey\"", SIGHUP, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data");
        test::PlayerProcess player(Command(c.script, c.interruptIgnored));
        ASSERT_TRUE(player.Started());
        ASSERT_TRUE(player.ReadUpTo(c.reached)) << Errors();
        if (c.readerGone) {
            player.CloseOutput();
        }
        player.Send(c.signal);
        const int status = player.Finish();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        if (!c.readerGone) {
            EXPECT_NE(player.LastLine().find("\"kind\":\"stats\""), std::string::npos)
                << "the closing statistics end the stream: " << player.LastLine();
        }
        EXPECT_NE(Errors().find(std::string("halden: stopped by SIG") + sigabbrev_np(c.signal)),
                  std::string::npos)
            << Errors();
        EXPECT_NE(StoredState().find("\"language\""), std::string::npos)
            << "the data file is whole";
    }
}

}  // namespace
}  // namespace halden
