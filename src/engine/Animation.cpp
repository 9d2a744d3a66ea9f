// The animation player: named clips played one at a time on its node.
#include "engine/Animation.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {

// The name is copied because `clip` is moved into the map below. Replacing overwrites the stored
// clip in place, so the player is stopped first if it is running that one; other clips play on.
void Animation::AddClip(AnimationClip clip) {
    const std::string name = clip.Name();
    if (IsPlaying(name)) {
        player_.Stop();
    }
    clips_.insert_or_assign(name, std::move(clip));
}

// Null for an unknown name. Map entries don't move, so adding other clips leaves the pointer
// valid.
const AnimationClip* Animation::GetClip(const std::string& name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* clip = GetClip(name);
    if (!clip) {
        Log::Warning("Animation of " + GetNode().Path() + " has no clip named \"" + name + "\"");
        return false;
    }
    player_.Play(*clip, GetNode(), GetScene().FrameCount());
    return true;
}

void Animation::Stop() {
    player_.Stop();
}

bool Animation::IsPlaying() const {
    return player_.IsPlaying();
}

// The player is asked first, so its clip is dereferenced only while one is playing.
bool Animation::IsPlaying(const std::string& name) const {
    return player_.IsPlaying() && player_.Clip()->Name() == name;
}

void Animation::AddEventHandler(const std::string& functionName, std::function<void()> handler) {
    handlers_.Add(functionName, std::move(handler));
}

void Animation::Update() {
    Scene& scene = GetScene();
    // Handlers run from inside Advance, through this callback.
    player_.Advance(scene.DeltaTime(), scene.FrameCount(),
                    [this](const std::string& functionName) { handlers_.Fire(functionName); });
}

}  // namespace halden::engine
