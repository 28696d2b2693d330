#pragma once

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// A layout container: it places the active children of its object, in child order, inside its own
/// rectangle less its padding, with `spacing` between them. It keeps them placed while children come and
/// go, are switched on or off or change size: it places them when it is enabled and again in every
/// LateUpdate, so whatever a frame's Update, routines or UI handlers added, removed or re-parented is in
/// place before the frame is drawn. A child whose destruction is pending already counts as gone.
///
/// Only children with a RectTransform take part; their own anchors and pivot stay as they are, the group
/// sets their anchored position (and, in a grid, their size). Sizes are the children's own rectangles,
/// unscaled, as a child's local scale only scales it around its pivot.
///
/// - Horizontal: children side by side from the left, `spacing.x` apart; the row as a whole is aligned
///   left, centred or right by `childAlignment`, each child at the top, middle or bottom of the area.
/// - Vertical: children one under the other from the top, `spacing.y` apart; the column is aligned top,
///   middle or bottom, each child left, centred or right.
/// - Grid: every child takes `cellSize`; cells fill rows from the upper left, `constraintCount` columns
///   wide (0 or less: as many as fit the area's width, at least one), `spacing` apart; the block of cells
///   is aligned by `childAlignment`.
///
/// The object needs a RectTransform of its own (or a Canvas, whose space is the screen); without one the
/// group places nothing.
class LayoutGroup final : public Component {
public:
    enum class Arrangement { Horizontal, Vertical, Grid };
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    /// Space kept free inside the group's rectangle, in the group's own units.
    struct Padding {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;

        template <class V>
        void Reflect(V& v) {
            v("left", left);
            v("right", right);
            v("top", top);
            v("bottom", bottom);
        }
    };

    template <class V>
    void Reflect(V& v) {
        v("arrangement", arrangement);
        v("padding", padding);
        v("spacing", spacing);
        v("childAlignment", childAlignment);
        v("cellSize", cellSize);
        v("constraintCount", constraintCount);
    }

    Arrangement arrangement = Arrangement::Horizontal;
    Padding padding;
    /// Gap between neighbours: x between columns, y between rows.
    Vector2 spacing;
    Alignment childAlignment = Alignment::UpperLeft;
    /// The size of every child in a grid.
    Vector2 cellSize{100.0f, 100.0f};
    /// Columns of a grid; 0 or less fits as many as the width holds.
    int constraintCount = 0;

    /// Places the children now (the group does so on its own when enabled and in every LateUpdate).
    void LayoutChildren();

    void OnEnable() override { LayoutChildren(); }
    void LateUpdate() override { LayoutChildren(); }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::LayoutGroup::Arrangement> {
    using E = engine::LayoutGroup::Arrangement;
    static constexpr engine::EnumName<E> values[] = {
        {E::Horizontal, "Horizontal"}, {E::Vertical, "Vertical"}, {E::Grid, "Grid"}};
};

template <>
struct engine::EnumNames<engine::LayoutGroup::Alignment> {
    using E = engine::LayoutGroup::Alignment;
    static constexpr engine::EnumName<E> values[] = {
        {E::UpperLeft, "UpperLeft"},   {E::UpperCenter, "UpperCenter"},   {E::UpperRight, "UpperRight"},
        {E::MiddleLeft, "MiddleLeft"}, {E::MiddleCenter, "MiddleCenter"}, {E::MiddleRight, "MiddleRight"},
        {E::LowerLeft, "LowerLeft"},   {E::LowerCenter, "LowerCenter"},   {E::LowerRight, "LowerRight"},
    };
};
