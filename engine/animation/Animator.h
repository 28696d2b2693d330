#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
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
/// timing comes from clips; the controller keeps the parameters' values, how often each trigger fired and
/// the recent calls, which the presentation reads and tests observe. Setting a parameter the controller
/// does not declare (by that name and kind) is a warning and changes nothing.
///
/// A parameter can be named in every call, or resolved once to a handle (ParameterIndex, say in Start)
/// and set by handle every frame: by handle a call is an array access. Neither way allocates.
class Animator final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("parameters", parameters);
    }

    /// One call made on the controller.
    struct Call {
        std::string parameter;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float value = 0.0f;  ///< the bool as 0/1, the int, the float; 1 for a trigger
    };
    /// How many calls History keeps.
    static constexpr std::size_t kHistoryLength = 64;

    std::vector<AnimatorParameter> parameters;

    /// The handle of the parameter declared by this name (its place in `parameters`), or -1 when none
    /// is. A handle stays good while `parameters` is not replaced.
    [[nodiscard]] int ParameterIndex(std::string_view name) const noexcept;

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// The same by handle; a handle of -1 or of a parameter of another kind is the warning above.
    void SetBool(int parameter, bool value);
    void SetInteger(int parameter, int value);
    void SetFloat(int parameter, float value);
    void SetTrigger(int parameter);
    void ResetTrigger(int parameter);

    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool GetBool(int parameter) const noexcept;
    [[nodiscard]] int GetInteger(int parameter) const noexcept;
    [[nodiscard]] float GetFloat(int parameter) const noexcept;
    /// Whether a trigger is set and not yet consumed.
    [[nodiscard]] bool IsTriggerSet(std::string_view name) const;
    /// How many times a trigger was fired, over the controller's whole life.
    [[nodiscard]] int TriggerCount(std::string_view name) const;
    /// The last kHistoryLength calls that reached a declared parameter and mattered, oldest first: every
    /// trigger fired, and every bool, int or float set to a value it did not have (setting "Walking" to
    /// true every frame of a walk is one entry). Older ones are forgotten, so a long match holds no more.
    [[nodiscard]] std::vector<Call> History() const;

    /// The presentation consumes fired triggers once per frame.
    void LateUpdate() override;

private:
    struct Entry {
        int parameter = 0;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float value = 0.0f;
    };

    [[nodiscard]] int IndexOf(std::string_view name, AnimatorParameterType type) const noexcept;
    /// Whether `parameter` is a declared one of kind `type`; else the warning, naming `name`.
    bool Accept(int parameter, AnimatorParameterType type, std::string_view name);
    void Set(int parameter, AnimatorParameterType type, float value);
    [[nodiscard]] float Read(int parameter) const noexcept;
    void Record(int parameter, AnimatorParameterType type, float value) noexcept;
    void Fit();

    std::vector<float> m_values;       // by parameter
    std::vector<int> m_triggerCounts;  // by parameter
    std::array<Entry, kHistoryLength> m_history{};
    std::size_t m_historyNext = 0;  // where the next entry goes
    std::size_t m_historySize = 0;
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
