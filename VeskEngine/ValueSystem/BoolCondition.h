#pragma once

#include "VeskEngine/Events/Events.h"

namespace VeskValueSystem {

/// Holds when the boolean the list carries equals `True`.
class BoolCondition final : public VeskEngine::Events::IBoolCondition {
public:
    template <class V>
    void Reflect(V& v) {
        v("True", True);
    }

    /// The boolean the condition wants.
    bool True = false;

    /// The comparison; the emitter is not used.
    [[nodiscard]] bool Execute(engine::Transform* emitter, bool value) override;
};

}  // namespace VeskValueSystem
