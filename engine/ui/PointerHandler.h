#pragma once

#include <cstdint>

namespace engine {

/// The UI pointer events, as bits, for saying which ones a component handles.
enum class PointerEventKind : std::uint32_t {
    None = 0,
    Down = 1u << 0,
    Up = 1u << 1,
    Click = 1u << 2,
    Enter = 1u << 3,
    Exit = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    All = 0xFFu,
};

[[nodiscard]] constexpr PointerEventKind operator|(PointerEventKind a, PointerEventKind b) noexcept {
    return static_cast<PointerEventKind>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
/// Whether `set` holds any bit of `kind`.
[[nodiscard]] constexpr bool Has(PointerEventKind set, PointerEventKind kind) noexcept {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(kind)) != 0;
}

/// Declares that a component handles UI pointer events (beside overriding Component's OnPointer... and
/// drag hooks). UiPointer uses it to pick the object an event goes to: a press on a child element goes to
/// the nearest object, from the element up through its parents, that has a handler of that event. When no
/// object on the way declares one, the event goes to the element under the pointer itself.
///
///     class HoldButton final : public engine::Component, public engine::PointerHandler {
///         engine::PointerEventKind HandledPointerEvents() const noexcept override {
///             return engine::PointerEventKind::Down | engine::PointerEventKind::Up;
///         }
///         void OnPointerDown(const engine::PointerEvent& e) override;
///         void OnPointerUp(const engine::PointerEvent& e) override;
///     };
///
/// Button, Toggle, Slider and PointerTrigger declare theirs.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The events this component handles; every one unless overridden.
    [[nodiscard]] virtual PointerEventKind HandledPointerEvents() const noexcept {
        return PointerEventKind::All;
    }
};

}  // namespace engine
