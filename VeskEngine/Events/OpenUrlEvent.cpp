/*
 * Passes a configured link to the link service and turns the outcome into a log line tied to the
 * emitter. An empty link stops before the service is asked; the four results differ only in what
 * is logged, and none is reported back to the list that ran the event.
 */
#include "VeskEngine/Events/OpenUrlEvent.h"

#include "engine/content/PrintableText.h"
#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/links/LinkService.h"

GW_REGISTER_POLYMORPHIC(OpenUrlEvent, VeskEngine::Events::IEvent);

void OpenUrlEvent::Execute(engine::Transform* emitter) {
    if (m_strUrl.empty()) {
        engine::Log::Error("OpenUrlEvent: no link is set (m_strUrl), so nothing was opened", emitter);
        return;
    }
    // The link is quoted as printable text: a designer's typo must not split or garble the log line.
    const std::string shown = engine::PrintableText(m_strUrl);
    std::string reason;
    // Open gets the raw m_strUrl, since the printable copy is for the log only; it also receives
    // reason, which the three cases other than Opened quote.
    switch (engine::LinkService::Get().Open(m_strUrl, reason)) {
        case engine::LinkService::Result::Opened:
            engine::Log::Info("OpenUrlEvent: opened " + shown, emitter);
            break;
        // Logged as information, not a warning, because a run without a desktop is an expected
        // setup.
        case engine::LinkService::Result::NoOpener:
            engine::Log::Info("OpenUrlEvent: would open " + shown + " (" + reason + ")", emitter);
            break;
        case engine::LinkService::Result::Refused:
            engine::Log::Warning("OpenUrlEvent: " + shown + " was not opened: " + reason, emitter);
            break;
        case engine::LinkService::Result::Failed:
            engine::Log::Warning("OpenUrlEvent: the desktop could not open " + shown + ": " + reason,
                                 emitter);
            break;
    }
}
