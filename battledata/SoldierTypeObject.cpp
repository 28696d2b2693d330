#include "battledata/SoldierTypeObject.h"

#include "engine/content/Reflect.h"

namespace battle {

std::shared_ptr<SoldierTypeObject> SoldierTypeObject::BaseUpgradeSoldier() const {
    if (m_values.BaseUpgradeSoldier) return m_values.BaseUpgradeSoldier;
    // Assets are never changed at run time; the const only says this query changes nothing.
    return std::const_pointer_cast<SoldierTypeObject>(weak_from_this().lock());
}

GW_REGISTER_ASSET(SoldierTypeObject);

}  // namespace battle
