#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

GW_REGISTER_COMPONENT(Image);
GW_REGISTER_COMPONENT(Text);
GW_REGISTER_COMPONENT(Button);

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke();
    m_listeners.Raise();
}

void Button::OnPointerClick(const PointerEvent& /*event*/) { Click(); }

}  // namespace engine
