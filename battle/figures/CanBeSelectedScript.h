#pragma once

#include "engine/core/Component.h"

namespace battle {

/// A marker that content puts on objects the player may select; it holds nothing and does nothing.
class CanBeSelectedScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace battle
