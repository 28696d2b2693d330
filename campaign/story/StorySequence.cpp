/*
 * Makes the empty component known to the engine's component registry.
 */
#include "campaign/story/StorySequence.h"

#include "engine/content/Reflect.h"

namespace campaign {

GW_REGISTER_COMPONENT(StorySequence);

}  // namespace campaign
