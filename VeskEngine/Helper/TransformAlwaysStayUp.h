#pragma once

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"

/// Keeps its object upright in the world at the moments its configuration names: its world rotation
/// becomes the identity, clearing any tilt and spin, also what its parents give it.
class TransformAlwaysStayUp final : public engine::Component {
public:
    /// When the object is set upright; the moments combine.
    enum class ExecutionPhase : unsigned { None = 0, AtStart = 1, AtEnable = 2, AtUpdate = 4 };

    struct TransformAlwaysStayUpConfig {
        template <class V>
        void Reflect(V& v) {
            v("executionPhases", executionPhases);
        }

        ExecutionPhase executionPhases = ExecutionPhase::None;
    };

    template <class V>
    void Reflect(V& v) {
        v("config", config);
    }

    /// With AtStart: sets the object upright once.
    void Start() override;
    /// With AtEnable: sets the object upright each time the component becomes enabled, the first time too.
    void OnEnable() override;
    /// With AtUpdate: sets the object upright every frame.
    void Update() override;

    TransformAlwaysStayUpConfig config;

private:
    [[nodiscard]] bool Has(ExecutionPhase phase) const noexcept;
    void ApplyUprightRotation();
};

template <>
struct engine::EnumNames<TransformAlwaysStayUp::ExecutionPhase> {
    using P = TransformAlwaysStayUp::ExecutionPhase;
    static constexpr engine::EnumName<P> values[] = {
        {P::None, "None"}, {P::AtStart, "AtStart"}, {P::AtEnable, "AtEnable"}, {P::AtUpdate, "AtUpdate"}};
};
