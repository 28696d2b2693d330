#pragma once

#include <algorithm>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A UI picture with a tint and a fill amount (health bars, progress, cooldowns). The component's
/// enabled flag is whether it is shown.
class Image final : public Component {
public:
    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("fillAmount", m_fillAmount);
    }

    std::shared_ptr<Sprite> sprite;
    Color color;

    /// How much of the picture shows, in [0, 1].
    [[nodiscard]] float FillAmount() const noexcept { return m_fillAmount; }
    /// Sets the fill, clamped to [0, 1]; NaN counts as 0.
    void SetFillAmount(float fill) noexcept { m_fillAmount = fill > 0.0f ? std::min(fill, 1.0f) : 0.0f; }

    void OnValidate() override { SetFillAmount(m_fillAmount); }

private:
    float m_fillAmount = 1.0f;
};

}  // namespace engine
