#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/EnumNames.h"
#include "engine/core/Component.h"

namespace engine {

/// The kinds of animation controller parameter.
enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// One parameter a controller declares, as content lists it.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;

    template <class V>
    void Reflect(V& v) {
        v("name", name);
        v("type", type);
    }
};

/// An animation controller driven by named parameters. The game's waits are fixed in code, so no
/// timing comes from clips; the controller keeps the parameters and remembers every call, which the
/// presentation reads and tests observe. Setting a parameter the controller does not declare is a
/// warning and changes nothing.
class Animator final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("parameters", parameters);
    }

    /// One call made on the controller, in order.
    struct Call {
        std::string parameter;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float value = 0.0f;  ///< the bool as 0/1, the int, the float; 1 for a trigger
    };

    std::vector<AnimatorParameter> parameters;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    /// Whether a trigger is set and not yet consumed.
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    /// Every call that reached a declared parameter, oldest first.
    [[nodiscard]] const std::vector<Call>& History() const noexcept { return m_history; }
    /// How many times a trigger was fired.
    [[nodiscard]] int TriggerCount(std::string_view name) const;

    /// The presentation consumes fired triggers once per frame.
    void LateUpdate() override;

private:
    bool Accept(std::string_view name, AnimatorParameterType type);

    std::unordered_map<std::string, float> m_values;
    std::vector<Call> m_history;
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorParameterType> {
    static constexpr engine::EnumName<engine::AnimatorParameterType> values[] = {
        {engine::AnimatorParameterType::Bool, "Bool"},
        {engine::AnimatorParameterType::Int, "Int"},
        {engine::AnimatorParameterType::Float, "Float"},
        {engine::AnimatorParameterType::Trigger, "Trigger"}};
};
