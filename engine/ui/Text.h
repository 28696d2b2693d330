/*
 * Holds a label's string, colour and font size as plain public data, with no setters or change
 * notification.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// A UI text label.
class Text final : public Component {
public:
    // The visitor gets each field by reference under its quoted name, so renaming a member alone
    // leaves that name unchanged.
    template <class V>
    void Reflect(V& v) {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
    }

    std::string text;
    Color color{0.1f, 0.1f, 0.1f, 1.0f};
    int fontSize = 24;
};

}  // namespace engine
