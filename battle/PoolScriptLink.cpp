#include "battle/PoolScriptLink.h"

#include "engine/core/Ref.h"

namespace battle {
namespace {

// The registering component guards the interface pointer: once the component is gone, so is the pool.
engine::Ref<engine::Component> g_owner;
IPoolScript* g_pool = nullptr;

}  // namespace

IPoolScript* IPoolScript::Current() noexcept {
    return g_owner ? g_pool : nullptr;
}

void IPoolScript::SetCurrent(engine::Component& owner, IPoolScript& pool) noexcept {
    g_owner = engine::Ref<engine::Component>(owner);
    g_pool = &pool;
}

}  // namespace battle
