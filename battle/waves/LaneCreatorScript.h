#pragma once

#include "engine/core/Component.h"

namespace battle {

/// Marks an object that lanes are made under; it has no fields and does nothing.
class LaneCreatorScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace battle
