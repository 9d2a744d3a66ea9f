// SDL2's functions, found in the library when the first window opens.
#include "app/SdlLibrary.h"

#include <dlfcn.h>

#include <optional>

namespace halden {
namespace {

// The library's name as its package installs it: the one the linker
// would have recorded.
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

template <class Function>
bool Find(void* library, const char* name, Function& into, std::string& error) {
    into = reinterpret_cast<Function>(::dlsym(library, name));
    if (!into) {
        error = std::string(kLibrary) + " has no " + name;
    }
    return into != nullptr;
}

std::optional<SdlLibrary> Opened(std::string& error) {
    // Kept for the process: SDL's own threads and exit handlers live in it.
    // Bound lazily, so only what the window and SDL's chosen drivers call is
    // looked up; the functions the window needs are checked below.
    void* library = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (!library) {
        const char* reason = ::dlerror();
        error = reason ? reason : std::string(kLibrary) + " cannot be loaded";
        return std::nullopt;
    }
    SdlLibrary sdl;
#define HALDEN_SDL_FIND(name) Find(library, "SDL_" #name, sdl.name, error)
    const bool found = HALDEN_SDL_FIND(CreateRGBSurfaceWithFormatFrom) &&
                       HALDEN_SDL_FIND(CreateWindow) && HALDEN_SDL_FIND(DestroyWindow) &&
                       HALDEN_SDL_FIND(FreeSurface) && HALDEN_SDL_FIND(GetCurrentVideoDriver) &&
                       HALDEN_SDL_FIND(GetError) && HALDEN_SDL_FIND(GetModState) &&
                       HALDEN_SDL_FIND(GetMouseState) && HALDEN_SDL_FIND(GetWindowSize) &&
                       HALDEN_SDL_FIND(GetWindowSurface) && HALDEN_SDL_FIND(InitSubSystem) &&
                       HALDEN_SDL_FIND(PollEvent) && HALDEN_SDL_FIND(QuitSubSystem) &&
                       HALDEN_SDL_FIND(SetHintWithPriority) && HALDEN_SDL_FIND(StartTextInput) &&
                       HALDEN_SDL_FIND(UpdateWindowSurfaceRects) && HALDEN_SDL_FIND(UpperBlit) &&
                       HALDEN_SDL_FIND(WaitEventTimeout);
#undef HALDEN_SDL_FIND
    return found ? std::optional<SdlLibrary>(sdl) : std::nullopt;
}

}  // namespace

const SdlLibrary* SdlLibrary::Load(std::string& error) {
    static std::string failure;
    static const std::optional<SdlLibrary> library = Opened(failure);
    if (!library) {
        error = failure;
        return nullptr;
    }
    return &*library;
}

}  // namespace halden
