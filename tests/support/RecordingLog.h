// Records every line the log writes while the object lives.
#pragma once

#include <string>
#include <vector>

#include "engine/Log.h"

namespace halden::test {

class RecordingLog {
  public:
    std::vector<std::string> lines;

  private:
    engine::LogSubscription subscription_{
        [this](engine::LogLevel, const std::string& text) { lines.push_back(text); }};
};

}  // namespace halden::test
