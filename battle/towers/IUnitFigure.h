#pragma once

namespace battle {

class BaseUnit;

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
