#pragma once

#include <string>

#include "VeskEngine/Events/Events.h"

/// An event that opens a web link with the desktop's program for links. Only http and https links leave
/// the game; in a run without a desktop (headless, tests) the link is written to the log instead.
class OpenUrlEvent final : public VeskEngine::Events::IEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_strUrl", m_strUrl);
    }

    /// Opens `m_strUrl`. An empty link is an error, a link of another kind a warning; neither opens
    /// anything, and the list goes on.
    void Execute(engine::Transform* emitter) override;

    std::string m_strUrl;  ///< the link to open
};
