#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

namespace battle {

/// One mode of a level (normal or hard): the stars a win can earn and how it scales the waves.
class LevelModeData final : public engine::Asset {
public:
    /// The mode's kind. Its names end the keys of saved level results, so they are spelled exactly so.
    enum class LevelMode : std::int32_t { NORMAL = 0, HARD = 1 };

    template <class V>
    void Reflect(V& v) {
        v("m_levelMode", m_levelMode);
        v("StarsToEarn", StarsToEarn);
        v("m_bUnlocked", m_bUnlocked);
        v("m_bEnemyMultiplier", m_bEnemyMultiplier);
        v("m_fTimeBetweenWaveMultiplier", m_fTimeBetweenWaveMultiplier);
        v("m_imageMode", m_imageMode);
    }

    /// Which mode this is.
    [[nodiscard]] LevelMode SelectedLevelMode() const noexcept { return m_levelMode; }
    /// The factor on every wave entry's count, applied when spawning starts.
    [[nodiscard]] float EnemyMultiplier() const noexcept { return m_bEnemyMultiplier; }
    /// The factor on every wave's pause; 0 starts every wave at once.
    [[nodiscard]] float TimeBetweenWaveMultiplier() const noexcept { return m_fTimeBetweenWaveMultiplier; }
    /// The mode's picture for the menu panel; may be absent.
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& ModeImage() const noexcept { return m_imageMode; }

    // Editor fields.
    LevelMode m_levelMode = LevelMode::NORMAL;
    /// 1: a win always earns exactly one star; any other value lets the health left decide (one to three).
    int StarsToEarn = 1;
    bool m_bUnlocked = false;         // stored with the asset; nothing reads it
    float m_bEnemyMultiplier = 1.0f;  // a float despite its prefix
    float m_fTimeBetweenWaveMultiplier = 0.0f;
    std::shared_ptr<engine::Sprite> m_imageMode;
};

/// The name of a mode as saved level results spell it ("NORMAL", "HARD").
[[nodiscard]] std::string_view LevelModeName(LevelModeData::LevelMode mode) noexcept;

}  // namespace battle

template <>
struct engine::EnumNames<battle::LevelModeData::LevelMode> {
    static constexpr engine::EnumName<battle::LevelModeData::LevelMode> values[] = {
        {battle::LevelModeData::LevelMode::NORMAL, "NORMAL"},
        {battle::LevelModeData::LevelMode::HARD, "HARD"}};
};
