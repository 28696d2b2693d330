/*
 * Fills one icon's label and picture, each skipped when unassigned.
 */
#include "frontend/waves/WaveContentObjScript.h"

#include "engine/content/Reflect.h"

namespace frontend {

GW_REGISTER_COMPONENT(WaveContentObjScript);

void WaveContentObjScript::SetImageAndText(std::shared_ptr<engine::Sprite> texture, const std::string* text) {
    if (_text) _text->text = text != nullptr ? *text : std::string();
    // A null texture is assigned too, replacing the template's picture.
    if (_image) _image->sprite = std::move(texture);
}

}  // namespace frontend
