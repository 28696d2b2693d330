/*
 * Registers the text asset type, whose members are all inline.
 */
#include "frontend/tutorial/TutorialTextObject.h"

#include "engine/content/Reflect.h"

namespace frontend {

GW_REGISTER_ASSET(TutorialTextObject);

}  // namespace frontend
