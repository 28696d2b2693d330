#pragma once

#include <memory>
#include <string>

#include "VeskEngine/ValueSystem/ValueData.h"
#include "engine/core/Asset.h"
#include "engine/render/Sprite.h"

namespace campaign {

/// One progression element: a persistent purchase paid with spendable stars once enough stars are
/// collected, stored as a boolean of the global value store (true = bought). Other parts of the game read
/// that boolean as an unlock flag. Read-only at run time.
class ProgressionElementData final : public engine::Asset {
public:
    template <class V>
    void Reflect(V& v) {
        v("m_bUnlockNameId", m_bUnlockNameId);
        v("m_spriteUnlockImage", m_spriteUnlockImage);
        v("m_iStarsToUnlock", m_iStarsToUnlock);
        v("m_iStarsCost", m_iStarsCost);
        v("m_dataValueUnlock", m_dataValueUnlock);
        v("m_boolUnlockedAtStart", m_boolUnlockedAtStart);
    }

    /// The localisation key of the element's name.
    [[nodiscard]] const std::string& StringId() const noexcept { return m_bUnlockNameId; }
    /// The element's picture.
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& SpriteUnlockImage() const noexcept {
        return m_spriteUnlockImage;
    }
    /// Collected stars needed before the element can be bought.
    [[nodiscard]] int StarsToUnlock() const noexcept { return m_iStarsToUnlock; }
    /// The price in spendable stars.
    [[nodiscard]] int StarsToPurchase() const noexcept { return m_iStarsCost; }
    /// The key the purchase is stored under.
    [[nodiscard]] const std::shared_ptr<VeskValueSystem::BooleanValueData>& DataValueUnlock() const noexcept {
        return m_dataValueUnlock;
    }
    /// Whether the element is owned from the start, free.
    [[nodiscard]] bool UnlockedAtStart() const noexcept { return m_boolUnlockedAtStart; }

    /// Whether the store holds the element as bought (false without a value, a key or a store).
    [[nodiscard]] bool IsPurchased() const;
    /// Stores the element as bought (announced), then, when `bInvestStars`, invests its price. Without a
    /// value store, or without a progression manager when the price is due, it logs an error and buys
    /// nothing.
    void SetPurchase(bool bInvestStars) const;

    std::string m_bUnlockNameId;
    std::shared_ptr<engine::Sprite> m_spriteUnlockImage;
    int m_iStarsToUnlock = 0;
    int m_iStarsCost = 0;
    std::shared_ptr<VeskValueSystem::BooleanValueData> m_dataValueUnlock;
    bool m_boolUnlockedAtStart = false;
};

}  // namespace campaign
