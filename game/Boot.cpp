/*
 * Fills a Game in stages and stops at the first failure, returning its message; nullopt means
 * success. Content checks and the scene bound come before the engine is created, so bad content
 * never reaches a service. The first scene loads last, once the services, scene source and string
 * tables are set up.
 */
#include "game/Boot.h"

#include "engine/input/Input.h"
#include "engine/localization/LocalizationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/prefs/PrefsService.h"
#include "engine/routines/RoutineScheduler.h"
#include "game/StartScene.h"

namespace gatewatch {

std::optional<std::string> Boot(const BootSettings& settings, Game& game) {
    game.content = std::make_unique<engine::ContentLoader>(settings.contentDir);
    engine::ContentLoader& content = *game.content;
    if (auto error = content.ValidateAll()) return error;
    const auto layers = content.LoadLayerMatrix();
    if (!layers) return layers.error;
    if (auto error = engine::ValidateStringTables(settings.contentDir)) return error;
    // value_or evaluates its argument first, so StartScene runs even when settings.scene is given.
    const int scene = settings.scene.value_or(StartScene(content, settings.contentDir));
    // Indices count from 0: with 3 scenes, 2 passes and 3 is refused.
    if (scene >= content.SceneCount())
        return "--scene " + std::to_string(scene) + ": the build list of " + settings.contentDir.string() +
               " has " + std::to_string(content.SceneCount()) + " scenes";

    game.engine = std::make_unique<engine::Engine>();
    engine::Engine& engine = *game.engine;
    // Seeded before the scene loads, so draws made during loading already follow the seed.
    if (settings.seed) engine.GetRandom().Seed(*settings.seed);
    engine.GetService<engine::PrefsService>().Open(
        settings.prefsDir.empty() ? engine::PreferenceStore::DefaultFolder() : settings.prefsDir);
    (void)engine.GetService<engine::RoutineScheduler>();
    engine.GetService<engine::PhysicsWorld>().SetLayerMatrix(layers.value);
    (void)engine.GetService<engine::WorldPointer>();
    // This passes a raw pointer; Game declares content before engine, so the engine is destroyed
    // first.
    engine.SetSceneSource(&content);
    std::string error;
    if (!engine.GetService<engine::LocalizationService>().Open(content, settings.contentDir, error))
        return error;
    if (!engine.LoadSceneNow(scene, error)) return error;
    return std::nullopt;
}

}  // namespace gatewatch
