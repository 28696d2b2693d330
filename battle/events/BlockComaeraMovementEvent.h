#pragma once

#include "VeskEngine/Events/Events.h"

namespace battle {

/// Blocks or frees the camera's movement (panning and placing), for tutorials and scripted moments. Run
/// as a plain event it writes its setting; run as a bool event, the value passed.
class BlockComaeraMovementEvent final : public VeskEngine::Events::IEvent,
                                        public VeskEngine::Events::IBoolEvent {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_bBlockMovment", m_bBlockMovment);
    }

    /// Editor field: whether a plain run blocks (true) or frees (false) the camera.
    bool m_bBlockMovment = false;

    /// The camera controls' block flag becomes `m_bBlockMovment`.
    void Execute(engine::Transform* emitter) override;
    /// The camera controls' block flag becomes `value`, whatever the setting.
    void Execute(engine::Transform* emitter, bool value) override;

private:
    static void Block(engine::Transform* emitter, bool block);
};

}  // namespace battle
