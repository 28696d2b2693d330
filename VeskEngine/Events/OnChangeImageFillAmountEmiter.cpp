#include "VeskEngine/Events/OnChangeImageFillAmountEmiter.h"

#include <cmath>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"

namespace {

// Remembers the fill when the run is over, however it ended. A failing entry is reported once, like
// any other failure; were the fill left unremembered, the list would run and fail again every frame, the
// entries before the failing one acting each time.
class RememberFillAfterRun {
public:
    RememberFillAfterRun(const engine::Ref<engine::Image>& image, float& last, float seen) noexcept
        : m_image(image), m_last(last), m_seen(seen) {}
    RememberFillAfterRun(const RememberFillAfterRun&) = delete;
    RememberFillAfterRun& operator=(const RememberFillAfterRun&) = delete;
    ~RememberFillAfterRun() {
        const engine::Image* image = m_image.Get();
        m_last = image != nullptr ? image->FillAmount() : m_seen;
    }

private:
    const engine::Ref<engine::Image>& m_image;
    float& m_last;
    float m_seen;
};

}  // namespace

void OnChangeImageFillAmountEmiter::Start() {
    if (!_targetImage) _targetImage = GetComponent<engine::Image>();
    if (!_targetImage) {
        engine::Log::Error(
            "OnChangeImageFillAmountEmiter: no _targetImage and no Image on its object, so its list never "
            "runs",
            this);
        return;
    }
    lastFillAmount = _targetImage->FillAmount();
}

void OnChangeImageFillAmountEmiter::Update() {
    const engine::Image* image = _targetImage.Get();
    if (image == nullptr) return;
    const float fill = image->FillAmount();
    if (fill == lastFillAmount) return;
    // In single precision, rounded by the default mode: to the nearest, ties to even.
    const float percent = fill * 100.0f;
    const int value = static_cast<int>(std::nearbyint(percent));
    const RememberFillAfterRun remember(_targetImage, lastFillAmount, fill);
    Emit(value);
}

GW_REGISTER_COMPONENT(OnChangeImageFillAmountEmiter);
