#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace VeskEngine::Events {

/// Three designer lists for the pointer on the object's 2D collider, seen through the main camera: one
/// when the pointer comes over it, one when it leaves, one for every press. They run through the list
/// runner with the own transform as emitter, so an empty slot is skipped with an error and the rest runs.
class MouseInteractionEvents final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_enterHoverEvents", _enterHoverEvents);
        v("_exitHoverEvents", _exitHoverEvents);
        v("_clickedEvents", _clickedEvents);
        v("_isHovering", _isHovering);
    }

    // Editor fields.
    EventList<IEvent> _enterHoverEvents;
    EventList<IEvent> _exitHoverEvents;
    EventList<IEvent> _clickedEvents;
    /// The pointer is over the object and the enter list has run.
    bool _isHovering = false;

    /// Every frame the pointer is over the collider: the enter list, once per visit.
    void OnMouseOver() override;
    /// The pointer left the collider: the exit list, if the enter list ran.
    void OnMouseExit() override;
    /// A press on the collider: the click list, hovering or not.
    void OnMouseDown() override;
};

}  // namespace VeskEngine::Events
