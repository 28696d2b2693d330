#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The root of a screen-space overlay UI: its rectangle is the whole screen (engine::Input's screen size)
/// and it draws over the camera's view. Elements are the objects below it that have a RectTransform.
/// Of two canvases the one with the higher sortingOrder is drawn (and hit) on top; on a tie the later one
/// in hierarchy order is. A canvas that wakes makes sure the UI pointer dispatch (UiPointer) runs.
class Canvas final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("sortingOrder", sortingOrder);
    }

    int sortingOrder = 0;  ///< higher draws later (on top)

    /// The screen in pixels: (0, 0, Input::ScreenWidth(), Input::ScreenHeight()).
    [[nodiscard]] static Rect ScreenRect() noexcept;

    /// Makes sure the UI pointer dispatch runs in this engine.
    void Awake() override;
};

}  // namespace engine
