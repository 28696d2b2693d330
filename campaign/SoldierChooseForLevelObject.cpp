/*
 * Fills one row of labels and a picture from a soldier type: the overload taking the type reads
 * its values and hands them to the one that writes the widgets.
 */
#include "campaign/SoldierChooseForLevelObject.h"

#include <utility>

#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_COMPONENT(SoldierChooseForLevelObject);

void SoldierChooseForLevelObject::SetupObject(const std::string& soldierName, const std::string& description,
                                              int points, std::shared_ptr<engine::Sprite> imageSprite) {
    // Each widget is optional: an unassigned one is skipped and the rest are still filled.
    if (engine::Text* label = _name.Get()) label->text = soldierName;
    if (engine::Text* label = _description.Get()) label->text = description;
    if (engine::Text* label = _points.Get()) label->text = std::to_string(points);
    if (engine::Image* image = _image.Get()) image->sprite = std::move(imageSprite);
}

void SoldierChooseForLevelObject::SetupObject(std::shared_ptr<battle::SoldierTypeObject> soldier) {
    // A null type leaves the row showing what it showed before.
    if (!soldier) return;
    SetupObject(soldier->DisplayName(), soldier->Description(), soldier->PointsCost(),
                soldier->ActivatedSoldierTexture());
}

}  // namespace campaign
