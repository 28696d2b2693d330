#pragma once

#include "engine/core/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// A look shared by everything drawn with it. It is one asset for the whole run, so a colour set on it
/// shows on every renderer that uses it, in every scene.
class Material final : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("color", color);
    }

    Color color;  ///< white unless content says otherwise
};

}  // namespace engine
