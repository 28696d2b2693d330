#pragma once

#include "engine/core/Component.h"

namespace battle {

class BaseUnit;
class PoolSoldier;

/// The level's soldier pool as a tower sees it (the pool implements it and registers itself): it
/// knows the empty soldier type a switched-off tower shows.
class ITowerPool {
public:
    virtual ~ITowerPool() = default;

    /// Shows the pool's empty soldier type on `slot`, with its active picture.
    virtual void ShowDisabledSoldier(PoolSoldier& slot) = 0;

    /// The pool of the running level, or nullptr while none is registered or it was destroyed.
    /// Do not keep the pointer past the current call.
    [[nodiscard]] static ITowerPool* Current() noexcept;
    /// Makes `pool` (a component implementing this interface) the current one; it stops being current
    /// once that component is destroyed.
    template <class T>
    static void SetCurrent(T& pool) noexcept {
        SetCurrent(static_cast<engine::Component&>(pool), static_cast<ITowerPool&>(pool));
    }
    /// The same, with the component and its interface given apart.
    static void SetCurrent(engine::Component& owner, ITowerPool& pool) noexcept;
};

/// The figure a stationed unit stands on, as the unit's tower sees it (the figure implements it).
class IUnitFigure {
public:
    virtual ~IUnitFigure() = default;

    /// The player tapped the unit stationed on this figure: open its options.
    virtual void ClickOnExistingUnit(BaseUnit& unit) = 0;

    /// How the figure of a unit is found; the figures install it once (the unit knows its figure).
    using Lookup = IUnitFigure* (*)(const BaseUnit& unit);
    /// The figure `unit` stands on, or nullptr when it has none or no lookup is installed.
    /// Do not keep the pointer past the current call.
    [[nodiscard]] static IUnitFigure* Of(const BaseUnit& unit);
    /// Installs the lookup; nullptr removes it.
    static void SetLookup(Lookup lookup) noexcept;
};

}  // namespace battle
