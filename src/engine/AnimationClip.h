// A named clip: its length, keyframed tracks on properties of the animated
// node or of a descendant (named by a relative path, empty for the node
// itself) and named events at given times. Number tracks are interpolated
// linearly between keys; flag tracks (interactable, blocks-raycasts,
// active) hold the value of the last key reached, non-zero meaning true.
#pragma once

#include <string>
#include <vector>

namespace halden::engine {

class Node;

enum class AnimatedProperty {
    Alpha,  // of the target's canvas group
    Interactable,
    BlocksRaycasts,
    AnchoredPositionX,
    AnchoredPositionY,
    ScaleX,
    ScaleY,
    Rotation,
    Active,  // of the target node itself
};

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::Alpha;
    std::vector<Keyframe> keys;  // in time order
};

struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length);

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    const std::vector<AnimationTrack>& Tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& Events() const { return events_; }
    bool Looping() const { return looping_; }
    AnimationClip& SetLooping(bool looping) {
        looping_ = looping;
        return *this;
    }

    AnimationClip& AddTrack(std::string path, AnimatedProperty property,
                            std::vector<Keyframe> keys);
    AnimationClip& AddEvent(float time, std::string functionName);

    // Writes the value of every track at `time` into the tree under `root`.
    // A track whose target is missing is skipped.
    void Sample(Node& root, float time) const;

    static float ValueAt(const AnimationTrack& track, float time);

  private:
    std::string name_;
    float length_;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
    bool looping_ = false;
};

}  // namespace halden::engine
