#include "battle/TowerLinks.h"

#include "engine/core/Ref.h"

namespace battle {
namespace {

// The registering component guards the interface pointer: once the component is gone, so is the pool.
engine::Ref<engine::Component> g_poolOwner;
ITowerPool* g_pool = nullptr;
IUnitFigure::Lookup g_figureLookup = nullptr;

}  // namespace

ITowerPool* ITowerPool::Current() noexcept {
    return g_poolOwner ? g_pool : nullptr;
}

void ITowerPool::SetCurrent(engine::Component& owner, ITowerPool& pool) noexcept {
    g_poolOwner = engine::Ref<engine::Component>(owner);
    g_pool = &pool;
}

IUnitFigure* IUnitFigure::Of(const BaseUnit& unit) {
    return g_figureLookup != nullptr ? g_figureLookup(unit) : nullptr;
}

void IUnitFigure::SetLookup(Lookup lookup) noexcept {
    g_figureLookup = lookup;
}

}  // namespace battle
