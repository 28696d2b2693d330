/*
 * Registers a material, a mesh renderer and a particle system, and times each particle burst from
 * Play() on.
 */
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

GW_REGISTER_ASSET(Material);
GW_REGISTER_COMPONENT(MeshRenderer);
GW_REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Play() noexcept {
    m_playing = true;
    m_elapsed = 0.0f;
    ++m_plays;
}

void ParticleSystem::Update() {
    if (!m_playing) return;
    m_elapsed += Time::DeltaTime();
    // A duration of 0 ends the burst on its first update.
    if (m_elapsed >= duration) m_playing = false;
}

}  // namespace engine
