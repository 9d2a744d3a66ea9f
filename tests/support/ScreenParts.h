// Small parts of screens for tests that need a screen stack: a bare screen
// template, fading clips and the full-screen cover with its hand-over event.
#pragma once

#include <string>

#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/Node.h"
#include "engine/Template.h"
#include "shell/FixBackground.h"
#include "shell/Menu.h"

namespace halden::test {

class ScreenParts {
  public:
    static constexpr float kClipLength = 0.5f;

    // A screen of class T with nothing but its canvas.
    template <class T>
    static engine::Template<Menu> Bare(const std::string& name) {
        return engine::Template<T>(name, [](engine::Node& root) -> T& {
            root.AddComponent<engine::Canvas>();
            return root.AddComponent<T>();
        });
    }

    // A clip that moves the node's group alpha from `from` to `to`.
    static engine::AnimationClip Fade(const std::string& name, float from, float to,
                                      float length = kClipLength) {
        engine::AnimationClip clip(name, length);
        clip.AddTrack("", engine::AnimatedProperty::Alpha, {{0, from}, {length, to}});
        return clip;
    }

    // A group at `alpha` with a fade-in clip and a fade-out clip.
    static engine::Animation& FadingPanel(engine::Node& node, float alpha, const std::string& in,
                                          const std::string& out) {
        node.AddComponent<engine::CanvasGroup>().SetAlpha(alpha);
        auto& animation = node.AddComponent<engine::Animation>();
        animation.AddClip(Fade(in, 0, 1));
        animation.AddClip(Fade(out, 1, 0));
        return animation;
    }

    // The cover: "Show" fades it in and calls End_Animation at its end,
    // "Hide" fades it out.
    static FixBackground& Cover(engine::Node& parent, float alpha) {
        engine::Node& node = parent.CreateChild("FixBackground");
        engine::Animation& clips = FadingPanel(node, alpha, "Show", "Hide");
        engine::AnimationClip show = Fade("Show", 0, 1);
        show.AddEvent(kClipLength, "End_Animation");
        clips.AddClip(show);
        auto& cover = node.AddComponent<FixBackground>();
        cover.animationFix = &clips;
        cover.canvasGroup = node.GetComponent<engine::CanvasGroup>();
        clips.AddEventHandler("End_Animation", [&cover] { cover.End_Animation(); });
        return cover;
    }
};

}  // namespace halden::test
