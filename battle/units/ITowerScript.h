#pragma once

#include <memory>

namespace battle {

class SoldierTypeObject;

/// The tower on a stationed unit's object, as the unit sees it (TowerScript implements it).
class ITowerScript {
public:
    virtual ~ITowerScript() = default;

    /// Takes the fighting values of a ranged soldier type; runs before the tower's Start.
    virtual void AssignSoldierAttributesToTower(
        const std::shared_ptr<SoldierTypeObject>& curSoldierTypeObject) = 0;
};

}  // namespace battle
