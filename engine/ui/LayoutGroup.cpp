#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

GW_REGISTER_COMPONENT(LayoutGroup);

namespace {

constexpr Vector2 Mul(Vector2 a, Vector2 b) noexcept {
    return {a.x * b.x, a.y * b.y};
}

// How far along the free space the alignment puts the children: x from the left, y from the top
// (0, a half or all of it).
Vector2 Fraction(LayoutGroup::Alignment alignment) noexcept {
    const int index = static_cast<int>(alignment);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

// The child's RectTransform when it takes part: active, not on its way out, and a UI element.
RectTransform* Placed(const Object& child) {
    if (!child.ActiveSelf() || child.IsBeingDestroyed()) return nullptr;
    return child.GetComponent<RectTransform>();
}

// The child's size in the group's space, as RectTransform::PlaceIn works it out.
Vector2 SizeIn(const RectTransform& rect, const Rect& space) noexcept {
    return Mul(rect.AnchorMax() - rect.AnchorMin(), space.Size()) + rect.SizeDelta();
}

// Moves the child so that its lower left corner lands on `corner` of the group's space. Worked out from
// the target alone, so placing a child that is already in place writes the very same number again.
void PlaceCorner(RectTransform& rect, const Rect& space, Vector2 corner) noexcept {
    const Vector2 anchorMin = space.Min() + Mul(rect.AnchorMin(), space.Size());
    const Vector2 anchorMax = space.Min() + Mul(rect.AnchorMax(), space.Size());
    const Vector2 anchorPivot = anchorMin + Mul(anchorMax - anchorMin, rect.Pivot());
    rect.SetAnchoredPosition(corner + Mul(rect.Pivot(), SizeIn(rect, space)) - anchorPivot);
}

struct Area {
    float minX, minY, maxX, maxY;
    [[nodiscard]] float Width() const noexcept { return maxX - minX; }
    [[nodiscard]] float Height() const noexcept { return maxY - minY; }
};

}  // namespace

void LayoutGroup::LayoutChildren() {
    Object& self = GetObject();
    // The space the children are placed in, as they see it themselves.
    Rect space;
    if (const auto* canvas = self.GetComponent<Canvas>())
        space = RectTransform::CanvasSpace(canvas->ScaleFactor());
    else if (const auto* rect = self.GetComponent<RectTransform>())
        space = rect->LocalRect();
    else
        return;

    const Area area{space.x + padding.left, space.y + padding.bottom, space.x + space.width - padding.right,
                    space.y + space.height - padding.top};
    const Vector2 align = Fraction(childAlignment);

    // Two walks over the children: one to measure, one to place, so nothing is kept between them.
    int count = 0;
    Vector2 total;
    for (const auto& child : self.Children()) {
        const RectTransform* rect = Placed(*child);
        if (rect == nullptr) continue;
        ++count;
        total += SizeIn(*rect, space);
    }
    if (count == 0) return;
    const float gaps = static_cast<float>(count - 1);

    switch (arrangement) {
        case Arrangement::Horizontal: {
            float x = area.minX + (area.Width() - (total.x + spacing.x * gaps)) * align.x;
            for (const auto& child : self.Children()) {
                RectTransform* rect = Placed(*child);
                if (rect == nullptr) continue;
                const Vector2 size = SizeIn(*rect, space);
                const float y = area.maxY - size.y - (area.Height() - size.y) * align.y;
                PlaceCorner(*rect, space, {x, y});
                x += size.x + spacing.x;
            }
            break;
        }
        case Arrangement::Vertical: {
            float top = area.maxY - (area.Height() - (total.y + spacing.y * gaps)) * align.y;
            for (const auto& child : self.Children()) {
                RectTransform* rect = Placed(*child);
                if (rect == nullptr) continue;
                const Vector2 size = SizeIn(*rect, space);
                const float x = area.minX + (area.Width() - size.x) * align.x;
                PlaceCorner(*rect, space, {x, top - size.y});
                top -= size.y + spacing.y;
            }
            break;
        }
        case Arrangement::Grid: {
            int columns = constraintCount;
            if (columns <= 0) {
                // As many columns as fit; a small allowance keeps an exact fit from rounding down.
                const float step = cellSize.x + spacing.x;
                const float fit = step > 0.0f ? std::floor((area.Width() + spacing.x) / step + 1e-4f) : 0.0f;
                columns = fit >= 1.0f ? static_cast<int>(std::min(fit, static_cast<float>(count))) : 1;
            }
            const int used = std::min(columns, count);
            const int rows = (count + columns - 1) / columns;
            const float blockWidth =
                static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x;
            const float blockHeight =
                static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
            const float left = area.minX + (area.Width() - blockWidth) * align.x;
            const float top = area.maxY - (area.Height() - blockHeight) * align.y;
            int index = 0;
            for (const auto& child : self.Children()) {
                RectTransform* rect = Placed(*child);
                if (rect == nullptr) continue;
                const int column = index % columns;
                const int row = index / columns;
                ++index;
                rect->SetSizeDelta(cellSize - Mul(rect->AnchorMax() - rect->AnchorMin(), space.Size()));
                const float x = left + static_cast<float>(column) * (cellSize.x + spacing.x);
                const float y =
                    top - static_cast<float>(row + 1) * cellSize.y - static_cast<float>(row) * spacing.y;
                PlaceCorner(*rect, space, {x, y});
            }
            break;
        }
    }
}

}  // namespace engine
