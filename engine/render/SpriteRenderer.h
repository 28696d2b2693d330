#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite at its object's transform. The component's enabled flag is whether it is shown.
class SpriteRenderer final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("sortingOrder", sortingOrder);
    }

    std::shared_ptr<Sprite> sprite;  ///< may be absent: nothing is drawn
    Color color;                     ///< tint, multiplied with the sprite's own colour
    int sortingOrder = 0;            ///< higher draws later (on top)
};

}  // namespace engine
