#pragma once

#include <memory>

#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace battle {

/// The soldier picture on a chooser button: shows the full picture of one soldier type, on a sprite
/// renderer, a UI image or both.
class ClickAblePoolSoldier final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("SoldierTypeObject", SoldierTypeObject);
        v("_activatedImage", _activatedImage);
        v("_activatedUiImage", _activatedUiImage);
        v.Method("SetImages", &ClickAblePoolSoldier::SetImages);
    }

    /// Stores the type and gives each picture that is present the type's full picture. A null type is
    /// stored and leaves the pictures as they are.
    void SetImages(std::shared_ptr<battle::SoldierTypeObject> soldierTypeObject);

    /// Declared for listeners of a press on the picture; nothing raises it.
    engine::Signal<std::shared_ptr<battle::SoldierTypeObject>> OnClickOnSoldier;

    // Editor fields.
    /// The type shown.
    std::shared_ptr<battle::SoldierTypeObject> SoldierTypeObject;
    /// World variant of the picture; optional.
    engine::Ref<engine::SpriteRenderer> _activatedImage;
    /// Interface variant of the picture; optional.
    engine::Ref<engine::Image> _activatedUiImage;
};

}  // namespace battle
