#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// The components of `object` a callback goes to (all but its transform, which has no handlers), taken
/// before any of them runs, so that a callback that adds, removes or destroys components cannot upset
/// the loop over them. Each entry tests absent once its component is destroyed.
[[nodiscard]] inline std::vector<Ref<Component>> Receivers(const Object& object) {
    std::vector<Ref<Component>> out;
    const auto& components = object.Components();
    out.reserve(components.size());
    for (std::size_t i = 1; i < components.size(); ++i) out.emplace_back(components[i].get());
    return out;
}

}  // namespace engine
