// Playing one clip on the scene's clock, its events fired once each.
#include "engine/ClipPlayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace halden::engine {

void ClipPlayer::Play(const AnimationClip& clip, Node& node, long long frame) {
    node_ = &node;
    clip_ = &clip;
    time_ = 0;
    firedThrough_ = -1;
    startFrame_ = frame;
    clip.Sample(node, 0);
}

void ClipPlayer::Advance(double deltaTime, long long frame, const EventSink& sink) {
    if (!clip_ || frame == startFrame_) {
        return;
    }
    const AnimationClip& clip = *clip_;
    // A frame's length is not exact in binary: a clip that is within a
    // microsecond of its end has ended.
    time_ += deltaTime;
    const bool reachedEnd = time_ >= clip.Length() - 1e-6;
    std::vector<std::string> due;
    if (reachedEnd && clip.Looping() && clip.Length() > 0) {
        CollectDue(clip, clip.Length(), due);
        time_ = std::fmod(std::max(0.0, time_ - clip.Length()), double{clip.Length()});
        firedThrough_ = -1;
    } else if (reachedEnd) {
        time_ = clip.Length();
    }
    clip.Sample(*node_, static_cast<float>(time_));
    CollectDue(clip, time_, due);
    if (reachedEnd && !clip.Looping()) {
        clip_ = nullptr;
    }
    // Handlers may play another clip; what was due still fires.
    for (const std::string& name : due) {
        sink(name);
    }
}

void ClipPlayer::CollectDue(const AnimationClip& clip, double through,
                            std::vector<std::string>& due) {
    for (const AnimationEvent& event : clip.Events()) {
        if (event.time > firedThrough_ && event.time <= through) {
            due.push_back(event.functionName);
        }
    }
    firedThrough_ = through;
}

}  // namespace halden::engine
