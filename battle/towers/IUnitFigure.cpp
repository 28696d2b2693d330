/*
 * Finds the figure under a unit through an installed function pointer, so callers need not know
 * the figure's class.
 */
#include "battle/towers/IUnitFigure.h"

namespace battle {
namespace {

IUnitFigure::Lookup g_figureLookup = nullptr;

}  // namespace

IUnitFigure* IUnitFigure::Of(const BaseUnit& unit) {
    return g_figureLookup != nullptr ? g_figureLookup(unit) : nullptr;
}

void IUnitFigure::SetLookup(Lookup lookup) noexcept {
    g_figureLookup = lookup;
}

}  // namespace battle
