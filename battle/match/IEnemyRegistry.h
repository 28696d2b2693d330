#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneService.h"

namespace battle {

class EnemyScript;

/// The match's registry of every enemy created in the level. The match controller implements it and
/// claims `Instance`; the spawner appends each enemy it creates, and each enemy has the registry purged
/// when its object goes.
class IEnemyRegistry {
public:
    virtual ~IEnemyRegistry() = default;

    /// Appends a newly created enemy, in creation order.
    virtual void AppendEnemy(const engine::Ref<EnemyScript>& enemy) = 0;
    /// Drops missing and dead enemies from the registry in place and returns the registry itself.
    virtual std::vector<engine::Ref<EnemyScript>>& GetAllLivingEnemies() = 0;

    /// The registry of the running match; absent while none is claimed or once it is destroyed.
    static inline engine::SceneService<IEnemyRegistry> Instance;
};

}  // namespace battle
