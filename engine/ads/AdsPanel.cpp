/*
 * Plays a stand-alone advert panel: the presenter builds its objects in code, and the panel counts
 * down and reports one ending. Timeout, close button and destruction all lead into End, where the
 * running flag lets the first of them through and turns the others away. The callback travels from
 * Present through Begin into the panel and is given up when the advert ends.
 */
#include "engine/ads/AdsPanel.h"

#include <cmath>
#include <utility>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GW_REGISTER_COMPONENT(AdsPanel);

namespace {

// Above every canvas the game's content uses, so nothing of the game shows or takes a press on top.
constexpr int kPanelSortingOrder = 30000;

// Equal anchors make the size absolute around one point of the parent; anchors from 0 to 1 with a
// zero size stretch the object over its whole parent.
RectTransform& Place(Object& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 position, Vector2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& Label(Object& object, std::string text, int fontSize) {
    auto& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    return label;
}

}  // namespace

void AdsPanel::Begin(std::function<void(AdsShowCompletionState)> finished) {
    m_finished = std::move(finished);
    m_left = seconds;
    m_running = true;
    ShowLeft();
}

void AdsPanel::Close() {
    End(AdsShowCompletionState::Skipped, true);
}

void AdsPanel::Update() {
    if (!m_running) return;
    m_left -= Time::UnscaledDeltaTime();
    if (m_left <= 0.0f) {
        // A 0.5 s frame with 0.3 s left would give -0.2, so the value is set to 0 and SecondsLeft
        // does not report a negative time.
        m_left = 0.0f;
        End(AdsShowCompletionState::Completed, true);
        return;
    }
    ShowLeft();
}

void AdsPanel::OnDestroy() {
    // After a normal end the panel is no longer running, so this does nothing. Otherwise the
    // object is already going, hence no second request to destroy it.
    End(AdsShowCompletionState::Unknown, false);
}

void AdsPanel::End(AdsShowCompletionState state, bool removePanel) {
    if (!m_running) return;
    // Cleared before anything else, so that destroying the object or running the callback cannot
    // end the same advert twice.
    m_running = false;
    // Taken out first: the one told may start the next advert, which builds a panel of its own.
    auto finished = std::move(m_finished);
    m_finished = nullptr;
    if (removePanel && !GetObject().IsBeingDestroyed()) Engine::Get().Destroy(GetObject());
    if (finished) finished(state);
}

void AdsPanel::ShowLeft() {
    Text* label = countdown.Get();
    if (label == nullptr) return;
    // Rounding up shows 5 at 4.2 seconds left and 1 at 0.3, so the label does not read 0 while the
    // advert still runs.
    label->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(m_left))) + " s";
}

void AdsPanelPresenter::Present(const std::string& adUnitId, bool testMode,
                                std::function<void(AdsShowCompletionState)> finished) {
    Engine& engine = Engine::Get();
    Object& root = engine.CreateObject("Advert");
    engine.DontDestroyOnLoad(root);
    root.AddComponent<Canvas>().sortingOrder = kPanelSortingOrder;

    // The backdrop covers the screen and swallows every press that is not on the close button.
    Object& backdrop = engine.CreateObject("Backdrop", &root.GetTransform());
    Place(backdrop, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}).raycastTarget = true;
    backdrop.AddComponent<Image>().color = Color{0.08f, 0.08f, 0.12f, 0.96f};

    Object& title = engine.CreateObject("Title", &root.GetTransform());
    Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 60.0f}, {800.0f, 80.0f});
    Label(title, testMode ? "Test advert" : "Advert", 48);

    Object& unit = engine.CreateObject("Unit", &root.GetTransform());
    Place(unit, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {800.0f, 40.0f});
    Label(unit, adUnitId, 20);

    Object& left = engine.CreateObject("Countdown", &root.GetTransform());
    Place(left, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -60.0f}, {800.0f, 50.0f});
    Text& countdown = Label(left, "", 28);

    Object& close = engine.CreateObject("Close", &root.GetTransform());
    Place(close, {1.0f, 1.0f}, {1.0f, 1.0f}, {-90.0f, -40.0f}, {140.0f, 50.0f});
    close.AddComponent<Image>().color = Color{0.35f, 0.35f, 0.4f, 1.0f};
    auto& button = close.AddComponent<Button>();
    Object& closeLabel = engine.CreateObject("Label", &close.GetTransform());
    Place(closeLabel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    Label(closeLabel, "Close", 24);

    auto& panel = root.AddComponent<AdsPanel>();
    panel.seconds = m_seconds;
    panel.countdown = &countdown;
    button.AddListener(&panel, &AdsPanel::Close);
    // Comes last because Begin copies the panel's seconds and writes the countdown label at once;
    // both must be set by then.
    panel.Begin(std::move(finished));
}

}  // namespace engine
