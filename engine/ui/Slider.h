#pragma once

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeListeners.h"

namespace engine {

/// A UI slider over [minValue, maxValue] (either order). Its value is always clamped into that range and,
/// with wholeNumbers, rounded to the nearest whole number (halves to even). A change runs the scene-wired
/// calls first (methods wired without a fixed argument receive the new value), then the run-time
/// listeners; setting the value it already has notifies no one. When interactable, a press or a drag on it
/// sets the value from the pointer's horizontal place across its rectangle (left is minValue).
class Slider final : public Component, public PointerHandler, public RuntimeListeners<float> {
public:
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("minValue", m_minValue);
        v("maxValue", m_maxValue);
        v("wholeNumbers", m_wholeNumbers);
        v("value", m_value);
        v("onValueChanged", onValueChanged);
        v.Method("SetValue", &Slider::SetValue);
        v.Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
    }

    bool interactable = true;
    /// Calls wired in the scene; they get the new value. "Remove all listeners" leaves them.
    PersistentCallList onValueChanged{ArgumentKind::Float};

    /// The current value, inside the range.
    [[nodiscard]] float Value() const noexcept { return m_value; }
    /// Sets the value, clamped (and rounded with wholeNumbers); notifies only when the value changed.
    /// NaN is ignored.
    void SetValue(float value);
    /// The same, notifying no one.
    void SetValueWithoutNotify(float value) noexcept;
    /// Where the value lies in the range, in [0, 1]; 0 for an empty range.
    [[nodiscard]] float NormalizedValue() const noexcept;
    /// Sets the value from a place in the range, in [0, 1]; notifies like SetValue.
    void SetNormalizedValue(float normalized);

    /// The lower end of the range as set.
    [[nodiscard]] float MinValue() const noexcept { return m_minValue; }
    /// Sets the lower end; the value is clamped again and notifies when that changed it.
    void SetMinValue(float minValue);
    /// The upper end of the range as set.
    [[nodiscard]] float MaxValue() const noexcept { return m_maxValue; }
    /// Sets the upper end; the value is clamped again and notifies when that changed it.
    void SetMaxValue(float maxValue);
    /// Whether the value is kept whole.
    [[nodiscard]] bool WholeNumbers() const noexcept { return m_wholeNumbers; }
    /// Turns rounding on or off; the value is rounded again and notifies when that changed it.
    void SetWholeNumbers(bool wholeNumbers);

    /// Clamps a loaded value into the loaded range, quietly.
    void OnValidate() override { SetValueWithoutNotify(m_value); }
    /// A press sets the value from the pointer's place.
    void OnPointerDown(const PointerEvent& event) override;
    /// A drag moves the value with the pointer.
    void OnDrag(const PointerEvent& event) override;
    /// Presses and drags; its clicks bubble on to the parents.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Down | PointerEventKind::BeginDrag | PointerEventKind::Drag |
               PointerEventKind::EndDrag;
    }

private:
    [[nodiscard]] float Constrained(float value) const noexcept;
    void Apply(float value, bool notify);
    void SetFromPointer(const PointerEvent& event);

    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
};

}  // namespace engine
