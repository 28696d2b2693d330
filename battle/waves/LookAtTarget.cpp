/*
 * Turns the object about z a little each frame until it faces its target. Update picks the interim
 * target while it tests present, otherwise Target, then eases the rotation with Nlerp and asks
 * AngleBetween whether to raise onRotationFinished. SetInterimTarget hooks the unit's death
 * signal, and SwitchBackToDefaultTarget, run by that signal or called directly, undoes it.
 */
#include "battle/waves/LookAtTarget.h"

#include <algorithm>
#include <cmath>

#include "battle/units/IDeathNotifier.h"
#include "engine/content/Reflect.h"
#include "engine/core/Time.h"

namespace battle {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;
// The rotation counts as arrived below this angle.
constexpr float kArrivedDegrees = 0.01f;

float Dot(const engine::Quaternion& a, const engine::Quaternion& b) noexcept {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

}  // namespace

engine::Quaternion Nlerp(const engine::Quaternion& from, const engine::Quaternion& to, float t) noexcept {
    // q and -q are the same rotation; blending towards the one on from's side takes the shorter way.
    const float sign = Dot(from, to) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    const float u = t * sign;
    engine::Quaternion q{s * from.x + u * to.x, s * from.y + u * to.y, s * from.z + u * to.z,
                         s * from.w + u * to.w};
    const float length = std::sqrt(Dot(q, q));
    // Once the signs match, unit inputs with t from 0 to 1 cannot cancel out; a zero length means
    // zero input and would divide by zero below.
    if (length <= 0.0f) return to;
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float AngleBetween(const engine::Quaternion& a, const engine::Quaternion& b) noexcept {
    // The dot of unit quaternions is the cosine of half the angle, hence the doubling: 90 degrees
    // apart gives 0.7071, then 45, then 90. The cut-off turns anything within about 0.16 degrees
    // into 0.
    const float dot = std::fabs(Dot(a, b));
    if (dot > 0.999999f) return 0.0f;
    return std::acos(std::min(dot, 1.0f)) * 2.0f * kRadiansToDegrees;
}

void LookAtTarget::Update() {
    const engine::Transform* goal = nullptr;
    if (_interimTarget)
        goal = &_interimTarget->GetTransform();
    else if (Target)
        goal = Target.Get();
    if (goal == nullptr) return;

    engine::Transform& own = GetTransform();
    const engine::Vector3 from = own.Position();
    const engine::Vector3 to = goal->Position();
    const float a = std::atan2(to.y - from.y, to.x - from.x) * kRadiansToDegrees;
    if (a != angle) {
        angle = a;
        desiredRotation = engine::Quaternion::FromZ(a + 90.0f);
    }
    // At speed 5 a 0.02 s frame covers a tenth of the remaining turn; the clamp stops frames over
    // 0.2 s from overshooting.
    const float t = std::clamp(rotationSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    const engine::Quaternion rotation = Nlerp(own.Rotation(), desiredRotation, t);
    own.SetRotation(rotation);
    if (AngleBetween(rotation, desiredRotation) < kArrivedDegrees) onRotationFinished.Raise();
}

void LookAtTarget::SetInterimTarget(engine::Ref<engine::Object> interimTarget) {
    if (_interimTarget) return;
    if (!interimTarget) return;
    auto* unit = interimTarget->GetComponent<IDeathNotifier>();
    if (unit == nullptr) return;
    _interimTarget = interimTarget;
    m_interimTargetUnit = dynamic_cast<engine::Component*>(unit);
    unit->DeathSignal().Subscribe(this, &LookAtTarget::SwitchBackToDefaultTarget);
}

void LookAtTarget::SwitchBackToDefaultTarget() {
    // With no unit, or one that is gone, the cast yields null and just the fields are cleared.
    if (auto* unit = dynamic_cast<IDeathNotifier*>(m_interimTargetUnit.Get()))
        unit->DeathSignal().Unsubscribe(this, &LookAtTarget::SwitchBackToDefaultTarget);
    _interimTarget = nullptr;
    m_interimTargetUnit = nullptr;
}

GW_REGISTER_COMPONENT(LookAtTarget);

}  // namespace battle
