#pragma once

#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// A picture named in content. Without an image file it is drawn as a labelled shape of its colour,
/// so content works before art exists; with one, the art is drawn as it is (renderers tint it).
class Sprite final : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("file", file);
        v("color", color);
        v("size", size);
    }

    std::string file;  ///< image file under content/sprites/, "" for none
    Color color{0.8f, 0.8f, 0.8f, 1.0f};
    Vector2 size{1.0f, 1.0f};  ///< world units at scale 1
};

}  // namespace engine
