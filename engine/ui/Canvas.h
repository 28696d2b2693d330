#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The root of a screen-space overlay UI: its rectangle is the whole screen (engine::Input's screen size)
/// and it draws over the camera's view. Elements are the objects below it that have a RectTransform.
/// Of two canvases the one with the higher sortingOrder is drawn (and hit) on top; on a tie the later one
/// in hierarchy order is. A canvas that wakes makes sure the UI pointer dispatch (UiPointer) runs.
///
/// With a reference resolution the canvas lays its elements out in units of that resolution and scales
/// them to the screen, so one layout fits every window: the scale is the screen's width over the
/// reference width and its height over the reference height, blended in log space by matchWidthOrHeight
/// (0 follows the width, 1 the height). Without one (either side 0 or less) a unit is a pixel.
class Canvas final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("sortingOrder", sortingOrder);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    int sortingOrder = 0;  ///< higher draws later (on top)
    Vector2 referenceResolution{0.0f, 0.0f};
    float matchWidthOrHeight = 0.0f;  ///< clamped to [0, 1]

    /// Screen pixels per layout unit (1 without a reference resolution).
    [[nodiscard]] float ScaleFactor() const noexcept;

    /// The screen in pixels: (0, 0, Input::ScreenWidth(), Input::ScreenHeight()).
    [[nodiscard]] static Rect ScreenRect() noexcept;

    /// Makes sure the UI pointer dispatch runs in this engine.
    void Awake() override;

private:
    [[nodiscard]] float Scale() const noexcept;

    // The last scale worked out and what it was worked out from: every element's rectangle asks for it.
    mutable float m_scale = 1.0f;
    mutable int m_scaleWidth = -1;
    mutable int m_scaleHeight = -1;
    mutable Vector2 m_scaleResolution{-1.0f, -1.0f};
    mutable float m_scaleMatch = -1.0f;
};

}  // namespace engine
