#pragma once

#include "engine/core/Asset.h"

namespace battle {

/// An asset kind with no fields; levels keep their waves themselves.
class SpawnLevelsData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& /*v*/) {}
};

}  // namespace battle
