// The window run stopped from outside, as a desktop session logging out or a
// closed terminal stops it (SIGTERM, SIGHUP) or Ctrl-C does (SIGINT, also the
// one a shell leaves ignored for a job in the background): the real player
// under a virtual X server ends by its ordinary way out, so the data file's
// last save is in place, no save is left half done beside it, and the exit
// status is the one a shell gives a process the signal ended.
#include <gtest/gtest.h>
#include <string.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/EndToEndFixture.h"
#include "support/PlayerProcess.h"
#include "support/VirtualDisplay.h"

namespace halden {
namespace {

class WindowStopSignalsEndToEndTest : public test::EndToEndFixture {
  protected:
    void SetUp() override {
        if (!test::VirtualDisplay::Shared().Ready()) {
            GTEST_SKIP() << "no X server: Xvfb could not be started";
        }
        EndToEndFixture::SetUp();
    }
    // The X client libraries keep what they allocated for the display to
    // the process's end, which is no concern of these runs.
    std::string Command(bool interruptIgnored) const {
        return std::string(interruptIgnored ? "trap '' INT; " : "") +
               "unset SDL_VIDEODRIVER; DISPLAY=" + test::VirtualDisplay::Shared().Name() +
               " ASAN_OPTIONS=detect_leaks=0 exec " + HALDEN_BINARY +
               " run --size 432x768 --content-url " + ContentUrl() + " --data-dir " +
               (folder / "data").string() + " 2>" + (folder / "err").string();
    }
    // The hidden files a save writes before it renames them into place.
    int SavesLeftHalfDone() const {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder / "data")) {
            count += entry.path().filename().string().starts_with(".") ? 1 : 0;
        }
        return count;
    }
};

TEST_F(WindowStopSignalsEndToEndTest, AStopSignalEndsTheWindowRunByItsOrdinaryWayOut) {
    struct Case {
        const char* name;
        int signal;
        bool interruptIgnored;
    };
    const Case cases[] = {
        {"a session logging out (SIGTERM)", SIGTERM, false},
        {"a closed terminal (SIGHUP)", SIGHUP, false},
        {"Ctrl-C", SIGINT, false},
        {"SIGINT to a window started in the background", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data");
        test::PlayerProcess player(Command(c.interruptIgnored));
        ASSERT_TRUE(player.Started());
        // The content has come and its save been asked for.
        ASSERT_TRUE(player.ReadUpTo("\"event\":\"open\",\"class\":\"EmergencyMenu\"")) << Errors();
        player.Send(c.signal);
        const int status = player.Finish();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_NE(Errors().find(std::string("halden: stopped by SIG") + sigabbrev_np(c.signal)),
                  std::string::npos)
            << Errors();
        EXPECT_NE(StoredState().find("\"language\""), std::string::npos)
            << "the data file is whole";
        EXPECT_EQ(SavesLeftHalfDone(), 0);
    }
}

}  // namespace
}  // namespace halden
