#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine::testing {

using Lines = std::vector<std::string>;

/// Hook calls in the order they happened, as "<object>.<Hook>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

/// Writes every hook it receives into the journal.
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& hook) { Journal().push_back(Name() + "." + hook); }
};

/// A second class, so that execution order between classes can be shown.
class EarlyRecorder : public Recorder {};

}  // namespace engine::testing
