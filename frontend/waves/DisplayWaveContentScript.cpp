/*
 * Turns each wave announcement into a row of icons. The handler empties the strip, then starts a
 * routine that makes an icon, fills it and pauses before looking at the next entry. The picture
 * comes from the entry's enemy template and the number from its SpawnAmount.
 */
#include "frontend/waves/DisplayWaveContentScript.h"

#include <memory>
#include <string>
#include <vector>

#include "battle/waves/EnemyScript.h"
#include "battle/waves/SpawnManager.h"
#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace frontend {
namespace {

// The picture the enemy of an entry shows on the field; absent when its template has none.
std::shared_ptr<engine::Sprite> EnemyPicture(const battle::EnemyWithMaxNums& entry) {
    // Follows template, EnemyScript and renderer to the sprite; a missing link gives nullptr, and
    // the icon then shows its count without a picture.
    const engine::Object* enemy = entry.enemyTemplate.Get();
    if (enemy == nullptr) return nullptr;
    const auto* script = enemy->GetComponent<battle::EnemyScript>();
    if (script == nullptr) return nullptr;
    const engine::SpriteRenderer* renderer = script->EnemyImage().Get();
    return renderer != nullptr ? renderer->sprite : nullptr;
}

}  // namespace

GW_REGISTER_COMPONENT(DisplayWaveContentScript);

void DisplayWaveContentScript::Start() {
    if (!battle::SpawnManager::Instance) {
        engine::Log::Error("DisplayWaveContentScript: no SpawnManager in the scene to show the waves of",
                           this);
        return;
    }
    battle::SpawnManager::Instance->OnWaveSpawnAction.Subscribe(
        this, &DisplayWaveContentScript::OnDisplayWaveContent);
}

void DisplayWaveContentScript::OnDisplayWaveContent(const battle::SpawnLevel& spawnLevel) {
    ClearChildren();
    engine::StartRoutine(*this, DisplayAfterAnother(spawnLevel));
}

void DisplayWaveContentScript::ClearChildren() {
    if (!_parentContainer) return;
    engine::Transform& strip = _parentContainer->GetTransform();
    // i stays one above the index because an unsigned counter cannot go below zero: three children
    // are visited as 2, 1, 0, and an empty strip skips the loop.
    for (std::size_t i = strip.ChildCount(); i > 0; --i) engine::Destroy(strip.GetChild(i - 1).GetObject());
}

// The coroutine frame stores this parameter as a reference, not a copy, so the entries must
// outlive every wait.
engine::Routine DisplayWaveContentScript::DisplayAfterAnother(const battle::SpawnLevel& spawnLevel) {
    // The wave lives in the level's list, which the spawner holds; holding it too keeps the entries
    // there while the icons are still coming, even if the spawner goes first.
    std::shared_ptr<std::vector<battle::SpawnLevel>> keepWaves;
    if (battle::SpawnManager* spawner = battle::SpawnManager::Instance.Get()) keepWaves = spawner->Levels;
    const std::vector<battle::EnemyWithMaxNums>& entries = spawnLevel.EnemyTemplates();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const battle::EnemyWithMaxNums& entry = entries[i];
        // A skipped entry costs no pause either: amounts 3, 0, 2 give two icons one interval
        // apart.
        if (entry.SpawnAmount < 1) continue;
        // Tested per entry, so a wave with nothing to show logs no error and the references are
        // looked at afresh after each wait.
        if (!_waveContentObj || !_parentContainer) {
            engine::Log::Error(std::string("DisplayWaveContentScript: no ") +
                                   (!_waveContentObj ? "_waveContentObj" : "_parentContainer") + " on '" +
                                   Name() + "', so the wave's enemies are not shown",
                               this);
            co_return;
        }
        engine::Object& icon =
            engine::Instantiate(_waveContentObj->GetObject(), &_parentContainer->GetTransform());
        if (auto* script = icon.GetComponent<WaveContentObjScript>()) {
            const std::string count = std::to_string(entry.SpawnAmount);
            // SetImageAndText copies the string before it returns, so a pointer to this local is
            // enough.
            script->SetImageAndText(EnemyPicture(entry), &count);
        }
        co_await engine::WaitGameSeconds(_fSecondsBetweenSpawn);
    }
}

}  // namespace frontend
