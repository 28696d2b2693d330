/*
 * Registers the actor asset type, whose members are defined in its header.
 */
#include "campaign/story/StoryActor.h"

#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_ASSET(StoryActor);

}  // namespace campaign
