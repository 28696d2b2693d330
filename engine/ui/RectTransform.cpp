#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) noexcept {
    return {a.x * b.x, a.y * b.y};
}

// x / s, or 0 where the scale is 0 (a collapsed element maps everything onto its pivot).
constexpr Vector2 Unscale(Vector2 v, Vector2 s) noexcept {
    return {s.x != 0.0f ? v.x / s.x : 0.0f, s.y != 0.0f ? v.y / s.y : 0.0f};
}

// How one element sits in its parent's space: where its pivot is and how it is scaled.
struct Placement {
    Vector2 pivot;  // the pivot's point in the parent's space
    Vector2 scale;
};

bool IsCanvas(const RectTransform& rect) {
    return rect.GetObject().GetComponent<Canvas>() != nullptr;
}

// Screen pixels per layout unit for the elements placed by `object`: its canvas's scale (1 outside any).
float ScaleOf(const Object& object) {
    for (const Object* o = &object; o != nullptr; o = o->Parent())
        if (const auto* canvas = o->GetComponent<Canvas>()) return canvas->ScaleFactor();
    return 1.0f;
}

// The rectangle of the space `rect`'s children are placed in: the canvas's layout space (the screen in
// layout units) for a canvas or for no rect at all, else the element's own rectangle around its pivot.
Rect SpaceRect(const RectTransform* rect, const Object& of) {
    if (rect == nullptr || IsCanvas(*rect)) return RectTransform::CanvasSpace(ScaleOf(of));
    return rect->LocalRect();
}

Placement PlacementOf(const RectTransform& rect) {
    const RectTransform::Placed placed = rect.PlaceIn(SpaceRect(rect.ParentRect(), rect.GetObject()));
    return {placed.pivot, placed.scale};
}

// One step of a point from an element's own space into its parent's.
Vector2 IntoParent(Vector2 pivot, Vector2 scale, Vector2 point) noexcept {
    return pivot + Mul(scale, point);
}

// A point of `rect`'s own space on the screen. A canvas's space is the screen in layout units, and so
// is the space of an element outside any rect.
Vector2 ToScreen(const RectTransform& start, Vector2 point) {
    const RectTransform* rect = &start;
    for (; rect != nullptr && !IsCanvas(*rect); rect = rect->ParentRect()) {
        const Placement placement = PlacementOf(*rect);
        point = IntoParent(placement.pivot, placement.scale, point);
    }
    return point * ScaleOf(start.GetObject());
}

// The screen rectangle spanned by two corners already on the screen.
Rect Spanned(Vector2 a, Vector2 b) noexcept {
    const Vector2 min{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 max{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

// A screen point in `rect`'s own space.
Vector2 FromScreen(const RectTransform* rect, const Object& of, Vector2 point) {
    if (rect == nullptr || IsCanvas(*rect)) return point / ScaleOf(of);
    const Vector2 inParent = FromScreen(rect->ParentRect(), rect->GetObject(), point);
    const Placement placement = PlacementOf(*rect);
    return Unscale(inParent - placement.pivot, placement.scale);
}

}  // namespace

Vector2 RectTransform::OffsetMin() const noexcept {
    return m_anchoredPosition - Mul(m_sizeDelta, m_pivot);
}

Vector2 RectTransform::OffsetMax() const noexcept {
    return m_anchoredPosition + Mul(m_sizeDelta, Vector2{1.0f, 1.0f} - m_pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) noexcept {
    const Vector2 delta = offset - OffsetMin();
    m_sizeDelta -= delta;
    m_anchoredPosition += Mul(delta, Vector2{1.0f, 1.0f} - m_pivot);
}

void RectTransform::SetOffsetMax(Vector2 offset) noexcept {
    const Vector2 delta = offset - OffsetMax();
    m_sizeDelta += delta;
    m_anchoredPosition += Mul(delta, m_pivot);
}

RectTransform* RectTransform::ParentRect() const {
    for (const Object* o = GetObject().Parent(); o != nullptr; o = o->Parent()) {
        if (auto* rect = o->GetComponent<RectTransform>()) return rect;
        if (o->GetComponent<Canvas>() != nullptr) return nullptr;
    }
    return nullptr;
}

RectTransform::Placed RectTransform::PlaceIn(const Rect& parent) const {
    const Vector2 size = Mul(m_anchorMax - m_anchorMin, parent.Size()) + m_sizeDelta;
    const Vector2 min = -Mul(m_pivot, size);
    const Vector2 anchorMin = parent.Min() + Mul(m_anchorMin, parent.Size());
    const Vector2 anchorMax = parent.Min() + Mul(m_anchorMax, parent.Size());
    const Vector2 anchorPivot = anchorMin + Mul(anchorMax - anchorMin, m_pivot);
    const Vector3 scale = GetTransform().LocalScale();
    return {{min.x, min.y, size.x, size.y}, anchorPivot + m_anchoredPosition, {scale.x, scale.y}};
}

Rect RectTransform::CanvasSpace(float canvasScale) noexcept {
    const Rect screen = Canvas::ScreenRect();
    return {0.0f, 0.0f, screen.width / canvasScale, screen.height / canvasScale};
}

Rect RectTransform::ScreenRectOf(const std::vector<Placed>& chain, float canvasScale) {
    if (chain.empty()) return Canvas::ScreenRect();
    Vector2 a = chain.back().local.Min();
    Vector2 b = chain.back().local.Max();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        a = IntoParent(it->pivot, it->scale, a);
        b = IntoParent(it->pivot, it->scale, b);
    }
    return Spanned(a * canvasScale, b * canvasScale);
}

Rect RectTransform::LocalRect() const {
    if (IsCanvas(*this)) return Canvas::ScreenRect();
    return PlaceIn(SpaceRect(ParentRect(), GetObject())).local;
}

Rect RectTransform::ScreenRect() const {
    if (IsCanvas(*this)) return Canvas::ScreenRect();
    const Rect local = LocalRect();
    return Spanned(ToScreen(*this, local.Min()), ToScreen(*this, local.Max()));
}

Vector2 RectTransform::ScreenPosition() const {
    if (IsCanvas(*this)) return Canvas::ScreenRect().Center();
    return ToScreen(*this, Vector2{});
}

void RectTransform::PlaceAtScreenPoint(Vector2 pixels) {
    if (IsCanvas(*this)) return;  // a canvas is the screen; it does not move
    const Vector2 inParent = FromScreen(ParentRect(), GetObject(), pixels);
    const Vector2 now = PlacementOf(*this).pivot;
    m_anchoredPosition += inParent - now;
}

}  // namespace engine
