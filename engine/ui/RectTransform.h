#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// An axis-aligned rectangle in pixels: its lower left corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;

    /// The lower left corner.
    [[nodiscard]] constexpr Vector2 Min() const noexcept { return {x, y}; }
    /// The upper right corner.
    [[nodiscard]] constexpr Vector2 Max() const noexcept { return {x + width, y + height}; }
    /// Width and height.
    [[nodiscard]] constexpr Vector2 Size() const noexcept { return {width, height}; }
    /// The middle point.
    [[nodiscard]] constexpr Vector2 Center() const noexcept { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Whether `point` lies inside, edges included.
    [[nodiscard]] constexpr bool Contains(Vector2 point) const noexcept {
        return point.x >= x && point.y >= y && point.x <= x + width && point.y <= y + height;
    }
};

/// The placement of a UI element inside its parent's rectangle (the nearest ancestor with a RectTransform,
/// or the screen for an element right under a Canvas). It sits beside the object's Transform; the UI reads
/// its placement from here, not from the Transform's position. Only the Transform's local scale (x, y)
/// counts: it scales the element around its pivot, children included. Rotation is not applied to UI.
///
/// The stored values are the anchors, the pivot, the anchored position and the size delta:
/// - the anchors (fractions of the parent's rectangle) give a reference rectangle in the parent;
/// - offsetMin / offsetMax are the distances of the element's lower left / upper right corners from the
///   reference rectangle's lower left / upper right corners;
/// - sizeDelta = offsetMax - offsetMin; anchoredPosition = offsetMin + sizeDelta * pivot, the pivot's
///   distance from the anchors' own pivot point.
/// Setting anchors or the pivot keeps the anchored position and size delta (the rectangle follows);
/// setting an offset moves that one edge and keeps the other.
class RectTransform final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("anchorMin", m_anchorMin);
        v("anchorMax", m_anchorMax);
        v("pivot", m_pivot);
        v("anchoredPosition", m_anchoredPosition);
        v("sizeDelta", m_sizeDelta);
        v("raycastTarget", raycastTarget);
    }

    /// Whether the element takes pointer input (and so blocks the world under it) even without a
    /// Button, Toggle or Slider on it: panels, images that swallow presses, drop zones.
    bool raycastTarget = false;

    /// The lower left anchor, as fractions of the parent rectangle.
    [[nodiscard]] Vector2 AnchorMin() const noexcept { return m_anchorMin; }
    /// Sets the lower left anchor; the anchored position and size delta stay.
    void SetAnchorMin(Vector2 anchor) noexcept { m_anchorMin = anchor; }
    /// The upper right anchor, as fractions of the parent rectangle.
    [[nodiscard]] Vector2 AnchorMax() const noexcept { return m_anchorMax; }
    /// Sets the upper right anchor; the anchored position and size delta stay.
    void SetAnchorMax(Vector2 anchor) noexcept { m_anchorMax = anchor; }
    /// The point the element is placed, scaled and sized around, as fractions of its own rectangle.
    [[nodiscard]] Vector2 Pivot() const noexcept { return m_pivot; }
    /// Sets the pivot; the anchored position and size delta stay, so the rectangle moves.
    void SetPivot(Vector2 pivot) noexcept { m_pivot = pivot; }
    /// The pivot's distance from the anchors' own pivot point, in the parent's pixels.
    [[nodiscard]] Vector2 AnchoredPosition() const noexcept { return m_anchoredPosition; }
    /// Moves the element: its pivot's distance from the anchors' pivot point.
    void SetAnchoredPosition(Vector2 position) noexcept { m_anchoredPosition = position; }
    /// How much larger than its anchor rectangle the element is.
    [[nodiscard]] Vector2 SizeDelta() const noexcept { return m_sizeDelta; }
    /// Sets how much larger than its anchor rectangle the element is; it grows around its pivot.
    void SetSizeDelta(Vector2 size) noexcept { m_sizeDelta = size; }

    /// The lower left corner's offset from the lower left anchor.
    [[nodiscard]] Vector2 OffsetMin() const noexcept;
    /// Moves the lower left corner; the upper right corner stays.
    void SetOffsetMin(Vector2 offset) noexcept;
    /// The upper right corner's offset from the upper right anchor.
    [[nodiscard]] Vector2 OffsetMax() const noexcept;
    /// Moves the upper right corner; the lower left corner stays.
    void SetOffsetMax(Vector2 offset) noexcept;

    /// The element's rectangle in its own unscaled space, whose origin is the pivot.
    [[nodiscard]] Rect LocalRect() const;
    /// The element's rectangle in screen pixels (origin bottom left), through every parent rect and scale.
    [[nodiscard]] Rect ScreenRect() const;
    /// Where the pivot is on the screen, in pixels.
    [[nodiscard]] Vector2 ScreenPosition() const;
    /// Moves the element so that its pivot lands on `pixels` (a screen point, origin bottom left), by
    /// changing its anchored position. Meant for elements of a screen-space canvas.
    void PlaceAtScreenPoint(Vector2 pixels);

    /// The RectTransform this one is placed in (the nearest ancestor that has one, stopping at a Canvas),
    /// or nullptr when the parent rectangle is the screen. Valid for the current call only.
    [[nodiscard]] RectTransform* ParentRect() const;

    /// How an element sits in its parent's space: its rectangle around its pivot, its pivot's point in the
    /// parent's space and its scale. For walks down a canvas that place every element once (the UI hit
    /// test) instead of once for each of its descendants; the numbers are the ones LocalRect and
    /// ScreenRect work out on their own.
    struct Placed {
        Rect local;
        Vector2 pivot;
        Vector2 scale;
    };
    /// This element's placement in `parentSpace`: the LocalRect of the element it is placed in, or the
    /// CanvasSpace of its canvas.
    [[nodiscard]] Placed PlaceIn(const Rect& parentSpace) const;
    /// The space the elements right under a canvas of this scale are placed in: the screen in layout units.
    [[nodiscard]] static Rect CanvasSpace(float canvasScale) noexcept;
    /// The screen rectangle of the element placed by chain.back(), itself inside the ones before it
    /// (outermost first, the canvas not among them), under a canvas of `canvasScale`.
    [[nodiscard]] static Rect ScreenRectOf(const std::vector<Placed>& chain, float canvasScale);

private:
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchoredPosition;
    Vector2 m_sizeDelta{100.0f, 100.0f};
};

}  // namespace engine
