#pragma once

#include <string>

#include "engine/core/Asset.h"

namespace engine {

/// A sound named in content. Without a sound file the window build plays a generated tone of its length.
class AudioClip final : public Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("file", file);
        v("length", length);
    }

    /// A length that is negative or not a number is logged as an error and becomes 0.
    void OnValidate() override;

    std::string file;     ///< sound file under content/audio/, "" for a generated tone
    float length = 1.0f;  ///< seconds at pitch 1
};

}  // namespace engine
