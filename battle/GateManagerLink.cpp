#include "battle/GateManagerLink.h"

#include "engine/core/Ref.h"

namespace battle {
namespace {

// The registering component guards the interface pointer: once the component is gone, so is the link.
engine::Ref<engine::Component> g_owner;
IGateManager* g_manager = nullptr;

}  // namespace

IGateManager* IGateManager::Current() noexcept {
    return g_owner ? g_manager : nullptr;
}

void IGateManager::SetCurrent(engine::Component& owner, IGateManager& manager) noexcept {
    g_owner = engine::Ref<engine::Component>(owner);
    g_manager = &manager;
}

}  // namespace battle
