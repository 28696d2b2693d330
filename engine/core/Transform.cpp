/*
 * Stores only local values and computes the world pose on demand by walking up the parents, so
 * moving a parent needs no update in its children. World setters convert into the parent's space
 * and then call Touch, which raises the change stamp. The child and root lists of Object and Scene
 * own the objects; reparenting and reordering move that ownership between or within lists and then
 * tell the engine.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

float SafeDivide(float a, float b) noexcept {
    // A zero scale axis cannot be inverted, so it yields 0 where the division would give infinity
    // or NaN.
    return b == 0.0f ? 0.0f : a / b;
}

Vector3 DivideScale(const Vector3& v, const Vector3& s) noexcept {
    return {SafeDivide(v.x, s.x), SafeDivide(v.y, s.y), SafeDivide(v.z, s.z)};
}

}  // namespace

Transform* Transform::Parent() const noexcept {
    Object* parent = GetObject().Parent();
    return parent != nullptr ? &parent->GetTransform() : nullptr;
}

Vector3 Transform::Position() const noexcept {
    const Transform* parent = Parent();
    // Each level repeats the walk for position, rotation and scale, so the cost grows faster than
    // the depth; keep the result when it is needed repeatedly.
    return parent != nullptr ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const Vector3& world) noexcept {
    const Transform* parent = Parent();
    // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as (14 - 10) / 2 = 2.
    m_localPosition = parent != nullptr ? parent->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::Rotation() const noexcept {
    const Transform* parent = Parent();
    return parent != nullptr ? parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& world) noexcept {
    const Transform* parent = Parent();
    // The parent's inverse goes on the left because Rotation() multiplies parent by local in that
    // order.
    m_localRotation = parent != nullptr ? parent->Rotation().Inverse() * world : world;
    Touch();
}

Vector3 Transform::LossyScale() const noexcept {
    const Transform* parent = Parent();
    return parent != nullptr ? Vector3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::Translate(const Vector3& delta, bool selfSpace) noexcept {
    SetPosition(Position() + (selfSpace ? Rotation().Rotate(delta) : delta));
}

Vector3 Transform::TransformPoint(const Vector3& local) const noexcept {
    // The order is scale, rotate, move. InverseTransformPoint undoes these steps in reverse, so a
    // change to one must be mirrored in the other.
    return Position() + Rotation().Rotate(Vector3::Scale(LossyScale(), local));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const noexcept {
    return DivideScale(Rotation().Inverse().Rotate(world - Position()), LossyScale());
}

std::size_t Transform::ChildCount() const noexcept {
    return GetObject().ChildCount();
}

Transform& Transform::GetChild(std::size_t index) const {
    return GetObject().Child(index).GetTransform();
}

std::size_t Transform::GetSiblingIndex() const noexcept {
    return GetObject().SiblingIndex();
}

Transform& Transform::Root() const noexcept {
    return GetObject().Root().GetTransform();
}

bool Transform::IsChildOf(const Transform& other) const noexcept {
    for (const Transform* t = this; t != nullptr; t = t->Parent())
        if (t == &other) return true;
    return false;
}

void Transform::SetSiblingIndex(std::size_t index) {
    Object& self = GetObject();
    auto& list = self.m_parent != nullptr
                     ? self.m_parent->m_children
                     : (self.m_scene != nullptr ? self.m_scene->m_roots : self.m_children);
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &self; });
    // An object with neither parent nor scene searched its own children, cannot find itself there
    // and stays where it is.
    if (it == list.end()) return;
    auto owned = std::move(*it);
    list.erase(it);
    // The index counts places after the removal: in [A, B, C], moving A to 1 gives [B, A, C],
    // while 9 is clamped to 2 and gives [B, C, A].
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    if (Engine* engine = Engine::Current()) engine->HierarchyChanged(self);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    Object& self = GetObject();
    // IsChildOf also counts the transform itself, so this rejects an object as its own parent too.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Log::Error("SetParent: " + self.Name() + " cannot become a child of its own descendant", this);
        return;
    }
    Object* oldParent = self.m_parent;
    Scene* scene = self.GetScene();
    if (oldParent == nullptr && scene == nullptr) {
        Log::Error("SetParent: " + self.Name() + " is a template or unowned root and cannot be moved", this);
        return;
    }
    if (parent != nullptr && &parent->GetObject() == oldParent) return;

    // The world pose is read before the detach, since it is computed through the old parent.
    const Vector3 worldPosition = Position();
    const Quaternion worldRotation = Rotation();
    const Vector3 worldScale = LossyScale();
    Engine* engine = Engine::Current();
    std::vector<Object*> wasActive;
    const bool wasLive = self.IsLive();
    // Recorded while the old links still stand. The list stays empty for an object that is not
    // live or not active, which the checks at the end rely on.
    if (wasLive && self.ActiveInHierarchy()) self.CollectActiveSubtree(wasActive);

    std::unique_ptr<Object> owned;
    if (oldParent != nullptr) {
        auto& siblings = oldParent->m_children;
        auto it =
            std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &self; });
        // Moving the pointer out before the erase keeps the object alive while it is in no list.
        owned = std::move(*it);
        siblings.erase(it);
        self.m_parent = nullptr;
    } else {
        owned = scene->ReleaseRoot(self);
    }

    if (parent != nullptr) {
        Object& newParent = parent->GetObject();
        self.m_scene = nullptr;
        self.m_parent = &newParent;
        newParent.m_children.push_back(std::move(owned));
    } else {
        scene->AddRoot(std::move(owned));
    }

    Touch();  // a new parent moves the world pose even when the local values stay
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Transform* p = Parent();
        // This write needs no Touch of its own, as the setters above have just raised the stamp.
        // On an axis where the new parent's scale is 0, the local scale becomes 0.
        m_localScale = p != nullptr ? DivideScale(worldScale, p->LossyScale()) : worldScale;
    }

    if (engine == nullptr) return;
    engine->HierarchyChanged(self);
    const bool nowActive = self.IsLive() && self.ActiveInHierarchy();
    // Only a change of state is acted on: an object active both before and after the move gets
    // neither call.
    if (!wasActive.empty() && !nowActive) engine->DeactivateSubtree(wasActive);
    if (wasActive.empty() && nowActive) engine->ActivateSubtree(self);
}

}  // namespace engine
