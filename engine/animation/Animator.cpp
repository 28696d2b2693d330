#include "engine/animation/Animator.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace engine {

GW_REGISTER_COMPONENT(Animator);

bool Animator::Accept(std::string_view name, AnimatorParameterType type) {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name && p.type == type) return true;
    Log::Warning("Animator: parameter '" + std::string(name) + "' does not exist", this);
    return false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Accept(name, AnimatorParameterType::Bool)) return;
    m_values[std::string(name)] = value ? 1.0f : 0.0f;
    m_history.push_back({std::string(name), AnimatorParameterType::Bool, value ? 1.0f : 0.0f});
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Accept(name, AnimatorParameterType::Int)) return;
    m_values[std::string(name)] = static_cast<float>(value);
    m_history.push_back({std::string(name), AnimatorParameterType::Int, static_cast<float>(value)});
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Accept(name, AnimatorParameterType::Float)) return;
    m_values[std::string(name)] = value;
    m_history.push_back({std::string(name), AnimatorParameterType::Float, value});
}

void Animator::SetTrigger(std::string_view name) {
    if (!Accept(name, AnimatorParameterType::Trigger)) return;
    m_values[std::string(name)] = 1.0f;
    m_history.push_back({std::string(name), AnimatorParameterType::Trigger, 1.0f});
}

void Animator::ResetTrigger(std::string_view name) {
    if (!Accept(name, AnimatorParameterType::Trigger)) return;
    m_values[std::string(name)] = 0.0f;
}

namespace {

float Read(const std::unordered_map<std::string, float>& values, std::string_view name) {
    auto it = values.find(std::string(name));
    return it == values.end() ? 0.0f : it->second;
}

}  // namespace

bool Animator::GetBool(std::string_view name) const {
    return Read(m_values, name) != 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    return static_cast<int>(Read(m_values, name));
}
float Animator::GetFloat(std::string_view name) const {
    return Read(m_values, name);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    for (const AnimatorParameter& p : parameters)
        if (p.name == name && p.type == AnimatorParameterType::Trigger) return Read(m_values, name) != 0.0f;
    return false;
}

int Animator::TriggerCount(std::string_view name) const {
    int count = 0;
    for (const Call& c : m_history)
        count += (c.type == AnimatorParameterType::Trigger && c.parameter == name) ? 1 : 0;
    return count;
}

void Animator::LateUpdate() {
    for (const AnimatorParameter& p : parameters)
        if (p.type == AnimatorParameterType::Trigger) m_values[p.name] = 0.0f;
}

}  // namespace engine
