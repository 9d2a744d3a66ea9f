// The player's window: the scene shown in SDL2, the mouse and keyboard as touches and
// keys.
#include "app/PlayerWindow.h"

#include "app/SdlLibrary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <thread>
#include <utility>

#include "app/StopSignals.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "platform/Http.h"
#include "platform/PictureFiles.h"
#include "platform/Services.h"

namespace halden {

namespace {

constexpr std::pair<SDL_Keycode, engine::Key> kKeys[] = {
    {SDLK_ESCAPE, engine::Key::Escape},
    {SDLK_AC_BACK, engine::Key::Escape},
    {SDLK_RETURN, engine::Key::Enter},
    {SDLK_KP_ENTER, engine::Key::Enter},
    {SDLK_BACKSPACE, engine::Key::Backspace},
    {SDLK_DELETE, engine::Key::Delete},
    {SDLK_LEFT, engine::Key::Left},
    {SDLK_RIGHT, engine::Key::Right},
    {SDLK_HOME, engine::Key::Home},
    {SDLK_END, engine::Key::End},
    {SDLK_TAB, engine::Key::Tab},
};

std::optional<engine::Key> KeyFor(SDL_Keycode code) {
    for (const auto& [sdl, key] : kKeys) {
        if (sdl == code) {
            return key;
        }
    }
    return std::nullopt;
}

// SDL falls back to drivers that draw nowhere when no display is reachable;
// they count only when asked for by name (SDL_VIDEODRIVER, as a benchmark
// does).
bool ShowsOnADisplay(const SdlLibrary& sdl) {
    const std::string driver = sdl.GetCurrentVideoDriver();
    return std::getenv("SDL_VIDEODRIVER") || (driver != "offscreen" && driver != "dummy");
}

double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

PlayerWindow::PlayerWindow(engine::Scene& scene, engine::Renderer& renderer,
                           std::function<void()> afterFrame)
    : scene_(scene), renderer_(renderer), afterFrame_(std::move(afterFrame)) {}

PlayerWindow::~PlayerWindow() {
    if (window_) {
        sdl_->DestroyWindow(window_);
        sdl_->QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool PlayerWindow::Open(WindowSize size, std::string& error) {
    // The frames are drawn in software, so they are copied straight into
    // the window's own pixels (shared memory on X11) rather than through
    // an OpenGL texture: where OpenGL is itself software (a virtual
    // display, a machine without a graphics driver) it costs more than the
    // drawing, and its start more than the app's. SDL_FRAMEBUFFER_ACCELERATION
    // set in the environment still chooses.
    sdl_ = SdlLibrary::Load(error);
    if (!sdl_) {
        return false;
    }
    sdl_->SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl_->GetError();
        return false;
    }
    if (!ShowsOnADisplay(*sdl_)) {
        error = std::string("SDL found only its '") + sdl_->GetCurrentVideoDriver() +
                "' video driver, which shows nothing";
        sdl_->QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    window_ =
        sdl_->CreateWindow("Halden", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                           size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_ || !sdl_->GetWindowSurface(window_)) {
        error = sdl_->GetError();
        return false;
    }
    sdl_->StartTextInput();
    Resize();
    return true;
}

void PlayerWindow::Run(long long maxFrames) {
    Loop([maxFrames](long long frames) { return maxFrames <= 0 || frames < maxFrames; },
         std::numeric_limits<double>::infinity());
}

void PlayerWindow::RunFor(double seconds) {
    const double until = Seconds() + seconds;
    Loop([until](long long) { return Seconds() < until; }, until);
}

void PlayerWindow::Loop(const std::function<bool(long long frames)>& more, double until) {
    running_ = true;
    idle_ = false;
    double next = Seconds();
    lastStep_ = next - kFrameLength;
    for (long long frames = 0; KeepsRunning() && more(frames); ++frames) {
        WaitForFrame(next, until);
        SDL_Event event;
        while (sdl_->PollEvent(&event)) {
            Handle(event);
        }
        if (!KeepsRunning()) {
            break;
        }
        const double now = Seconds();
        // After a sleep the scene catches up with the real time that passed,
        // so what fell due meanwhile runs now.
        Step(idle_ ? now - lastStep_ : kFrameLength);
        lastStep_ = now;
        // A frame that ran late is not made up for with a burst of frames.
        next = std::max(next + kFrameLength, now - kFrameLength);
        if (idle_) {
            next = now + kFrameLength;
        }
    }
}

// Closed, or a stop signal came (the player then ends the run as a closed
// window does).
bool PlayerWindow::KeepsRunning() const {
    return running_ && StopSignals::Received() == 0;
}

// Busy, it sleeps to the next frame and takes the events that came meanwhile
// afterwards (the scene reads input once a frame anyway). Idle, it waits in
// SDL for the first event, at most until the scene's next due work.
void PlayerWindow::WaitForFrame(double next, double until) {
    const double now = Seconds();
    if (!idle_) {
        if (next > now) {
            std::this_thread::sleep_for(std::chrono::duration<double>(next - now));
        }
        return;
    }
    const double due = lastStep_ + (scene_.NextDueTime() - scene_.Time());
    const double wake = std::min({due, now + kLongestSleep, until});
    if (wake <= now) {
        return;
    }
    SDL_Event event;
    const int milliseconds = static_cast<int>(std::ceil((wake - now) * 1000));
    if (sdl_->WaitEventTimeout(&event, milliseconds) == 1) {
        Handle(event);
    }
}

void PlayerWindow::Step(double deltaTime) {
    scene_.Tick(deltaTime);
    ++framesStepped_;
    if (afterFrame_) {
        afterFrame_();
    }
    idle_ = IsIdle(Present());
}

// Nothing changed on screen, no finger is down, no transfer is in flight, no
// picture waits for the disk and the scene has nothing due before the next
// frame.
bool PlayerWindow::IsIdle(bool drew) const {
    if (drew || needsPresent_ || pressed_ || platform::PictureFiles::Waiting()) {
        return false;
    }
    const platform::Http* http = platform::Services::Current().http;
    if (http && http->InFlight()) {
        return false;
    }
    return scene_.NextDueTime() > scene_.Time() + kFrameLength / 2;
}

// While a picture waits for the disk the window keeps its last frame: the
// frame drawn once the pictures are there shows every change since.
bool PlayerWindow::Present() {
    // A share's copy of the frame drew what changed, so this frame may draw
    // nothing and still not be on screen yet.
    if (renderer_.CopiesThatDrew() != copiesShown_) {
        copiesShown_ = renderer_.CopiesThatDrew();
        needsPresent_ = true;
    }
    const bool drew = !platform::PictureFiles::Waiting() && renderer_.RenderIfChanged(scene_);
    if (!drew && !needsPresent_) {
        return false;
    }
    // The frame's pixels are the window's format (XRGB), so this is one
    // copy: of the pixels the frame changed, or of all of them when the
    // window's own were lost (opened, resized, uncovered).
    cairo_surface_t* frame = renderer_.Surface();
    cairo_surface_flush(frame);
    SDL_Surface* shown = sdl_->CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(frame), cairo_image_surface_get_width(frame),
        cairo_image_surface_get_height(frame), 32, cairo_image_surface_get_stride(frame),
        SDL_PIXELFORMAT_RGB888);
    SDL_Surface* window = sdl_->GetWindowSurface(window_);
    if (shown && window) {
        const engine::PixelBox box = renderer_.LastDrawn();
        SDL_Rect changed{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        if (needsPresent_) {
            changed = {0, 0, shown->w, shown->h};
        }
        SDL_Rect into = changed;
        sdl_->UpperBlit(shown, &changed, window, &into);
        sdl_->UpdateWindowSurfaceRects(window_, &changed, 1);
        needsPresent_ = false;
    } else {
        // The next call shows the whole frame, with what this one drew.
        needsPresent_ = true;
    }
    sdl_->FreeSurface(shown);
    framesDrawn_ += drew ? 1 : 0;
    return drew;
}

void PlayerWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                Resize();
            } else if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                needsPresent_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            HandleMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0;
            int y = 0;
            sdl_->GetMouseState(&x, &y);
            scene_.GetInput().QueueScroll(ToReference(x, y), static_cast<float>(event.wheel.y));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key, event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            scene_.GetInput().QueueText(event.text.text);
            break;
        default:
            break;
    }
}

void PlayerWindow::HandleButton(const SDL_MouseButtonEvent& button, bool down) {
    if (button.button != SDL_BUTTON_LEFT || button.which == SDL_TOUCH_MOUSEID || down == pressed_) {
        return;
    }
    const engine::Vector2 mouse = ToReference(button.x, button.y);
    if (down) {
        pressed_ = true;
        pinching_ = (sdl_->GetModState() & KMOD_CTRL) != 0;
        pressPoint_ = mouse;
        QueueFingers(engine::PointerPhase::Down, mouse);
    } else {
        QueueFingers(engine::PointerPhase::Up, mouse);
        pressed_ = false;
    }
}

void PlayerWindow::HandleMotion(const SDL_MouseMotionEvent& motion) {
    if (pressed_ && motion.which != SDL_TOUCH_MOUSEID) {
        QueueFingers(engine::PointerPhase::Move, ToReference(motion.x, motion.y));
    }
}

// One finger under the mouse; in a pinch, a second one mirrored about the
// press point, both starting a little apart so the spread has a size.
void PlayerWindow::QueueFingers(engine::PointerPhase phase, engine::Vector2 mouse) {
    engine::Input& input = scene_.GetInput();
    if (!pinching_) {
        input.QueuePointer({0, phase, mouse});
        return;
    }
    const engine::Vector2 offset = mouse - pressPoint_ + engine::Vector2(kPinchHalfSpan, 0);
    input.QueuePointer({0, phase, pressPoint_ + offset});
    input.QueuePointer({1, phase, pressPoint_ - offset});
}

void PlayerWindow::HandleKey(const SDL_KeyboardEvent& key, bool down) {
    const std::optional<engine::Key> mapped = KeyFor(key.keysym.sym);
    if (!mapped || key.repeat) {
        return;
    }
    if (down) {
        scene_.GetInput().QueueKeyDown(*mapped);
    } else {
        scene_.GetInput().QueueKeyUp(*mapped);
    }
}

void PlayerWindow::Resize() {
    // The window's pixels, made anew at the new size.
    const SDL_Surface* window = sdl_->GetWindowSurface(window_);
    const int width = std::max(window ? window->w : 0, 1);
    const int height = std::max(window ? window->h : 0, 1);
    engine::Screen::SetPixelSize(width, height);
    renderer_.Resize(width, height);
    needsPresent_ = true;
}

// Window coordinates may be fewer than pixels (a high-density display).
engine::Vector2 PlayerWindow::ToReference(int windowX, int windowY) const {
    int windowWidth = 1;
    int windowHeight = 1;
    sdl_->GetWindowSize(window_, &windowWidth, &windowHeight);
    return renderer_.SurfaceToScreen(
        {static_cast<float>(windowX) * static_cast<float>(renderer_.Width()) /
             static_cast<float>(std::max(windowWidth, 1)),
         static_cast<float>(windowY) * static_cast<float>(renderer_.Height()) /
             static_cast<float>(std::max(windowHeight, 1))});
}

}  // namespace halden
