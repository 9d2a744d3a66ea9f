// Starts the player through a shell and reads its event stream.
#include "support/PlayerProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace halden::test {

// Forks a shell whose standard output comes back through a pipe, and cuts that stream into lines
// under a deadline. ReadUpTo and Finish both go through ReadLine, which keeps bytes beyond the
// current line in `pending_` for the next call and kills the child when time runs out. Finish
// drains the stream before reaping the child. When the pipe or the fork fails, `pid_` stays
// negative and Started reports false.
PlayerProcess::PlayerProcess(const std::string& command) {
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        // As a terminal's shell starts it: the test program's server ignores
        // broken pipes, which the player would inherit.
        signal(SIGPIPE, SIG_DFL);
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl failed; _exit skips the exit handlers and stream buffers copied
        // from the test program.
        _exit(127);
    }
    // While the parent held this write end open, its own reads would never see the end of the
    // stream.
    close(out[1]);
    out_ = out[0];
}

// A test that failed before Finish leaves no player running.
PlayerProcess::~PlayerProcess() {
    CloseOutput();
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool PlayerProcess::ReadUpTo(const std::string& piece, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    while (ReadLine(line, deadline)) {
        if (line.find(piece) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void PlayerProcess::Send(int signal) const {
    kill(pid_, signal);
}

void PlayerProcess::CloseOutput() {
    if (out_ >= 0) {
        close(out_);
        out_ = -1;
    }
}

int PlayerProcess::Finish(std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string line;
    // With the output closed, poll would ignore the negative descriptor and run into the deadline,
    // killing the player, so reading is skipped.
    while (out_ >= 0 && ReadLine(line, deadline)) {
    }
    return Reap(deadline);
}

int PlayerProcess::Reap(std::chrono::steady_clock::time_point deadline) {
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The destructor signals only a positive pid, so a child already reaped is left alone.
    pid_ = -1;
    return status;
}

bool PlayerProcess::ReadLine(std::string& line, std::chrono::steady_clock::time_point deadline) {
    bool killed = false;
    bool ended = false;
    while (!ended && pending_.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{out_, POLLIN, 0};
        // A passed deadline is clamped to 0, since poll takes a negative timeout as no limit.
        // After the kill that is wanted: output already in the pipe is still read up to its end.
        const int timeout = killed ? -1 : static_cast<int>(std::max<long long>(left.count(), 0));
        const int polled = poll(&ready, 1, timeout);
        if (polled == 0) {
            kill(pid_, SIGKILL);
            killed = true;
        } else if (polled < 0) {
            ended = errno != EINTR;
        } else {
            char buffer[4096];
            const ssize_t length = read(out_, buffer, sizeof buffer);
            ended = length <= 0;
            pending_.append(buffer, static_cast<size_t>(std::max<ssize_t>(length, 0)));
        }
    }
    if (pending_.empty()) {
        return false;
    }
    // With "ab\ncd" pending, the line is "ab\n" and "cd" stays; at the end of the stream "cd"
    // comes back without a newline.
    const size_t end = std::min(pending_.find('\n'), pending_.size() - 1);
    line = pending_.substr(0, end + 1);
    pending_.erase(0, end + 1);
    last_ = line;
    return true;
}

}  // namespace halden::test
