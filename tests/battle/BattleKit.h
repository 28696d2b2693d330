#pragma once

#include <string>

#include "battle/units/BaseUnit.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider.h"
#include "engine/testing/World.h"

namespace battle::testing {

/// A player unit with `health` and a trigger circle of `radius`, tagged `tag`, at `at`.
inline BaseUnit& AddUnit(engine::testing::World& world, const std::string& name, const std::string& tag,
                         engine::Vector3 at, int health, float radius = 0.25f) {
    engine::Object& object = world.Create(name);
    object.SetTag(tag);
    object.GetTransform().SetPosition(at);
    auto& circle = object.AddComponent<engine::CircleCollider>();
    circle.radius = radius;
    circle.isTrigger = true;
    auto& unit = object.AddComponent<BaseUnit>();
    unit._health = health;
    return unit;
}

/// The animation controller every enemy carries, with its five parameters.
inline engine::Animator& AddEnemyAnimator(engine::Object& object) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.parameters = {{"Walking", engine::AnimatorParameterType::Bool},
                           {"Attack", engine::AnimatorParameterType::Trigger},
                           {"Shoot", engine::AnimatorParameterType::Bool},
                           {"Hit", engine::AnimatorParameterType::Trigger},
                           {"Death", engine::AnimatorParameterType::Trigger}};
    return animator;
}

}  // namespace battle::testing
