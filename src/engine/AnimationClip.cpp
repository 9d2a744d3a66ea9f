// Clips: keyframed tracks sampled into the animated tree, and their events.
#include "engine/AnimationClip.h"

#include <algorithm>

#include "engine/CanvasGroup.h"
#include "engine/Node.h"

namespace halden::engine {

namespace {

// Flags have no in-between values: ValueAt holds them from key to key instead of interpolating.
bool IsFlag(AnimatedProperty property) {
    return property == AnimatedProperty::Interactable ||
           property == AnimatedProperty::BlocksRaycasts || property == AnimatedProperty::Active;
}

void WriteGroup(Node& target, AnimatedProperty property, float value) {
    // Without a canvas group on the target the value is dropped; none is created here.
    CanvasGroup* group = target.GetComponent<CanvasGroup>();
    if (!group) {
        return;
    }
    switch (property) {
        case AnimatedProperty::Alpha:
            group->SetAlpha(value);
            break;
        case AnimatedProperty::Interactable:
            group->SetInteractable(value != 0);
            break;
        // Write passes only the three group properties, so what remains here is BlocksRaycasts.
        default:
            group->SetBlocksRaycasts(value != 0);
            break;
    }
}

void Write(Node& target, AnimatedProperty property, float value) {
    RectTransform& rect = target.Rect();
    switch (property) {
        case AnimatedProperty::Alpha:
        case AnimatedProperty::Interactable:
        case AnimatedProperty::BlocksRaycasts:
            WriteGroup(target, property, value);
            break;
        case AnimatedProperty::AnchoredPositionX:
            rect.anchoredPosition.x = value;
            break;
        case AnimatedProperty::AnchoredPositionY:
            rect.anchoredPosition.y = value;
            break;
        case AnimatedProperty::ScaleX:
            rect.scale.x = value;
            break;
        case AnimatedProperty::ScaleY:
            rect.scale.y = value;
            break;
        case AnimatedProperty::Rotation:
            rect.rotation = value;
            break;
        case AnimatedProperty::Active:
            target.SetActive(value != 0);
            break;
    }
}

}  // namespace

// A negative length becomes 0, which also keeps the bounds of the clamp in AddEvent in order.
AnimationClip::AnimationClip(std::string name, float length)
    : name_(std::move(name)), length_(std::max(0.0f, length)) {}

AnimationClip& AnimationClip::AddTrack(std::string path, AnimatedProperty property,
                                       std::vector<Keyframe> keys) {
    // ValueAt searches by time and needs sorted keys. The sort is stable, so keys sharing a time
    // keep the order given, and the last of them supplies the value at that moment.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back({std::move(path), property, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    // Times outside the clip are pulled to its ends: in a clip of length 2, an event at 5 is
    // stored at 2. Events stay in the order added, not sorted by time.
    events_.push_back({std::clamp(time, 0.0f, length_), std::move(functionName)});
    return *this;
}

// Finds the first key later than `time` and blends from the one before it. With keys (0, 0) and
// (2, 10), time 0.5 gives f = 0.25 and the value 2.5; a flag track would still give 0. Before the
// first key its value holds, and from the last key on, that one's. A track without keys yields 0,
// which Sample does write.
float AnimationClip::ValueAt(const AnimationTrack& track, float time) {
    const auto& keys = track.keys;
    if (keys.empty()) {
        return 0;
    }
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.time; });
    if (after == keys.begin()) {
        return keys.front().value;
    }
    const Keyframe& before = *(after - 1);
    if (after == keys.end() || IsFlag(track.property)) {
        return before.value;
    }
    const float span = after->time - before.time;
    const float f = span > 0 ? (time - before.time) / span : 1;
    return before.value + (after->value - before.value) * f;
}

// Tracks are written in the order added, so of two on the same target and property the later wins.
// Paths are looked up afresh on each call, so changes to the tree between samples are picked up.
void AnimationClip::Sample(Node& root, float time) const {
    for (const AnimationTrack& track : tracks_) {
        Node* target = track.path.empty() ? &root : root.Find(track.path);
        if (target) {
            Write(*target, track.property, ValueAt(track, time));
        }
    }
}

}  // namespace halden::engine
