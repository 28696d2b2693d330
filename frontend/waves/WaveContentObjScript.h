#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace frontend {

/// One icon of the wave strip: an enemy's picture with the number of that enemy coming.
class WaveContentObjScript final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_text", _text);
        v("_image", _image);
    }

    /// Shows `text` (absent: nothing) and the picture `texture`.
    void SetImageAndText(std::shared_ptr<engine::Sprite> texture, const std::string* text);

    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Image> _image;
};

}  // namespace frontend
