/*
 * Registers the sprite asset and the components for sprites, cameras and lines with the engine's
 * content reflection.
 */
#include "engine/content/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

GW_REGISTER_ASSET(Sprite);
GW_REGISTER_COMPONENT(SpriteRenderer);
GW_REGISTER_COMPONENT(Camera);
GW_REGISTER_COMPONENT(LineRenderer);

}  // namespace engine
