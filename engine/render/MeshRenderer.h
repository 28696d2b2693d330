#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

/// A solid shape drawn with a material. The field of battle is drawn with sprites; no backend draws
/// meshes, so this is data that scene utilities switch (a placement pad's look) and tests read.
class MeshRenderer final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("material", material);
    }

    std::shared_ptr<Material> material;  ///< may be absent: nothing would be drawn
};

}  // namespace engine
