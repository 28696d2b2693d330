#pragma once

#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

/// Opens a web link with the desktop's own program for links (the window build's SdlLinkOpener).
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    /// Hands `url` to the desktop. Returns false with the reason in `error` when the desktop refused it.
    virtual bool Open(const std::string& url, std::string& error) = 0;
};

/// The running engine's way out to web links. Only http and https links of printable text leave the
/// game; without an opener (headless runs, tests) nothing leaves it, and the caller is told so.
class LinkService final : public EngineSystem {
public:
    /// What became of a link.
    enum class Result {
        Opened,    ///< handed to the desktop's opener
        NoOpener,  ///< a good link, but this run has no opener (headless): nothing opened
        Refused,   ///< not a link the game opens (another scheme, no host, spaces or control characters)
        Failed     ///< the desktop's opener could not open it
    };

    /// The running engine's link service.
    [[nodiscard]] static LinkService& Get();

    /// Opens links through `opener` (nullptr: none). The caller owns it and must set nullptr again
    /// before it goes, unless it outlives the engine.
    void SetOpener(LinkOpener* opener) noexcept { m_opener = opener; }
    [[nodiscard]] LinkOpener* Opener() const noexcept { return m_opener; }

    /// Opens `url` when it is a link the game opens; `reason` says why not otherwise.
    Result Open(const std::string& url, std::string& reason);

    /// Whether `url` is an http or https link with a host, of printable text without spaces; when not,
    /// `reason` says what is wrong with it.
    [[nodiscard]] static bool IsOpenableLink(std::string_view url, std::string& reason);

private:
    LinkOpener* m_opener = nullptr;
};

}  // namespace engine
