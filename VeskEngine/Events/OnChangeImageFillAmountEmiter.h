#pragma once

#include "VeskEngine/Events/GenericIntegerEventEmitter.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

/// Runs its list with the fill amount in percent (0 to 100) in every frame in which a UI image's fill
/// amount is not the one it saw last, with its own transform as emitter. Health bars and cooldowns can
/// react to thresholds this way.
class OnChangeImageFillAmountEmiter final : public VeskEngine::Events::GenericIntegerEventEmitter {
public:
    template <class V>
    void Reflect(V& v) {
        GenericIntegerEventEmitter::Reflect(v);
        v("_targetImage", _targetImage);
        v("lastFillAmount", lastFillAmount);
    }

    /// Editor field: the image watched; unset, the image on the own object.
    engine::Ref<engine::Image> _targetImage;
    /// The fill amount last seen.
    float lastFillAmount = 0.0f;

    /// Takes the own image when none is set and remembers its fill; with no image at all it says so
    /// and never runs.
    void Start() override;
    /// Reports a changed fill: the fill × 100 in single precision, to the nearest whole number with
    /// ties to the even one (12.5 gives 12, 37.5 gives 38). The fill is remembered as it stands after
    /// the run, so a change the run's own entries make is not reported.
    void Update() override;
};
