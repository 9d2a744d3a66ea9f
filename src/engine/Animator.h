// A state player: named states, each a clip, optionally followed by another
// state when its clip ends. Clip events call the handlers registered under
// their function name. Play(state) enters a state from its beginning; a
// state it does not hold logs a warning and changes nothing. The default
// state, when set, is entered each time the node becomes active.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventHandlers.h"
#include "engine/ClipPlayer.h"
#include "engine/Component.h"

namespace halden::engine {

class Animator : public Component {
  public:
    void AddState(std::string name, AnimationClip clip, std::string next = {});
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

    bool Play(const std::string& state);
    const std::string& CurrentState() const { return current_; }
    bool IsInState(const std::string& state) const { return current_ == state; }
    // The current state's clip is still running.
    bool IsPlaying() const { return player_.IsPlaying(); }

    void AddEventHandler(const std::string& functionName, std::function<void()> handler);

    bool NeedsFrames() const override { return IsPlaying(); }

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    struct State {
        AnimationClip clip;
        std::string next;
    };

    std::map<std::string, State> states_;
    std::string defaultState_;
    std::string current_;
    ClipPlayer player_;
    AnimationEventHandlers handlers_;
};

}  // namespace halden::engine
