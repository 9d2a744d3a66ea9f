// Xvfb on a display of its own for the test program's lifetime: the server
// picks a free display number and writes it to a pipe (-displayfd) once it
// accepts connections, so test programs running side by side never meet.
#pragma once

#include <sys/types.h>

#include <string>

namespace halden::test {

class VirtualDisplay {
  public:
    // The test program's one display, started on first use.
    static VirtualDisplay& Shared();

    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // False where Xvfb could not be started.
    bool Ready() const { return ready_; }
    // As DISPLAY names it (":5").
    const std::string& Name() const { return name_; }

  private:
    // Waits for the server to be listening, not for a timed behaviour.
    bool ReadDisplayNumber(int fd);

    pid_t pid_ = 0;
    bool ready_ = false;
    std::string name_;
};

}  // namespace halden::test
