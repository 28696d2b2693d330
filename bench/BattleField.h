#pragma once

// The shipped first level as a benchmark field: its scene, its rules and its services, with a steady
// stream of enemies held at a fixed number and, as asked, copies of its first tower along the two lanes,
// copies of an empty tower figure spread over the field, and a soldier stationed on every figure that has
// none, the way a tap stations one. The level's own spawner is taken out and the keep and gates cannot
// fall, so the match never ends while it is measured.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/figures/ActivateWithPoolFigureScript.h"
#include "battle/match/IEnemyRegistry.h"
#include "battle/match/MenuManager.h"
#include "battle/units/BaseUnit.h"
#include "battle/waves/EnemyScript.h"
#include "battle/waves/LaneScript.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/testing/World.h"

namespace bench {

/// Keeps the lanes at `population` enemies: those killed are replaced at a lane's spawn point, and those
/// that stood fighting at the gates or the keep for `fightSeconds` leave (the stream walks on instead of
/// piling up at the gate). Enemies placed at the start are spread along the whole of both lanes.
class EnemyStream final : public engine::Component {
public:
    int population = 300;
    float fightSeconds = 6.0f;
    std::vector<engine::Ref<battle::LaneScript>> lanes;
    std::vector<engine::Ref<engine::Object>> templates;

    void Update() override {
        if (!m_filled) {
            m_filled = true;
            for (int i = 0; i < population; ++i)
                Spawn(*lanes[static_cast<std::size_t>(i) % lanes.size()], m_random.Range(0.0f, 1.0f));
            return;
        }
        const float now = engine::Time::GameTime();
        std::erase_if(m_fighting, [](const Fight& f) { return !f.enemy; });
        int alive = 0;
        for (const engine::Ref<battle::EnemyScript>& ref :
             battle::IEnemyRegistry::Instance->GetAllLivingEnemies()) {
            battle::EnemyScript* enemy = ref.Get();
            if (enemy == nullptr || enemy->Health() <= 0 || enemy->IsBeingDestroyed()) continue;
            ++alive;
            if (!enemy->attackObstacle) continue;
            auto it = std::find_if(m_fighting.begin(), m_fighting.end(),
                                   [enemy](const Fight& f) { return f.enemy.Refers(enemy); });
            if (it == m_fighting.end()) {
                m_fighting.push_back({ref, now});
            } else if (now - it->since >= fightSeconds) {
                engine::Destroy(enemy->GetObject());
                --alive;
            }
        }
        for (; alive < population; ++alive) Spawn(*lanes[m_next++ % lanes.size()], 0.0f);
    }

private:
    struct Fight {
        engine::Ref<battle::EnemyScript> enemy;
        float since = 0.0f;
    };

    // An enemy from the next template at `along` (0 spawn point, 1 end) of the lane's length, heading for
    // the point after it, registered the way the spawner registers its enemies.
    void Spawn(battle::LaneScript& lane, float along) {
        const auto& points = lane.lanePoints;
        float length = 0.0f;
        for (std::size_t i = 1; i < points.size(); ++i)
            length += engine::Vector3::Distance(points[i - 1]->Position(), points[i]->Position());
        float left = along * length;
        engine::Vector3 position = points[0]->Position();
        int next = 1;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const engine::Vector3 a = points[i - 1]->Position();
            const engine::Vector3 b = points[i]->Position();
            const float segment = engine::Vector3::Distance(a, b);
            next = static_cast<int>(i);
            if (left <= segment) {
                position = engine::Vector3::MoveTowards(a, b, left);
                break;
            }
            left -= segment;
            position = b;
        }
        const engine::Object& original = *templates[m_nextTemplate++ % templates.size()];
        engine::Object& created = engine::Instantiate(original);
        created.GetTransform().SetPosition(position);
        auto* enemy = created.GetComponent<battle::EnemyScript>();
        enemy->AttachedLaneScript = &lane;
        enemy->nextLaneIndex = next;
        if (battle::IEnemyRegistry* registry = battle::IEnemyRegistry::Instance.Get())
            registry->AppendEnemy(engine::Ref<battle::EnemyScript>(enemy));
    }

    engine::Random m_random{4242};
    bool m_filled = false;
    std::vector<Fight> m_fighting;
    std::size_t m_next = 0;
    std::size_t m_nextTemplate = 0;
};

/// What a field holds besides the shipped level.
struct FieldOptions {
    /// Enemies kept walking the lanes.
    int enemies = 0;
    /// Towers in all: the level's two stationed ones and copies of the first beside the lanes.
    int towers = 2;
    /// Figures in all: the level's own and copies of its empty hill tower figure on free ground.
    int figures = 0;
    /// Every figure without a soldier gets the first type it accepts.
    bool stationEveryFigure = false;
};

/// The first level, started, with `towers` towers and `enemies` enemies on the field.
class BattleField {
public:
    BattleField(int enemies, int towers) : BattleField(FieldOptions{.enemies = enemies, .towers = towers}) {}

    explicit BattleField(const FieldOptions& options) {
        const int enemies = options.enemies;
        const int towers = options.towers;
        if (!world.OpenContent(engine::testing::World::ShippedContent(), error) || !world.LoadScene(1, error))
            return;
        engine::Engine& engine = world.GetEngine();
        engine::Scene& scene = engine.ActiveScene();
        // The level's own waves would end the match; the stream stands in for them.
        if (engine::Object* spawner = scene.Find("Spawner")) engine.DestroyImmediate(*spawner);
        for (const char* unit : {"Keep", "Gates/North Gate", "Gates/South Gate"})
            if (engine::Object* o = scene.Find(unit))
                if (auto* health = o->GetComponent<battle::BaseUnit>()) health->_health = 1'000'000'000;
        AddTowers(scene, towers);

        auto& stream = world.Create("Enemy Stream").AddComponent<EnemyStream>();
        stream.population = enemies;
        for (const char* lane : {"Lanes/North Lane", "Lanes/South Lane"})
            stream.lanes.emplace_back(scene.Find(lane)->GetComponent<battle::LaneScript>());
        for (const char* path : {"enemies/raider", "enemies/brute"}) {
            const auto found = world.Content().LoadTemplate(path);
            if (!found.error.empty()) {
                error = found.error;
                return;
            }
            stream.templates.emplace_back(found.value);
        }
        AddFigures(scene, options.figures);
        world.Step();
        battle::MenuManager::Instance->Resume();
        // Figures that start broken are emptied in their first frame; stationing comes after it.
        if (options.stationEveryFigure) StationEveryFigure(engine);
        world.Step();
        ready = true;
    }

    /// The level's figures (the copies included), in scene order.
    [[nodiscard]] std::vector<battle::ActivateWithPoolFigureScript*> Figures() {
        return world.GetEngine().FindObjectsOfType<battle::ActivateWithPoolFigureScript>();
    }

    /// Enemies alive now.
    [[nodiscard]] std::size_t Enemies() {
        std::size_t n = 0;
        for (const auto& e : battle::IEnemyRegistry::Instance->GetAllLivingEnemies())
            n += e && e->Health() > 0;
        return n;
    }
    [[nodiscard]] std::size_t Contacts() {
        return world.GetEngine().GetService<engine::PhysicsWorld>().ContactCount();
    }

    engine::testing::World world{7};
    std::string error;
    bool ready = false;

private:
    // Copies of the level's empty hill tower figure on a grid over the field, clear of every other figure
    // (so that a point on one reaches it alone), of the barracks and keep on the left and of the HUD.
    static void AddFigures(engine::Scene& scene, int figures) {
        engine::Object* original = scene.Find("Defence/Hill Tower");
        if (original == nullptr) return;
        std::vector<engine::Vector3> taken;
        for (const auto& child : scene.Find("Defence")->Children())
            taken.push_back(child->GetTransform().Position());
        int missing = figures - static_cast<int>(taken.size());
        for (float y = 4.4f; y > -3.5f && missing > 0; y -= 1.3f)
            for (float x = -6.2f; x < 9.6f && missing > 0; x += 1.3f) {
                const engine::Vector3 at{x, y, 0.0f};
                const bool clear = std::none_of(taken.begin(), taken.end(), [&at](const engine::Vector3& p) {
                    return engine::Vector3::Distance(p, at) < 1.3f;
                });
                if (!clear) continue;
                engine::Object& copy = engine::Instantiate(*original);
                copy.GetTransform().SetPosition(at);
                taken.push_back(at);
                --missing;
            }
    }

    // Stations on every empty figure the first type it accepts, as a tap with that soldier waiting does.
    void StationEveryFigure(engine::Engine& engine) {
        for (battle::ActivateWithPoolFigureScript* figure :
             engine.FindObjectsOfType<battle::ActivateWithPoolFigureScript>())
            if (!figure->TowerIsEquipped() && !figure->_soldierTypeObjectList.empty())
                figure->AssignSoldier(figure->_soldierTypeObjectList.front());
    }

    // Copies of the level's first tower, beside the lanes on both sides, spread from spawn to gate.
    static void AddTowers(engine::Scene& scene, int towers) {
        engine::Object* original = scene.Find("Defence/Ford Tower");
        if (original == nullptr) return;
        const int extra = towers - 2;  // the level has two of its own
        for (int i = 0; i < extra; ++i) {
            engine::Object& copy = engine::Instantiate(*original);
            const float x = 9.0f - 14.0f * static_cast<float>(i / 4) / static_cast<float>((extra + 3) / 4);
            const float ys[] = {4.3f, 1.9f, -0.3f, -4.3f};
            copy.GetTransform().SetPosition({x, ys[i % 4]});
        }
    }
};

}  // namespace bench
