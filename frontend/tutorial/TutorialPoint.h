#pragma once

#include <memory>

#include "VeskEngine/Events/Events.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "frontend/tutorial/TutorialTextObject.h"

namespace frontend {

/// One step of a tutorial, a plain record of the tutorial's list.
class TutorialPoint {
public:
    template <class V>
    void Reflect(V& v) {
        v("_isTutorialSleeping", _isTutorialSleeping);
        v("_turialTextObject", _turialTextObject);
        v("_transTextPannel", _transTextPannel);
        v("_transCutout", _transCutout);
        v("_iSecToContinue", _iSecToContinue);
        v("_bTapOnScreenToContinue", _bTapOnScreenToContinue);
        v("_liSucessEvents", _liSucessEvents);
    }

    /// The step hides the tutorial's interface and waits for a game event.
    [[nodiscard]] bool IsTutorialSleeping() const noexcept { return _isTutorialSleeping; }
    /// The step's texts; may be absent.
    [[nodiscard]] const std::shared_ptr<frontend::TutorialTextObject>& TutorialTextObject() const noexcept {
        return _turialTextObject;
    }
    /// Where the text panel goes for this step; may be absent.
    [[nodiscard]] const engine::Ref<engine::RectTransform>& TransTextPannel() const noexcept {
        return _transTextPannel;
    }
    /// Where the highlight cutout goes for this step; may be absent.
    [[nodiscard]] const engine::Ref<engine::RectTransform>& TransCutout() const noexcept {
        return _transCutout;
    }
    /// Whole seconds of real time after which the step goes on by itself; 0 or less: never.
    [[nodiscard]] int ISecToContinue() const noexcept { return _iSecToContinue; }
    /// A tap on the overlay, or a long press on the tutorial, goes on.
    [[nodiscard]] bool BTapOnScreenToContinue() const noexcept { return _bTapOnScreenToContinue; }
    /// Run when the step is completed.
    [[nodiscard]] const VeskEngine::Events::EventList<VeskEngine::Events::IEvent>& LiSucessEvents()
        const noexcept {
        return _liSucessEvents;
    }

    bool _isTutorialSleeping = false;
    std::shared_ptr<frontend::TutorialTextObject> _turialTextObject;
    engine::Ref<engine::RectTransform> _transTextPannel;
    engine::Ref<engine::RectTransform> _transCutout;
    int _iSecToContinue = -1;
    bool _bTapOnScreenToContinue = false;
    VeskEngine::Events::EventList<VeskEngine::Events::IEvent> _liSucessEvents;
};

}  // namespace frontend
