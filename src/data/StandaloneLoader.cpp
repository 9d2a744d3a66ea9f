// The loader's own small scene.
#include "data/StandaloneLoader.h"

#include "engine/Node.h"

namespace halden {

// Builds a scene with three components and points the loader at the other two, relying on scene
// being declared first so that it exists before the references are bound.
StandaloneLoader::StandaloneLoader()
    : saved(scene.Root().CreateChild("AppSavedData").AddComponent<AppSavedData>()),
      session(scene.Root().CreateChild("SessionData").AddComponent<SessionData>()),
      loader(scene.Root().CreateChild("GetOnlineData").AddComponent<GetOnlineData>()) {
    loader.appSavedData = &saved;
    loader.sessionData = &session;
}

// The session keeps its values, the filter included.
void StandaloneLoader::Reset() {
    saved.Erase();
    loader.errorLoad = false;
    loader.loadAllData = false;
}

}  // namespace halden
