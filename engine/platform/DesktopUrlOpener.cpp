/*
 * Passes an address to SDL_OpenURL, which returns 0 on success, and logs SDL's error text
 * otherwise.
 */
#include "engine/platform/DesktopUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool OpenWithDesktop(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Warning(std::string("the desktop could not open the link: ") + SDL_GetError());
    return false;
}

}  // namespace engine
