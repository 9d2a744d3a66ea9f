// `halden run`: the app in an SDL2 window at a phone's proportions (432 × 768
// by default, resizable; the 1080 × 1920 reference scaled to fit). The mouse
// is one finger, Ctrl + drag a two-finger pinch about the press point, the
// wheel scrolls, Escape is the back key, typed text goes to the focused
// input field. While the scene has work the window steps it at 60 frames
// per second of real time, and draws and shows a frame only when the picture
// would change (input, a running clip, a changed tree or text) or the window
// needs it. Once a frame changed nothing and nothing is due, it sleeps until
// the next input event, the next due delayed call or timed routine, or at
// most kLongestSleep, and steps the scene by the real time that passed, so
// an idle screen costs next to no processor time and timers stay on time.
// A stop signal (StopSignals) ends the loop before the next frame, which an
// idle window reaches once its sleep is over.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/Input.h"
#include "engine/Vector2.h"

namespace halden::engine {
class Renderer;
class Scene;
}  // namespace halden::engine

namespace halden {

struct SdlLibrary;

class PlayerWindow {
  public:
    static constexpr double kFrameLength = 1.0 / 60;
    // The longest idle sleep: components whose per-frame work announces
    // itself nowhere still see a frame this often.
    static constexpr double kLongestSleep = 0.5;
    // Half the distance between the two fingers when a pinch begins.
    static constexpr float kPinchHalfSpan = 100;

    PlayerWindow(engine::Scene& scene, engine::Renderer& renderer,
                 std::function<void()> afterFrame);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // False, with SDL's reason, where no display can be opened (or SDL
    // cannot be loaded).
    bool Open(WindowSize size, std::string& error);
    // Until the window is closed, or `maxFrames` frames when positive.
    void Run(long long maxFrames = 0);
    // Until the window is closed or `seconds` of real time have passed.
    void RunFor(double seconds);
    void Close() { running_ = false; }

    long long FramesDrawn() const { return framesDrawn_; }
    // Frames stepped, idle ones included.
    long long FramesStepped() const { return framesStepped_; }

  private:
    // Steps frames while `more` holds and the window is open; `until` is the
    // real time past which it does not sleep.
    void Loop(const std::function<bool(long long frames)>& more, double until);
    bool KeepsRunning() const;
    void WaitForFrame(double next, double until);
    void Step(double deltaTime);
    bool Present();
    bool IsIdle(bool drew) const;
    void Handle(const SDL_Event& event);
    void HandleButton(const SDL_MouseButtonEvent& button, bool down);
    void HandleMotion(const SDL_MouseMotionEvent& motion);
    void HandleKey(const SDL_KeyboardEvent& key, bool down);
    void QueueFingers(engine::PointerPhase phase, engine::Vector2 mouse);
    void Resize();
    engine::Vector2 ToReference(int windowX, int windowY) const;

    engine::Scene& scene_;
    engine::Renderer& renderer_;
    std::function<void()> afterFrame_;
    const SdlLibrary* sdl_ = nullptr;  // once Open found it
    SDL_Window* window_ = nullptr;
    bool running_ = false;
    bool needsPresent_ = true;
    bool idle_ = false;
    double lastStep_ = 0;  // real time of the last frame
    long long framesDrawn_ = 0;
    long long framesStepped_ = 0;
    // The renderer's copies that drew, as of the last frame shown.
    long long copiesShown_ = 0;
    // The mouse's finger (or pinch) while a button is held.
    bool pressed_ = false;
    bool pinching_ = false;
    engine::Vector2 pressPoint_;
};

}  // namespace halden
