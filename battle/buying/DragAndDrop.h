#pragma once

#include "engine/core/Component.h"

namespace battle {

/// A world card of the in-level soldier buying: a soldier card lying in the level that the player drags
/// onto a barracks slot. Declared here with what the pre-level pick reads and writes (whether the card
/// reacts to the pointer, and whether any card is held); the dragging itself comes with the in-level
/// buying. Everything is inline, so the pick's card can look the component up without the battle
/// library.
class DragAndDrop final : public engine::Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("_canBeDragged", _canBeDragged);
    }

    /// True while any card is held.
    static inline bool SOMETHING_IS_DRAGGED = false;

    /// Whether the card reacts to the pointer.
    [[nodiscard]] bool CanBeDragged() const noexcept { return _canBeDragged; }
    /// Lets the card react to the pointer, or not.
    void CanBeDragged(bool canBeDragged) noexcept { _canBeDragged = canBeDragged; }

    bool _canBeDragged = false;
};

}  // namespace battle
