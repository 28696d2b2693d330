#pragma once

#include <memory>
#include <string>

#include "battledata/SoldierTypeObject.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace campaign {

/// A soldier row widget: name, description, price and picture of one soldier type.
class SoldierChooseForLevelObject final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_name", _name);
        v("_description", _description);
        v("_points", _points);
        v("_image", _image);
        v("_selected", _selected);
        v.Method(
            "SetupObject",
            static_cast<void (SoldierChooseForLevelObject::*)(std::shared_ptr<battle::SoldierTypeObject>)>(
                &SoldierChooseForLevelObject::SetupObject));
    }

    [[nodiscard]] engine::Text* Name() const noexcept { return _name.Get(); }
    [[nodiscard]] engine::Text* Description() const noexcept { return _description.Get(); }
    [[nodiscard]] engine::Text* Points() const noexcept { return _points.Get(); }
    [[nodiscard]] engine::Image* Image() const noexcept { return _image.Get(); }

    /// Shows the name, description, price (decimal) and picture given.
    void SetupObject(const std::string& soldierName, const std::string& description, int points,
                     std::shared_ptr<engine::Sprite> imageSprite);
    /// Shows the type's name, description, price and full picture.
    void SetupObject(std::shared_ptr<battle::SoldierTypeObject> soldier);

    engine::Ref<engine::Text> _name;
    engine::Ref<engine::Text> _description;
    engine::Ref<engine::Text> _points;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _selected;  ///< not used
};

}  // namespace campaign
