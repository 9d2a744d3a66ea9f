// The player started through a shell (`exec`, so a signal sent to it reaches
// the player itself), its standard output read line by line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace halden::test {

class PlayerProcess {
  public:
    explicit PlayerProcess(const std::string& command);
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    bool Started() const { return pid_ > 0 && out_ >= 0; }
    // Reads up to the first line holding `piece`; false at the end of the
    // stream. A player that has not printed it after `limit` is killed
    // (SIGKILL), so one that never would fails its test instead of holding it.
    bool ReadUpTo(const std::string& piece, std::chrono::seconds limit = kLimit);
    void Send(int signal) const;
    // The reader of the stream gone, as a pipe's reader stopped by the same
    // Ctrl-C: the player's next write finds the pipe broken.
    void CloseOutput();
    // Reads the rest of the stream and waits for the end: the wait status. A
    // player still running after `limit` is killed, as above.
    int Finish(std::chrono::seconds limit = kLimit);
    const std::string& LastLine() const { return last_; }

  private:
    static constexpr std::chrono::seconds kLimit{120};

    // False at the end of the stream. Past `deadline` the player is killed.
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline);
    // The wait status once the player has ended; past `deadline` it is killed.
    int Reap(std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::string last_;
};

}  // namespace halden::test
