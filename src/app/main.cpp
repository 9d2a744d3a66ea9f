// The halden binary: the app, the dev server and the operators' tools.
#include <cstdio>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "run";
    if (command != "run") {
        std::fprintf(stderr, "halden: unknown command '%s'\n", command.c_str());
        return 2;
    }
    halden::engine::Scene scene;
    scene.RunFrames(1);
    std::printf("halden: engine started, frame %lld at %.3f s\n", scene.FrameCount(), scene.Time());
    return 0;
}
