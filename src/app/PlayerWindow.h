// `halden run`: the app in an SDL2 window at a phone's proportions (432 × 768
// by default, resizable; the 1080 × 1920 reference scaled to fit). The mouse
// is one finger, Ctrl + drag a two-finger pinch about the press point, the
// wheel scrolls, Escape is the back key, typed text goes to the focused
// input field. The scene is stepped at 60 frames per second of real time;
// a frame is drawn and shown only when the picture would change (input, a
// running clip, a changed tree or text) or the window needs it, so an idle
// screen costs almost no processor time.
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

class PlayerWindow {
  public:
    static constexpr double kFrameLength = 1.0 / 60;
    // Half the distance between the two fingers when a pinch begins.
    static constexpr float kPinchHalfSpan = 100;

    PlayerWindow(engine::Scene& scene, engine::Renderer& renderer,
                 std::function<void()> afterFrame);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    // False, with SDL's reason, where no display can be opened.
    bool Open(WindowSize size, std::string& error);
    // Until the window is closed, or `maxFrames` frames when positive.
    void Run(long long maxFrames = 0);
    void Close() { running_ = false; }

    long long FramesDrawn() const { return framesDrawn_; }

  private:
    void Step();
    void Present();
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
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool running_ = false;
    bool needsPresent_ = true;
    long long framesDrawn_ = 0;
    // The mouse's finger (or pinch) while a button is held.
    bool pressed_ = false;
    bool pinching_ = false;
    engine::Vector2 pressPoint_;
};

}  // namespace halden
