// Starts and stops the test program's virtual X server.
#include "support/VirtualDisplay.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace halden::test {

// The static is built on the first call and destroyed at normal program exit, which stops the
// server.
VirtualDisplay& VirtualDisplay::Shared() {
    static VirtualDisplay display;
    return display;
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) {
        return;
    }
    std::string program = "Xvfb";
    std::string displayfd = "-displayfd";
    // The child inherits the pipe's write end under the same number, so the number can be passed
    // as text.
    std::string fd = std::to_string(fds[1]);
    std::string screen = "-screen";
    std::string index = "0";
    std::string geometry = "800x1000x24";
    std::string nolisten = "-nolisten";
    std::string tcp = "tcp";
    // Without a reset when the last client leaves, the next window can
    // connect at once.
    std::string noreset = "-noreset";
    // argv needs writable char pointers, hence the named strings, which must live until the spawn
    // call returns.
    char* argv[] = {program.data(),  displayfd.data(), fd.data(),  screen.data(),  index.data(),
                    geometry.data(), nolisten.data(),  tcp.data(), noreset.data(), nullptr};
    if (posix_spawnp(&pid_, "Xvfb", nullptr, nullptr, argv, environ) != 0) {
        pid_ = 0;
    }
    // Closed before reading, so that a server that dies leaves no writer and the read ends at once
    // instead of waiting out the poll limit.
    close(fds[1]);
    ready_ = pid_ > 0 && ReadDisplayNumber(fds[0]);
    close(fds[0]);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the server to end, so no zombie process stays behind.
        waitpid(pid_, nullptr, 0);
    }
}

bool VirtualDisplay::ReadDisplayNumber(int fd) {
    pollfd ready{fd, POLLIN, 0};
    std::string digits;
    char c = 0;
    // Stops at the newline, at the end of the pipe, or after 10 seconds without a byte: "5" and a
    // newline give ":5", while no digits at all means not ready.
    while (poll(&ready, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n') {
        digits += c;
    }
    name_ = ":" + digits;
    return !digits.empty();
}

}  // namespace halden::test
