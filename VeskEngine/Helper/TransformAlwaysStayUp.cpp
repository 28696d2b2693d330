#include "VeskEngine/Helper/TransformAlwaysStayUp.h"

#include "engine/content/Reflect.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

GW_REGISTER_COMPONENT(TransformAlwaysStayUp);

void TransformAlwaysStayUp::Start() {
    if (Has(ExecutionPhase::AtStart)) ApplyUprightRotation();
}

void TransformAlwaysStayUp::OnEnable() {
    if (Has(ExecutionPhase::AtEnable)) ApplyUprightRotation();
}

void TransformAlwaysStayUp::Update() {
    if (Has(ExecutionPhase::AtUpdate)) ApplyUprightRotation();
}

bool TransformAlwaysStayUp::Has(ExecutionPhase phase) const noexcept {
    return (static_cast<unsigned>(config.executionPhases) & static_cast<unsigned>(phase)) != 0u;
}

void TransformAlwaysStayUp::ApplyUprightRotation() {
    // Turning world up onto world up is no turn at all: whatever the object and its parents did, it ends
    // with no rotation in the world.
    GetTransform().SetRotation(engine::Quaternion::Identity());
}
