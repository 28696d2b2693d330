#include "battle/utilities/CreateOnDeathEvent.h"

#include "battle/weapons/BulletScript.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace battle {

GW_REGISTER_COMPONENT(CreateOnDeathEvent);

void CreateOnDeathEvent::Start() {
    _bulletScript = GetComponent<BulletScript>();
    if (!_bulletScript) {
        engine::Log::Error("CreateOnDeathEvent: no BulletScript on its object, so no impact effect is left",
                           this);
        return;
    }
    _bulletScript->OnDestroyAt.Subscribe(*this,
                                         [this](engine::Vector3 position) { SetDestroyTransform(position); });
}

void CreateOnDeathEvent::SetDestroyTransform(engine::Vector3 position) {
    createPosition = position;
    m_hasImpact = true;
}

void CreateOnDeathEvent::OnDestroy() {
    // A hit destroys its bullet in the same frame, before any scene load of that frame, so a recorded
    // hit also means the scene is not being torn down.
    if (!m_hasImpact) return;
    const engine::Object* effectTemplate = _templateToCreate.Get();
    if (effectTemplate == nullptr) {
        engine::Log::Error("CreateOnDeathEvent: no _templateToCreate is set, so no impact effect is left",
                           this);
        return;
    }
    engine::Object& effect = engine::Instantiate(*effectTemplate);
    effect.GetTransform().SetPosition(createPosition);
    engine::Destroy(effect, _destroyAfterSec);
}

}  // namespace battle
