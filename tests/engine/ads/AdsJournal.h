#pragma once

#include <string>
#include <vector>

#include "engine/ads/AdsService.h"
#include "engine/core/Component.h"

namespace engine::testing {

/// A component that listens to every answer of the advert service and writes each one down as
/// "<answer> <unit> [<kind> <message>]".
class AdsJournal final : public Component,
                         public IAdsInitializationListener,
                         public IAdsLoadListener,
                         public IAdsShowListener {
public:
    void OnInitializationComplete() override { sink->push_back("init complete"); }
    void OnInitializationFailed(AdsInitializationError error, const std::string& message) override {
        sink->push_back("init failed " + std::string(ToString(error)) + " " + message);
    }
    void OnAdLoaded(const std::string& unit) override { sink->push_back("loaded " + unit); }
    void OnAdFailedToLoad(const std::string& unit, AdsLoadError error, const std::string& message) override {
        sink->push_back("load failed " + unit + " " + std::string(ToString(error)) + " " + message);
    }
    void OnShowFailure(const std::string& unit, AdsShowError error, const std::string& message) override {
        sink->push_back("show failed " + unit + " " + std::string(ToString(error)) + " " + message);
    }
    void OnShowStart(const std::string& unit) override { sink->push_back("show start " + unit); }
    void OnShowClick(const std::string& unit) override { sink->push_back("show click " + unit); }
    void OnShowComplete(const std::string& unit, AdsShowCompletionState state) override {
        sink->push_back("show complete " + unit + " " + std::string(ToString(state)));
    }

    std::vector<std::string> lines;
    /// Where the answers are written: `lines`, or a list that outlives the component.
    std::vector<std::string>* sink = &lines;
};

}  // namespace engine::testing
