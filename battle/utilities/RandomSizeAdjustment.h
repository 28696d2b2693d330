#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace battle {

/// Varies the size of scenery: when its content is loaded (the editor's validation step) its object's
/// local scale becomes (v, v, v) for one entry v of `_valueLists`, chosen uniformly. It does nothing while
/// the game runs. A template is loaded once, so every copy of it shares the size drawn for it.
class RandomSizeAdjustment final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_valueLists", _valueLists);
    }

    /// Draws the size with the engine's random source; with an empty list, or with no engine running (the
    /// start-up check of the content), it leaves the scale as it is.
    void OnValidate() override;

    std::vector<float> _valueLists{0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
};

}  // namespace battle
