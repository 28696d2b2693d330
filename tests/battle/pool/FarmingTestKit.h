#pragma once

// A stationed farmer built in code for the farming tests: the wallet, and a farmer unit with its pay
// label and its slider, with every payment recorded at the game time it came.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/points/PointScript.h"
#include "battle/pool/FarmPointsOverTime.h"
#include "battle/units/BaseUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/testing/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace farmtest {

using engine::Object;

// Quarters are exact in float and double.
constexpr double kFrame = 0.25;

struct FarmOptions {
    int pay = 50;
    int limit = 100;
    std::vector<int> timeRange{5, 10};
    std::uint64_t seed = 1;
};

class FarmField {
public:
    explicit FarmField(FarmOptions options = {}) : world(options.seed) {
        auto wallet = Object::Make("Points");
        points = &wallet->AddComponent<battle::PointScript>();
        points->pointsText = &wallet->AddComponent<engine::Text>();
        points->OnPointsUpdateDifferenceAction.Subscribe([this](int difference) {
            payments.push_back(difference);
            paidAt.push_back(engine::Time::GameTime());
        });

        auto object = Object::Make("Farmer");
        unit = &object->AddComponent<battle::BaseUnit>();
        farmer = &object->AddComponent<battle::FarmPointsOverTime>();
        farmer->_pointsOverTime = options.pay;
        farmer->_iPointsToDestroy = options.limit;
        farmer->_timeRange = options.timeRange;
        farmer->m_baseUnit = unit;
        Object& label = object->AddChild(Object::Make("Pay"));
        payLabel = &label.AddComponent<engine::Text>();
        label.SetActive(false);
        farmer->_pointsText = payLabel;
        slider = &object->AddChild(Object::Make("Share")).AddComponent<engine::Slider>();
        farmer->m_slider = slider;

        std::vector<std::unique_ptr<Object>> roots;
        roots.push_back(std::move(wallet));
        roots.push_back(std::move(object));
        world.GetEngine().Adopt(std::move(roots));
    }
    FarmField(const FarmField&) = delete;
    FarmField& operator=(const FarmField&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kFrame);
    }
    void RunFor(double seconds) { world.RunFor(seconds, kFrame); }
    /// Whether the pay label shows.
    [[nodiscard]] bool LabelShown() const { return payLabel->GetObject().ActiveSelf(); }

    engine::testing::World world;
    battle::PointScript* points = nullptr;
    battle::BaseUnit* unit = nullptr;
    battle::FarmPointsOverTime* farmer = nullptr;
    engine::Text* payLabel = nullptr;
    engine::Slider* slider = nullptr;
    std::vector<int> payments;   ///< every change of the wallet
    std::vector<double> paidAt;  ///< and when it came, in game seconds
};

}  // namespace farmtest
