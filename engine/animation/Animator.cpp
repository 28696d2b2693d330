/*
 * Stores animator parameters as floats, whatever their type, and remembers recent changes for
 * inspection. Setters pass through Accept, which checks number and type and sizes the value lists,
 * and then write and record. Readers skip that step and give 0 for anything they cannot find.
 * Triggers differ from the other types: each set is counted and recorded, and LateUpdate clears
 * them.
 */
#include "engine/animation/Animator.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace engine {

GW_REGISTER_COMPONENT(Animator);

// The first match by name wins, whatever its type. The readers by name use this, while the setters
// search by name and type through IndexOf.
int Animator::ParameterIndex(std::string_view name) const noexcept {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::IndexOf(std::string_view name, AnimatorParameterType type) const noexcept {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].type == type && parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Fit() {
    // Parameters are plain data that content or a test may fill after the controller was made.
    if (m_values.size() == parameters.size()) return;
    // Growing keeps the values already set and starts new parameters at 0. Both lists are resized
    // together, so an index valid in one is valid in the other.
    m_values.resize(parameters.size(), 0.0f);
    m_triggerCounts.resize(parameters.size(), 0);
}

// Gate for the setters: after true, the number can index both value lists without another check. A
// parameter of another type is refused just like a missing one.
bool Animator::Accept(int parameter, AnimatorParameterType type, std::string_view name) {
    if (parameter >= 0 && static_cast<std::size_t>(parameter) < parameters.size() &&
        parameters[static_cast<std::size_t>(parameter)].type == type) {
        Fit();
        return true;
    }
    // The warning uses the name asked for, if there is one. A call by number shows the parameter's
    // own name when only the type is wrong, and a form like "#7" when the number is out of range.
    const std::string shown = !name.empty() ? std::string(name)
                              : parameter >= 0 && static_cast<std::size_t>(parameter) < parameters.size()
                                  ? parameters[static_cast<std::size_t>(parameter)].name
                                  : "#" + std::to_string(parameter);
    Log::Warning("Animator: parameter '" + shown + "' does not exist", this);
    return false;
}

// Writes into a ring: once it is full, the newest entry replaces the oldest.
void Animator::Record(int parameter, AnimatorParameterType type, float value) noexcept {
    m_history[m_historyNext] = Entry{parameter, type, value};
    m_historyNext = (m_historyNext + 1) % kHistoryLength;
    if (m_historySize < kHistoryLength) ++m_historySize;
}

void Animator::Set(int parameter, AnimatorParameterType type, float value) {
    float& slot = m_values[static_cast<std::size_t>(parameter)];
    // Setting the value it already has leaves no history entry, so repeated calls in each frame do
    // not push out older changes. NaN never equals itself and is recorded every time.
    if (slot == value) return;
    slot = value;
    Record(parameter, type, value);
}

void Animator::SetBool(int parameter, bool value) {
    if (Accept(parameter, AnimatorParameterType::Bool, {}))
        Set(parameter, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetInteger(int parameter, int value) {
    // A float holds whole numbers exactly up to 16777216; beyond that, neighbouring integers can
    // read back as the same value.
    if (Accept(parameter, AnimatorParameterType::Int, {}))
        Set(parameter, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetFloat(int parameter, float value) {
    if (Accept(parameter, AnimatorParameterType::Float, {}))
        Set(parameter, AnimatorParameterType::Float, value);
}
void Animator::SetTrigger(int parameter) {
    if (!Accept(parameter, AnimatorParameterType::Trigger, {})) return;
    const auto i = static_cast<std::size_t>(parameter);
    m_values[i] = 1.0f;
    // Counted and recorded even if the trigger is already set, so two sets in one frame count as
    // 2.
    ++m_triggerCounts[i];
    Record(parameter, AnimatorParameterType::Trigger, 1.0f);
}
void Animator::ResetTrigger(int parameter) {
    // Only the value is cleared; the trigger count and the history keep the earlier set.
    if (Accept(parameter, AnimatorParameterType::Trigger, {}))
        m_values[static_cast<std::size_t>(parameter)] = 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = IndexOf(name, AnimatorParameterType::Bool);
    if (Accept(i, AnimatorParameterType::Bool, name))
        Set(i, AnimatorParameterType::Bool, value ? 1.0f : 0.0f);
}
void Animator::SetInteger(std::string_view name, int value) {
    const int i = IndexOf(name, AnimatorParameterType::Int);
    if (Accept(i, AnimatorParameterType::Int, name))
        Set(i, AnimatorParameterType::Int, static_cast<float>(value));
}
void Animator::SetFloat(std::string_view name, float value) {
    const int i = IndexOf(name, AnimatorParameterType::Float);
    if (Accept(i, AnimatorParameterType::Float, name)) Set(i, AnimatorParameterType::Float, value);
}
void Animator::SetTrigger(std::string_view name) {
    const int i = IndexOf(name, AnimatorParameterType::Trigger);
    // Checked here with the name so that a warning can show it; the overload by number then does
    // the writing and counting.
    if (!Accept(i, AnimatorParameterType::Trigger, name)) return;
    SetTrigger(i);
}
void Animator::ResetTrigger(std::string_view name) {
    const int i = IndexOf(name, AnimatorParameterType::Trigger);
    if (Accept(i, AnimatorParameterType::Trigger, name)) m_values[static_cast<std::size_t>(i)] = 0.0f;
}

// Limited by the value list, not the parameter list: a parameter not yet given a slot by a setter
// reads as 0, with no warning. This also covers the -1 of a failed name search.
float Animator::Read(int parameter) const noexcept {
    return parameter >= 0 && static_cast<std::size_t>(parameter) < m_values.size()
               ? m_values[static_cast<std::size_t>(parameter)]
               : 0.0f;
}

bool Animator::GetBool(int parameter) const noexcept {
    return Read(parameter) != 0.0f;
}
int Animator::GetInteger(int parameter) const noexcept {
    // The fraction is dropped towards zero, so a float parameter at 2.7 reads as 2.
    return static_cast<int>(Read(parameter));
}
float Animator::GetFloat(int parameter) const noexcept {
    return Read(parameter);
}
bool Animator::GetBool(std::string_view name) const {
    return GetBool(ParameterIndex(name));
}
int Animator::GetInteger(std::string_view name) const {
    return GetInteger(ParameterIndex(name));
}
float Animator::GetFloat(std::string_view name) const {
    return GetFloat(ParameterIndex(name));
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return Read(IndexOf(name, AnimatorParameterType::Trigger)) != 0.0f;
}

int Animator::TriggerCount(std::string_view name) const {
    const int i = IndexOf(name, AnimatorParameterType::Trigger);
    return i >= 0 && static_cast<std::size_t>(i) < m_triggerCounts.size()
               ? m_triggerCounts[static_cast<std::size_t>(i)]
               : 0;
}

std::vector<Animator::Call> Animator::History() const {
    std::vector<Call> out;
    out.reserve(m_historySize);
    // Finds the oldest entry. With a ring of 8, next 3 and size 3 give 0, while a full ring gives
    // 3, the slot to be overwritten next. Adding the length first keeps the subtraction from going
    // below zero.
    const std::size_t first = (m_historyNext + kHistoryLength - m_historySize) % kHistoryLength;
    for (std::size_t k = 0; k < m_historySize; ++k) {
        const Entry& e = m_history[(first + k) % kHistoryLength];
        const auto i = static_cast<std::size_t>(e.parameter);
        // Names are looked up now, not stored with the entry; one whose parameter has since been
        // removed from the end of the list gets an empty name.
        out.push_back({i < parameters.size() ? parameters[i].name : std::string(), e.type, e.value});
    }
    return out;
}

void Animator::LateUpdate() {
    // The lists can differ in length when parameters changed since the last accepted set, so only
    // the shared part is walked.
    const std::size_t count = std::min(parameters.size(), m_values.size());
    for (std::size_t i = 0; i < count; ++i)
        if (parameters[i].type == AnimatorParameterType::Trigger) m_values[i] = 0.0f;
}

}  // namespace engine
