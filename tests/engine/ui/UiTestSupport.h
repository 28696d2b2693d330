#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/PointerEvent.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Readable values in assertion messages.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}

}  // namespace engine

namespace engine::testing {

using Lines = std::vector<std::string>;

/// What the recorders heard, in order, as "<object>.<Event>" with details in brackets.
Lines& Heard();

/// Records the calls scene-wired lists make on it.
class CallRecorder final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v.Method("Ping", &CallRecorder::Ping);
        v.Method("Flag", &CallRecorder::Flag);
        v.Method("Amount", &CallRecorder::Amount);
    }
    void Ping() { Heard().push_back(Name() + ".Ping"); }
    void Flag(bool on) { Heard().push_back(Name() + ".Flag(" + (on ? "on" : "off") + ")"); }
    void Amount(float value) { Heard().push_back(Name() + ".Amount(" + std::to_string(value) + ")"); }
};

/// Writes every UI pointer call it receives into Heard(). It declares the events in `handles`
/// (nothing: it is a plain component that declares no handler).
class PointerProbe final : public Component, public PointerHandler {
public:
    PointerEventKind handles = PointerEventKind::All;
    std::function<void(const PointerEvent&)> onDown;
    std::function<void(const PointerEvent&)> onUp;

    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override { return handles; }
    void OnPointerDown(const PointerEvent& e) override {
        Note("Down");
        if (onDown) onDown(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        Note("Up");
        if (onUp) onUp(e);
    }
    void OnPointerClick(const PointerEvent&) override { Note("Click"); }
    void OnPointerEnter(const PointerEvent&) override { Note("Enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("Exit"); }
    void OnBeginDrag(const PointerEvent& e) override { Note("BeginDrag" + Delta(e)); }
    void OnDrag(const PointerEvent& e) override { Note("Drag" + Delta(e)); }
    void OnEndDrag(const PointerEvent& e) override {
        Note(std::string("EndDrag(over ") + (e.hovered ? e.hovered->Name() : std::string("nothing")) + ")");
    }

private:
    static std::string Delta(const PointerEvent& e) {
        return "(" + std::to_string(static_cast<int>(e.delta.x)) + "," +
               std::to_string(static_cast<int>(e.delta.y)) + ")";
    }
    void Note(const std::string& what) { Heard().push_back(Name() + "." + what); }
};

/// Writes the world pointer's presses on its object's collider into Heard().
class WorldProbe final : public Component {
public:
    std::function<void()> onDown;

    void OnMouseDown() override {
        Heard().push_back(Name() + ".MouseDown");
        if (onDown) onDown();
    }
    void OnMouseUp() override { Heard().push_back(Name() + ".MouseUp"); }
};

/// A UI element under `parent`: anchors and pivot at the lower left, so `rect` is its place in the
/// parent's rectangle in pixels.
Object& MakeElement(Engine& engine, const std::string& name, Transform& parent, Rect rect,
                    bool raycastTarget = false);

}  // namespace engine::testing
