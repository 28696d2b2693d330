#pragma once

#include "VeskEngine/Events/Events.h"
#include "engine/core/Component.h"

namespace campaign {

/// A level's marker on the map. Its object needs a 2D collider, through which the world pointer reaches
/// it: hovering runs `_enterHoverEvents` once when the pointer comes over it and `_exitHoverEvents` when
/// it leaves; a press runs `_clickedEvents` and opens the level's panel. All three lists run with the
/// marker's transform as emitter. A marker cannot be used while the level panel is shown or while its
/// level is locked; then it ignores the pointer altogether.
class MapUIElement final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_levelNumber", _levelNumber);
        v("_enterHoverEvents", _enterHoverEvents);
        v("_exitHoverEvents", _exitHoverEvents);
        v("_clickedEvents", _clickedEvents);
    }

    /// Whether the marker ignores the pointer: no map controller runs, its panel is shown, or this
    /// marker's level is not open.
    [[nodiscard]] bool CheckIfElementCannotBeUsed() const;

    /// Reports a level number that has no row on the running map (the marker would never work).
    void Start() override;
    /// The pointer is over the marker (every frame it is): starts hovering.
    void OnMouseOver() override;
    /// The pointer left the marker: stops hovering.
    void OnMouseExit() override;
    /// The pointer was pressed on the marker: hovering ends without the exit list, then the level's panel
    /// opens.
    void OnMouseDown() override;

    // Editor fields.
    /// The level number: the marker's row in the controller's levelList.
    int _levelNumber = 0;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _enterHoverEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _exitHoverEvents;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _clickedEvents;

    /// Whether the pointer is over the marker as far as the marker has taken notice.
    bool _isHovering = false;
};

}  // namespace campaign
