/*
 * Copies the application's version into a text label on the same object, leaving objects without a
 * label untouched.
 */
#include "frontend/VersionShower.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/content/Reflect.h"
#include "engine/ui/Text.h"

namespace VeskHelper {

GW_REGISTER_COMPONENT(VersionShower);

void VersionShower::UpdateVersionNumber() {
    if (engine::Text* label = GetComponent<engine::Text>())
        label->text = std::string(engine::Application::Version());
}

}  // namespace VeskHelper
