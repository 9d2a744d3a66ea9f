// Raises a signal in its frame number `at`, as a Ctrl-C typed then, or a
// session logging out then, would.
#pragma once

#include <csignal>

#include "engine/Component.h"

namespace halden::test {

class SignalInFrame : public engine::Component {
  public:
    int signal = SIGINT;
    int at = 30;
    int frames = 0;

  protected:
    void Update() override {
        if (++frames == at) {
            std::raise(signal);
        }
    }
};

}  // namespace halden::test
