/*
 * Turns clicks, drags and direct calls on the UI components into state changes and events, and
 * works out the canvas scale. Pointer handlers go through the same methods that code can call
 * itself, so a click by hand and a call to Click() meet the same checks. Toggle and Slider store
 * the new value before they tell anyone, so a listener that reads the component sees the new
 * state. A Slider value is stored only after Constrained has fitted it to the bounds.
 */
#include <algorithm>
#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerEvent.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

namespace engine {

GW_REGISTER_COMPONENT(Image);
GW_REGISTER_COMPONENT(Text);
GW_REGISTER_COMPONENT(Button);
GW_REGISTER_COMPONENT(RectTransform);
GW_REGISTER_COMPONENT(Canvas);
GW_REGISTER_COMPONENT(Toggle);
GW_REGISTER_COMPONENT(Slider);
GW_REGISTER_COMPONENT(PointerTrigger);

// Button ------------------------------------------------------------------------------------------

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
    m_listeners.Raise();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

// Canvas ------------------------------------------------------------------------------------------

Rect Canvas::ScreenRect() noexcept {
    return {0.0f, 0.0f, static_cast<float>(Input::ScreenWidth()), static_cast<float>(Input::ScreenHeight())};
}

// Keeps the last result and works it out again only when the screen size, the reference resolution
// or the match value has changed. Those four inputs are the cache key, so a new input to Scale()
// must be added here too.
float Canvas::ScaleFactor() const noexcept {
    // Negated comparisons also catch NaN, which a plain `<= 0` test would let through to the
    // divisions in Scale().
    if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
    const int width = Input::ScreenWidth();
    const int height = Input::ScreenHeight();
    // NaN never equals itself, so without the isnan pair a NaN match value would miss the cache on
    // every call.
    if (width == m_scaleWidth && height == m_scaleHeight && referenceResolution == m_scaleResolution &&
        (matchWidthOrHeight == m_scaleMatch || (std::isnan(matchWidthOrHeight) && std::isnan(m_scaleMatch))))
        return m_scale;
    m_scaleWidth = width;
    m_scaleHeight = height;
    m_scaleResolution = referenceResolution;
    m_scaleMatch = matchWidthOrHeight;
    m_scale = Scale();
    return m_scale;
}

// Blends the two ratios as logarithms, so that opposite changes cancel. With a width of twice the
// reference (log 1), a height of half (log -1) and a match of 0.5, the result is exp2(0) = 1,
// where a plain average would give 1.25.
float Canvas::Scale() const noexcept {
    const float match = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
    const float byWidth = std::log2(static_cast<float>(Input::ScreenWidth()) / referenceResolution.x);
    const float byHeight = std::log2(static_cast<float>(Input::ScreenHeight()) / referenceResolution.y);
    const float scale = std::exp2(byWidth + (byHeight - byWidth) * match);
    // A screen side of zero has an infinite logarithm; the scale then falls back to 1.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void Canvas::Awake() {
    // A scene with UI needs the pointer dispatch; the service is made once per engine.
    if (Engine* engine = Engine::Current()) (void)engine->GetService<UiPointer>();
}

// Toggle ------------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool on) {
    // Stops a listener that writes the same value back from starting another round of events.
    if (on == m_isOn) return;
    m_isOn = on;
    onValueChanged.Invoke(on);
    m_listeners.Raise(on);
}

void Toggle::Click() {
    // Only clicks are held back here; SetIsOn works on a toggle that is disabled or not
    // interactable.
    if (!interactable || !IsActiveAndEnabled()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

// Slider ------------------------------------------------------------------------------------------

float Slider::Constrained(float value) const noexcept {
    // The bounds may be in reverse order, and std::clamp is undefined when low exceeds high. A
    // minimum of 10 with a maximum of 0 still limits the value to 0..10.
    const float low = std::min(m_minValue, m_maxValue);
    const float high = std::max(m_minValue, m_maxValue);
    float out = std::clamp(value, low, high);
    // Halves go to the even neighbour (the default rounding mode), as the toolkit always rounded.
    if (m_wholeNumbers) out = std::nearbyint(out);
    return out;
}

// Compares after constraining: in a range of 0..1 with the value at 1, a write of 5 becomes 1 and
// raises nothing.
void Slider::Apply(float value, bool notify) {
    if (std::isnan(value)) return;
    const float constrained = Constrained(value);
    if (constrained == m_value) return;
    m_value = constrained;
    if (!notify) return;
    onValueChanged.Invoke(m_value);
    m_listeners.Raise(m_value);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}

void Slider::SetValueWithoutNotify(float value) noexcept {
    if (std::isnan(value)) return;
    m_value = Constrained(value);
}

float Slider::NormalizedValue() const noexcept {
    // Equal bounds would divide by zero. Reversed ones work, as the signs cancel: from 10 to 0, a
    // value of 7 gives -3 / -10 = 0.3.
    if (m_maxValue == m_minValue) return 0.0f;
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    const float t = std::clamp(normalized, 0.0f, 1.0f);
    Apply(m_minValue + (m_maxValue - m_minValue) * t, true);
}

void Slider::SetMinValue(float minValue) {
    if (std::isnan(minValue) || minValue == m_minValue) return;
    m_minValue = minValue;
    // The current value is fitted to the new bound, and listeners hear of it only if it moves. At
    // 5, a new minimum of 8 raises 8, while a minimum of 2 raises nothing.
    Apply(m_value, true);
}

void Slider::SetMaxValue(float maxValue) {
    if (std::isnan(maxValue) || maxValue == m_maxValue) return;
    m_maxValue = maxValue;
    Apply(m_value, true);
}

void Slider::SetWholeNumbers(bool wholeNumbers) {
    if (wholeNumbers == m_wholeNumbers) return;
    m_wholeNumbers = wholeNumbers;
    // Turning rounding off leaves the value as it is; the fraction lost earlier does not come
    // back.
    Apply(m_value, true);
}

void Slider::SetFromPointer(const PointerEvent& event) {
    if (!interactable || !IsActiveAndEnabled()) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const Rect screen = rect->ScreenRect();
    if (!(screen.width > 0.0f)) return;
    // Only the horizontal position counts: with a left edge at 100 and a width of 200, a pointer
    // at 150 gives 0.25. Beyond either edge the value stays at that end.
    SetNormalizedValue((event.screenPosition.x - screen.x) / screen.width);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    SetFromPointer(event);
}
void Slider::OnDrag(const PointerEvent& event) {
    SetFromPointer(event);
}

// PointerTrigger ----------------------------------------------------------------------------------

PointerEventKind PointerTrigger::HandledPointerEvents() const noexcept {
    // Built from the current listeners at each call. A trigger without click listeners does not
    // declare Click, so the dispatch can look further up the parents for a click target.
    PointerEventKind kinds = PointerEventKind::None;
    if (!onPointerDown.Empty()) kinds = kinds | PointerEventKind::Down;
    if (!onPointerUp.Empty()) kinds = kinds | PointerEventKind::Up;
    if (!onPointerClick.Empty()) kinds = kinds | PointerEventKind::Click;
    if (!onPointerEnter.Empty()) kinds = kinds | PointerEventKind::Enter;
    if (!onPointerExit.Empty()) kinds = kinds | PointerEventKind::Exit;
    return kinds;
}

}  // namespace engine
