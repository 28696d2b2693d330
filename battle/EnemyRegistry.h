#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace battle {

class EnemyScript;

/// The match's registry of every enemy created in the level. The match controller implements it and
/// registers itself; the spawner appends each enemy it creates, and each enemy has the registry purged
/// when its object goes.
class IEnemyRegistry {
public:
    virtual ~IEnemyRegistry() = default;

    /// Appends a newly created enemy, in creation order.
    virtual void AppendEnemy(const engine::Ref<EnemyScript>& enemy) = 0;
    /// Drops missing and dead enemies from the registry in place and returns the registry itself.
    virtual std::vector<engine::Ref<EnemyScript>>& GetAllLivingEnemies() = 0;

    /// The registry of the running match, or nullptr while none is registered or it was destroyed.
    /// Do not keep the pointer past the current call.
    [[nodiscard]] static IEnemyRegistry* Current() noexcept;
    /// Makes `registry` (a component implementing this interface) the current one; it stops being
    /// current once that component is destroyed.
    template <class T>
    static void SetCurrent(T& registry) noexcept {
        SetCurrent(static_cast<engine::Component&>(registry), static_cast<IEnemyRegistry&>(registry));
    }
    /// The same, with the component and its interface given apart.
    static void SetCurrent(engine::Component& owner, IEnemyRegistry& registry) noexcept;
};

}  // namespace battle
