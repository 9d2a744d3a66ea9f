// SDL2, loaded when the first window opens rather than with the binary. SDL
// brings some thirty-five libraries of its own (sound servers and codecs,
// X11, Wayland, D-Bus); linked into the binary, the dynamic loader maps and
// binds them at every start, a headless run's and a tool's included, which
// use none of them. Only SDL's types come from its header here; its
// functions are the ones the window calls, found in the library once.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace halden {

struct SdlLibrary {
    // The library, loaded at the first call and kept for the process; null,
    // with the reason in `error`, when it or one of its functions is missing.
    static const SdlLibrary* Load(std::string& error);

    decltype(&SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
    decltype(&SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&SDL_FreeSurface) FreeSurface = nullptr;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver = nullptr;
    decltype(&SDL_GetError) GetError = nullptr;
    decltype(&SDL_GetModState) GetModState = nullptr;
    decltype(&SDL_GetMouseState) GetMouseState = nullptr;
    decltype(&SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&SDL_GetWindowSurface) GetWindowSurface = nullptr;
    decltype(&SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&SDL_PollEvent) PollEvent = nullptr;
    decltype(&SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&SDL_StartTextInput) StartTextInput = nullptr;
    decltype(&SDL_UpdateWindowSurfaceRects) UpdateWindowSurfaceRects = nullptr;
    decltype(&SDL_UpperBlit) UpperBlit = nullptr;
    decltype(&SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
};

}  // namespace halden
