#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

/// A polyline through a list of points (range circles, paths). Data only: the backend draws it. With
/// useWorldSpace the points are world positions; without, they are in the object's local space and move
/// with it. With loop the last point joins the first. The component's enabled flag is whether it is shown.
class LineRenderer final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("useWorldSpace", useWorldSpace);
        v("loop", loop);
        v("positions", m_positions);
        v("widthMultiplier", widthMultiplier);
        v("color", color);
        v("sortingOrder", sortingOrder);
    }

    bool useWorldSpace = true;
    bool loop = false;
    float widthMultiplier = 1.0f;  ///< line width in world units
    Color color;
    int sortingOrder = 0;  ///< higher draws later (on top)

    /// How many points there are.
    [[nodiscard]] std::size_t PositionCount() const noexcept { return m_positions.size(); }
    /// Sets how many points there are; new points start at the origin, extra ones are dropped.
    void SetPositionCount(std::size_t count) { m_positions.resize(count); }
    /// Point `index`; an index out of range gives the origin.
    [[nodiscard]] Vector3 GetPosition(std::size_t index) const noexcept {
        return index < m_positions.size() ? m_positions[index] : Vector3{};
    }
    /// Sets point `index`. An index out of range is logged as an error and changes nothing.
    void SetPosition(std::size_t index, const Vector3& position) {
        if (index >= m_positions.size()) {
            Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of range (" +
                           std::to_string(m_positions.size()) + " positions)",
                       this);
            return;
        }
        m_positions[index] = position;
    }
    /// Replaces every point (and the count).
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    /// Every point, in order.
    [[nodiscard]] const std::vector<Vector3>& Positions() const noexcept { return m_positions; }
    /// Point `index` in world space (local points go through the object's transform).
    [[nodiscard]] Vector3 WorldPosition(std::size_t index) const {
        const Vector3 point = GetPosition(index);
        return useWorldSpace ? point : GetTransform().TransformPoint(point);
    }

private:
    std::vector<Vector3> m_positions;
};

}  // namespace engine
