#pragma once

#include <string>

#include "engine/links/LinkService.h"

namespace engine {

/// The window build's link opener: the desktop's program for links, through SDL.
class SdlLinkOpener final : public LinkOpener {
public:
    /// SDL_OpenURL; false with SDL's message when the desktop could not take the link.
    bool Open(const std::string& url, std::string& error) override;
};

}  // namespace engine
