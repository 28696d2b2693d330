/*
 * Passes a link to SDL_OpenURL, whose 0 means success, and gives each failure a non-empty message.
 */
#include "engine/links/sdl_link_opener.h"

#include <SDL.h>

namespace engine {

bool SdlLinkOpener::Open(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    if (error.empty()) error = "the desktop could not open the link";
    return false;
}

}  // namespace engine
