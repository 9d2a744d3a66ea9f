// A headless run stopped by hand: SIGINT (Ctrl-C) or SIGTERM, inside a
// monkey line or a wait, ends the run by its ordinary way out, at once: the
// exit status a shell gives a process the signal ended, the closing
// statistics as the stream's last line, the stored state whole. A SIGINT the
// parent shell ignores (a job started in the background) stops it too.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/EndToEndFixture.h"

namespace halden {
namespace {

// The player started through a shell (`exec`, so the signal reaches the
// player itself), its standard output read line by line.
class Player {
  public:
    explicit Player(const std::string& command) {
        int out[2];
        if (pipe(out) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        stream_ = fdopen(out[0], "r");
    }
    ~Player() {
        if (stream_) {
            std::fclose(stream_);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    bool Started() const { return pid_ > 0 && stream_; }
    // Reads up to the first line holding `piece`; false at the end of the stream.
    bool ReadUpTo(const std::string& piece) {
        std::string line;
        while (ReadLine(line)) {
            if (line.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    void Send(int signal) const { kill(pid_, signal); }
    // Reads the rest of the stream and waits for the end: the wait status.
    int Finish() {
        std::string line;
        while (ReadLine(line)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        return status;
    }
    const std::string& LastLine() const { return last_; }

  private:
    bool ReadLine(std::string& line) {
        char* text = nullptr;
        size_t capacity = 0;
        const ssize_t length = getline(&text, &capacity, stream_);
        if (length > 0) {
            line.assign(text, static_cast<size_t>(length));
            last_ = line;
        }
        std::free(text);
        return length > 0;
    }

    pid_t pid_ = -1;
    FILE* stream_ = nullptr;
    std::string last_;
};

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
    std::string Errors() const {
        std::ifstream in(folder / "err");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(StopSignalsEndToEndTest, AStopSignalEndsTheRunByItsOrdinaryWayOut) {
    struct Case {
        const char* name;
        const char* script;
        const char* reached;  // a piece of the line printed once the long line runs
        int signal;
        bool interruptIgnored;
    };
    const Case cases[] = {
        {"Ctrl-C in a monkey line", "wait 3\nmonkey 100000 7\n", "\"kind\":\"monkey\"", SIGINT,
         false},
        {"SIGINT in a monkey line of a background job", "wait 3\nmonkey 100000 7\n",
         "\"kind\":\"monkey\"", SIGINT, true},
        {"Ctrl-C in a wait", "wait 3\ndump\nwait 80000\n", "\"stack\":", SIGINT, false},
        {"SIGTERM in a monkey line", "wait 3\nmonkey 100000 7\n", "\"kind\":\"monkey\"", SIGTERM,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "data");
        Player player(Command(c.script, c.interruptIgnored));
        ASSERT_TRUE(player.Started());
        ASSERT_TRUE(player.ReadUpTo(c.reached)) << Errors();
        player.Send(c.signal);
        const int status = player.Finish();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
        EXPECT_NE(player.LastLine().find("\"kind\":\"stats\""), std::string::npos)
            << "the closing statistics end the stream: " << player.LastLine();
        EXPECT_NE(Errors().find(std::string("halden: stopped by SIG") + sigabbrev_np(c.signal)),
                  std::string::npos)
            << Errors();
        EXPECT_NE(StoredState().find("\"language\""), std::string::npos)
            << "the data file is whole";
    }
}

}  // namespace
}  // namespace halden
