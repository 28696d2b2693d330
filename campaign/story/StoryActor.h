#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace campaign {

/// Who speaks a line of a story episode: a portrait over a background picture, a localised name and the
/// colour of the actor's lines. Read-only at run time.
class StoryActor final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_imageActor", m_imageActor);
        v("m_imageBackground", m_imageBackground);
        v("m_strName", m_strName);
        v("m_strAnimatorField", m_strAnimatorField);
        v("m_colorText", m_colorText);
    }

    [[nodiscard]] const std::shared_ptr<engine::Sprite>& ImageActor() const noexcept { return m_imageActor; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& BackgroundImage() const noexcept {
        return m_imageBackground;
    }
    /// Localisation entry key of the actor's name.
    [[nodiscard]] const std::string& StrName() const noexcept { return m_strName; }
    [[nodiscard]] const std::string& AnimatorField() const noexcept { return m_strAnimatorField; }
    [[nodiscard]] const engine::Color& ColorText() const noexcept { return m_colorText; }

    // Editor fields.
    std::shared_ptr<engine::Sprite> m_imageActor;
    std::shared_ptr<engine::Sprite> m_imageBackground;
    std::string m_strName;
    std::string m_strAnimatorField;  ///< nothing reads it
    engine::Color m_colorText{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace campaign
