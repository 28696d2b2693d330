#include "battle/EnemyRegistry.h"

namespace battle {
namespace {

// The registering component guards the interface pointer: once the component is gone, so is the registry.
engine::Ref<engine::Component> g_owner;
IEnemyRegistry* g_registry = nullptr;

}  // namespace

IEnemyRegistry* IEnemyRegistry::Current() noexcept {
    return g_owner ? g_registry : nullptr;
}

void IEnemyRegistry::SetCurrent(engine::Component& owner, IEnemyRegistry& registry) noexcept {
    g_owner = engine::Ref<engine::Component>(owner);
    g_registry = &registry;
}

}  // namespace battle
