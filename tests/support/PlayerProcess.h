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
    // Reads up to the first line holding `piece`; false at the end of the stream.
    bool ReadUpTo(const std::string& piece);
    void Send(int signal) const;
    // Reads the rest of the stream and waits for the end: the wait status. A
    // player still running after `limit` is killed (SIGKILL), so one that
    // would never end fails its test instead of holding it.
    int Finish(std::chrono::seconds limit = std::chrono::seconds(120));
    const std::string& LastLine() const { return last_; }

  private:
    // False at the end of the stream. Past `deadline` the player is killed.
    bool ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
    std::string last_;
};

}  // namespace halden::test
