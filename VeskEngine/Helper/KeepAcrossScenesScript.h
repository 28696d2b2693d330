#pragma once

#include "engine/core/Component.h"

namespace VeskHelper {

/// Keeps its object, with its state, when another scene loads. On an object that is not a root of its
/// scene it keeps the whole tree of the object's root (and the engine warns that it does).
class KeepAcrossScenesScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Marks the object to survive scene loads.
    void Awake() override;
};

}  // namespace VeskHelper
