#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

/// What the probes heard, in order, as "<object>.<Event>" or "<object>.<Event>(<other object>)".
inline Lines& Heard() {
    static Lines lines;
    return lines;
}

/// Writes every contact and world pointer call it receives into Heard(); optional actions let a test
/// react inside a callback.
class Probe : public Component {
public:
    std::string label;  ///< written instead of the object's name when set
    std::function<void(Collider& other)> onEnter;
    std::function<void(Collider& other)> onExit;
    std::function<void()> onMouseDown;

    void OnTriggerEnter(Collider& other) override {
        Note("Enter(" + other.GetObject().Name() + ")");
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        Note("Exit(" + other.GetObject().Name() + ")");
        if (onExit) onExit(other);
    }
    void OnMouseDown() override {
        Note("Down");
        if (onMouseDown) onMouseDown();
    }
    void OnMouseDrag() override { Note("Drag"); }
    void OnMouseUp() override { Note("Up"); }
    void OnMouseOver() override { Note("Over"); }
    void OnMouseExit() override { Note("Exit"); }

private:
    void Note(const std::string& what) { Heard().push_back((label.empty() ? Name() : label) + "." + what); }
};

/// An object at `position` with a probe and a circle collider.
inline Object& MakeCircle(Engine& engine, const std::string& name, Vector3 position, float radius,
                          bool trigger = false) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<Probe>();
    auto& c = o.AddComponent<CircleCollider>();
    c.radius = radius;
    c.isTrigger = trigger;
    return o;
}

/// An object at `position` with a probe and a box collider.
inline Object& MakeBox(Engine& engine, const std::string& name, Vector3 position, Vector2 size,
                       bool trigger = false) {
    Object& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<Probe>();
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

/// Names of the colliders' objects, in the order given.
inline Lines Names(const std::vector<Collider*>& colliders) {
    Lines out;
    for (const Collider* c : colliders) out.push_back(c->GetObject().Name());
    return out;
}

constexpr double kFrame = 1.0 / 60.0;

}  // namespace engine::testing
