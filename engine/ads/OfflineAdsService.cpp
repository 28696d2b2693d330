/*
 * Answers advert requests from local settings, with every answer put off to a later frame.
 * Initialize, Load and Show check their conditions at the call and queue a closure; OnPhase runs
 * the closures that are due. The normal order is a completed start, then a load, then a show, as
 * each step needs the state left by the one before. A show holds the playing flag from the
 * accepted request until FinishShow, whether a presenter or the settings decide the ending.
 */
#include "engine/ads/OfflineAdsService.h"

#include <algorithm>
#include <utility>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Time.h"

namespace engine {

std::string_view ToString(AdsInitializationError error) noexcept {
    switch (error) {
        case AdsInitializationError::InternalError:
            return "InternalError";
        case AdsInitializationError::InvalidArgument:
            return "InvalidArgument";
        case AdsInitializationError::Unsupported:
            return "Unsupported";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

std::string_view ToString(AdsLoadError error) noexcept {
    switch (error) {
        case AdsLoadError::NotInitialized:
            return "NotInitialized";
        case AdsLoadError::InvalidArgument:
            return "InvalidArgument";
        case AdsLoadError::NoFill:
            return "NoFill";
        case AdsLoadError::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

std::string_view ToString(AdsShowError error) noexcept {
    switch (error) {
        case AdsShowError::NotInitialized:
            return "NotInitialized";
        case AdsShowError::NotReady:
            return "NotReady";
        case AdsShowError::AlreadyShowing:
            return "AlreadyShowing";
        case AdsShowError::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

std::string_view ToString(AdsShowCompletionState state) noexcept {
    switch (state) {
        case AdsShowCompletionState::Skipped:
            return "Skipped";
        case AdsShowCompletionState::Completed:
            return "Completed";
        case AdsShowCompletionState::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

AdsService& AdsService::Get() {
    return OfflineAdsService::Get();
}

OfflineAdsService& OfflineAdsService::Get() {
    return Engine::Get().GetService<OfflineAdsService>();
}

// The due frame is fixed here: a call in frame 100 with answerFrames 3 is due in frame 103, and
// later changes to the setting do not move it. Zero or a negative setting counts as 1.
void OfflineAdsService::Queue(const Component* context, std::function<void()> deliver) {
    // Never in the frame of the call: a network answers later, and the glue must not depend on an answer
    // arriving inside its own call.
    const std::uint64_t delay = static_cast<std::uint64_t>(std::max(1, m_outcome.answerFrames));
    m_answers.push_back(
        {Time::FrameCount() + delay, Ref<Component>(const_cast<Component*>(context)), std::move(deliver)});
}

void OfflineAdsService::Initialize(const std::string& gameId, bool testMode,
                                   AdsListener<IAdsInitializationListener> listener) {
    ++m_initializeRequests;
    // The id and test flag are kept even when the start is then refused.
    m_gameId = gameId;
    m_testMode = testMode;
    // Holds its own copy of the listener, because it runs frames later, when this call's
    // parameters are gone. The listener is looked up only at delivery, so one destroyed in between
    // is skipped.
    auto fail = [listener](AdsInitializationError error, std::string message) {
        if (IAdsInitializationListener* l = listener.Get()) l->OnInitializationFailed(error, message);
    };
    if (!m_outcome.supported) {
        Queue(listener.Owner(),
              [fail] { fail(AdsInitializationError::Unsupported, "adverts are not supported here"); });
        return;
    }
    if (gameId.empty()) {
        Queue(listener.Owner(),
              [fail] { fail(AdsInitializationError::InvalidArgument, "the game id is empty"); });
        return;
    }
    if (m_outcome.initializationFails) {
        Queue(listener.Owner(), [fail] {
            fail(AdsInitializationError::InternalError, "the offline advert service did not start");
        });
        return;
    }
    // The service is not started until this answer is delivered, so a Load made right after
    // Initialize in the same frame is refused as NotInitialized.
    Queue(listener.Owner(), [this, listener] {
        // The service counts as started whether or not the one who asked is still there to hear it.
        m_initialized = true;
        if (IAdsInitializationListener* l = listener.Get()) l->OnInitializationComplete();
    });
}

void OfflineAdsService::Load(const std::string& adUnitId, AdsListener<IAdsLoadListener> listener) {
    ++m_loadRequests;
    auto fail = [listener, adUnitId](AdsLoadError error, std::string message) {
        if (IAdsLoadListener* l = listener.Get()) l->OnAdFailedToLoad(adUnitId, error, message);
    };
    if (!m_initialized) {
        Queue(listener.Owner(),
              [fail] { fail(AdsLoadError::NotInitialized, "the advert service is not initialised"); });
        return;
    }
    if (adUnitId.empty()) {
        Queue(listener.Owner(), [fail] { fail(AdsLoadError::InvalidArgument, "the ad unit id is empty"); });
        return;
    }
    if (m_outcome.loadFails) {
        Queue(listener.Owner(), [fail] { fail(AdsLoadError::NoFill, "no advert to offer"); });
        return;
    }
    Queue(listener.Owner(), [this, listener, adUnitId] {
        // Counted on delivery and even without a living listener. Loads of the same unit add up:
        // two of them allow two shows.
        ++m_ready[adUnitId];
        if (IAdsLoadListener* l = listener.Get()) l->OnAdLoaded(adUnitId);
    });
}

void OfflineAdsService::Show(const std::string& adUnitId, AdsListener<IAdsShowListener> listener) {
    ++m_showRequests;
    auto fail = [listener, adUnitId](AdsShowError error, std::string message) {
        if (IAdsShowListener* l = listener.Get()) l->OnShowFailure(adUnitId, error, message);
    };
    const auto ready = m_ready.find(adUnitId);
    if (!m_initialized) {
        Queue(listener.Owner(),
              [fail] { fail(AdsShowError::NotInitialized, "the advert service is not initialised"); });
        return;
    }
    // The checks run in a fixed order, and the first that fails names the error: a unit with
    // nothing ready gives NotReady even while another advert plays.
    if (ready == m_ready.end() || ready->second <= 0) {
        Queue(listener.Owner(), [fail] { fail(AdsShowError::NotReady, "no advert of this unit is loaded"); });
        return;
    }
    if (m_showing) {
        Queue(listener.Owner(), [fail] { fail(AdsShowError::AlreadyShowing, "another advert is playing"); });
        return;
    }
    // Tested before the ready count is touched, so an advert that fails to play this way stays
    // loaded.
    if (m_outcome.showFails) {
        Queue(listener.Owner(),
              [fail] { fail(AdsShowError::InternalError, "the advert could not be played"); });
        return;
    }
    // A loaded advert plays once.
    if (--ready->second == 0) m_ready.erase(ready);
    // Set at the request, not at the start of play, so a second Show in the same frame is already
    // refused. With two adverts loaded, the first call leaves one ready and the second gets
    // AlreadyShowing without using it up.
    m_showing = true;
    Queue(listener.Owner(), [this, listener, adUnitId] {
        if (IAdsShowListener* l = listener.Get()) l->OnShowStart(adUnitId);
        // The presenter is looked up when play starts, so one set after the Show call still
        // counts. From here it decides when the show ends, and the playing flag stays set until it
        // calls back.
        if (m_presenter != nullptr) {
            m_presenter->Present(adUnitId, m_testMode,
                                 [this, listener, adUnitId](AdsShowCompletionState state) {
                                     FinishShow(adUnitId, listener, state);
                                 });
            return;
        }
        const AdsShowCompletionState state = m_outcome.showState;
        // Queued again so that start and end fall in different frames: with answerFrames 1, a show
        // asked for in frame 100 starts in 101 and completes in 102.
        Queue(listener.Owner(), [this, listener, adUnitId, state] { FinishShow(adUnitId, listener, state); });
    });
}

void OfflineAdsService::FinishShow(const std::string& adUnitId, const AdsListener<IAdsShowListener>& listener,
                                   AdsShowCompletionState state) {
    // Cleared before the listener is told, so it may call Show again from inside OnShowComplete.
    // This happens even if the listener is gone; otherwise later shows would be refused.
    m_showing = false;
    if (IAdsShowListener* l = listener.Get()) l->OnShowComplete(adUnitId, state);
}

void OfflineAdsService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Routines || m_answers.empty()) return;
    const std::uint64_t now = Time::FrameCount();
    // Answers may ask for more (a load from inside a completed start); those join the list and wait for
    // their own frame, so the walk goes by index over what was due when it began.
    std::vector<Answer> due;
    // The stable split keeps the order of the requests on both sides: with due frames 5, 7, 5 in
    // frame 5, the first and third are delivered in that order and the second waits.
    auto split = std::stable_partition(m_answers.begin(), m_answers.end(),
                                       [now](const Answer& a) { return a.dueFrame <= now; });
    due.assign(std::make_move_iterator(m_answers.begin()), std::make_move_iterator(split));
    // Removed before delivery, since an answer may queue another one and so change this list while
    // it would be walked.
    m_answers.erase(m_answers.begin(), split);
    for (Answer& answer : due) Guarded(answer.context.Get(), "advert service answer", answer.deliver);
}

}  // namespace engine
