#pragma once

#include <concepts>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// Why the advert service could not start.
enum class AdsInitializationError { InternalError, InvalidArgument, Unsupported };
/// Why an advert could not be fetched.
enum class AdsLoadError { NotInitialized, InvalidArgument, NoFill, InternalError };
/// Why an advert could not be played.
enum class AdsShowError { NotInitialized, NotReady, AlreadyShowing, InternalError };
/// How a played advert ended: closed early, watched to the end, or neither known.
enum class AdsShowCompletionState { Skipped, Completed, Unknown };

/// The names of the kinds above as logs show them ("NotReady", "Completed").
[[nodiscard]] std::string_view ToString(AdsInitializationError error) noexcept;
[[nodiscard]] std::string_view ToString(AdsLoadError error) noexcept;
[[nodiscard]] std::string_view ToString(AdsShowError error) noexcept;
[[nodiscard]] std::string_view ToString(AdsShowCompletionState state) noexcept;

/// Told how the service's start ended.
class IAdsInitializationListener {
public:
    virtual ~IAdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(AdsInitializationError error, const std::string& message) = 0;
};

/// Told how fetching an advert of an ad unit ended.
class IAdsLoadListener {
public:
    virtual ~IAdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& adUnitId) = 0;
    virtual void OnAdFailedToLoad(const std::string& adUnitId, AdsLoadError error,
                                  const std::string& message) = 0;
};

/// Told how playing an advert of an ad unit goes.
class IAdsShowListener {
public:
    virtual ~IAdsShowListener() = default;
    virtual void OnShowFailure(const std::string& adUnitId, AdsShowError error,
                               const std::string& message) = 0;
    virtual void OnShowStart(const std::string& adUnitId) = 0;
    virtual void OnShowClick(const std::string& adUnitId) = 0;
    virtual void OnShowComplete(const std::string& adUnitId, AdsShowCompletionState state) = 0;
};

/// A listener as the service holds it: a weak handle on the component that listens. The service answers
/// frames after it was asked, and by then the component may be gone or on its way out; Get() then gives
/// nullptr and the answer is dropped, so nothing is ever called on a destroyed component.
template <class I>
class AdsListener {
public:
    /// No listener: answers go nowhere.
    AdsListener() = default;
    /// Listens through `component`, as long as it lives.
    template <class C>
    requires std::derived_from<C, Component> && std::derived_from<C, I> AdsListener(
        C& component)  // NOLINT: a listening component is passed as it is
        : m_owner(static_cast<Component*>(&component)), m_target(static_cast<I*>(&component)) {}

    /// The listener, or nullptr once its component is destroyed or its destruction is pending.
    [[nodiscard]] I* Get() const noexcept {
        const Component* owner = m_owner.Get();
        if (owner == nullptr || owner->IsBeingDestroyed() || owner->GetObject().IsBeingDestroyed())
            return nullptr;
        return m_target;
    }
    /// The listening component, for log lines; nullptr once it is gone.
    [[nodiscard]] const Component* Owner() const noexcept { return m_owner.Get(); }

private:
    Ref<Component> m_owner;
    I* m_target = nullptr;
};

/// The rewarded-advert service the game talks to. Answers always come later, on the main thread, in
/// the routines phase of a frame; a listener whose component is gone by then is skipped.
class AdsService {
public:
    virtual ~AdsService() = default;

    /// The running engine's advert service (the offline one: this game has no advert network).
    [[nodiscard]] static AdsService& Get();

    /// Whether a start of the service completed.
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    /// Whether this device can show adverts at all.
    [[nodiscard]] virtual bool IsSupported() const = 0;
    /// Starts the service with the game's id; `listener` hears how it ended.
    virtual void Initialize(const std::string& gameId, bool testMode,
                            AdsListener<IAdsInitializationListener> listener) = 0;
    /// Fetches one advert of `adUnitId`; `listener` hears whether it is ready.
    virtual void Load(const std::string& adUnitId, AdsListener<IAdsLoadListener> listener) = 0;
    /// Plays the fetched advert of `adUnitId`; `listener` hears its start and how it ended.
    virtual void Show(const std::string& adUnitId, AdsListener<IAdsShowListener> listener) = 0;
};

}  // namespace engine
