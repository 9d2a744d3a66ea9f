// The state player: named states, each a clip, with the state that follows.
#include "engine/Animator.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace halden::engine {

// Runs named clips as a small state machine. Play puts a state's clip into player_, and Update
// advances it, sends its events to handlers_ and enters the following state once the clip ends.
// The player holds a pointer to the clip inside states_, so replacing the current state must stop
// playback first.
void Animator::AddState(std::string name, AnimationClip clip, std::string next) {
    if (name == current_) {
        player_.Stop();
    }
    states_.insert_or_assign(std::move(name), State{std::move(clip), std::move(next)});
}

bool Animator::Play(const std::string& state) {
    const auto it = states_.find(state);
    if (it == states_.end()) {
        Log::Warning("Animator of " + GetNode().Path() + " has no state named \"" + state + "\"");
        return false;
    }
    current_ = state;
    // The frame count keeps an Update later in this same frame from advancing the clip.
    player_.Play(it->second.clip, GetNode(), GetScene().FrameCount());
    return true;
}

void Animator::AddEventHandler(const std::string& functionName, std::function<void()> handler) {
    handlers_.Add(functionName, std::move(handler));
}

void Animator::OnEnable() {
    if (!defaultState_.empty()) {
        Play(defaultState_);
    }
}

void Animator::Update() {
    Scene& scene = GetScene();
    const bool wasPlaying = player_.IsPlaying();
    player_.Advance(scene.DeltaTime(), scene.FrameCount(),
                    [this](const std::string& functionName) { handlers_.Fire(functionName); });
    // A handler that played another state during Advance leaves the player running, so its choice
    // wins over the following state.
    if (wasPlaying && !player_.IsPlaying()) {
        const std::string next = states_.at(current_).next;
        if (!next.empty()) {
            Play(next);
        }
    }
}

}  // namespace halden::engine
