// The loader and its two state objects in a scene of their own, wired as the
// app's scene wires them: for the content check, the benchmarks and the fuzz
// targets. The storage service must be installed before it is built.
#pragma once

#include "data/AppSavedData.h"
#include "data/GetOnlineData.h"
#include "data/SessionData.h"
#include "engine/Scene.h"

namespace halden {

class StandaloneLoader {
  public:
    StandaloneLoader();
    StandaloneLoader(const StandaloneLoader&) = delete;
    StandaloneLoader& operator=(const StandaloneLoader&) = delete;

    // Starts a new load in place: the stored fields erased, the flags clear.
    void Reset();

    engine::Scene scene;
    AppSavedData& saved;
    SessionData& session;
    GetOnlineData& loader;
};

}  // namespace halden
