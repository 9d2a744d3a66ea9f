// An animation player: named clips played on its node, one at a time.
// Play(name) starts a clip from its beginning; a name it does not hold logs
// a warning and changes nothing. Clip events call the handlers registered
// under the event's function name (End_Animation, for one).
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/AnimationClip.h"
#include "engine/AnimationEventHandlers.h"
#include "engine/ClipPlayer.h"
#include "engine/Component.h"

namespace halden::engine {

class Animation : public Component {
  public:
    // A clip of the same name is replaced (and stopped if it was playing).
    void AddClip(AnimationClip clip);
    const AnimationClip* GetClip(const std::string& name) const;
    size_t ClipCount() const { return clips_.size(); }

    bool Play(const std::string& name);
    void Stop();
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name) const;

    void AddEventHandler(const std::string& functionName, std::function<void()> handler);

    bool NeedsFrames() const override { return IsPlaying(); }

  protected:
    void Update() override;

  private:
    std::map<std::string, AnimationClip> clips_;
    ClipPlayer player_;
    AnimationEventHandlers handlers_;
};

}  // namespace halden::engine
