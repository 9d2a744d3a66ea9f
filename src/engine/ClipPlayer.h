// Plays one clip at a time on a node, on the scene's clock: the clip is
// sampled at its start when played and advances from the next frame on, so
// a clip of length L played in frame F ends in the frame where L seconds
// have passed since F. Events fire once each, in the frame their time is
// reached; the end of the clip is written before its last events fire. A
// looping clip starts again from its beginning each time it reaches its end,
// its events firing in every round; it plays until stopped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"

namespace halden::engine {

class ClipPlayer {
  public:
    using EventSink = std::function<void(const std::string& functionName)>;

    void Play(const AnimationClip& clip, Node& node, long long frame);
    void Stop() { clip_ = nullptr; }
    // Moves the clip on by `deltaTime` unless it was started in `frame`.
    void Advance(double deltaTime, long long frame, const EventSink& sink);

    bool IsPlaying() const { return clip_ != nullptr; }
    const AnimationClip* Clip() const { return clip_; }
    double Time() const { return time_; }

  private:
    void CollectDue(const AnimationClip& clip, double through, std::vector<std::string>& due);

    Node* node_ = nullptr;
    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    double firedThrough_ = -1;
    long long startFrame_ = 0;
};

}  // namespace halden::engine
