#pragma once

#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace battle {

/// The level's running tutorial as the match controller sees it (TutorialComponent implements it): the
/// battle advances it when a game event names the text of the step it is on.
class ITutorialComponent {
public:
    virtual ~ITutorialComponent() = default;

    /// Whether the tutorial is on a step (false once it is past its last one).
    [[nodiscard]] virtual bool HasCurrentTutorialPoint() const = 0;
    /// The text asset of the current step; null when the step has none or there is no current step.
    [[nodiscard]] virtual std::shared_ptr<const engine::Asset> CurrentTutorialTextObject() const = 0;
    /// The current step in text form, for log lines; empty when there is no current step.
    [[nodiscard]] virtual std::string CurrentTutorialPointText() const = 0;
    /// Moves the tutorial on to its next step.
    virtual void ProceedWithTutorial() = 0;
};

}  // namespace battle
