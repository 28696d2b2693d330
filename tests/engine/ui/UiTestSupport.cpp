/*
 * Holds the list the recorders append to, registers one recorder as a component, and builds the
 * elements that tests lay out.
 */
#include "tests/engine/ui/UiTestSupport.h"

#include "engine/content/Reflect.h"

namespace engine::testing {

GW_REGISTER_COMPONENT(CallRecorder);

Lines& Heard() {
    // Lives for the whole process, so lines carry over between tests until cleared.
    static Lines lines;
    return lines;
}

Object& MakeElement(Engine& engine, const std::string& name, Transform& parent, Rect rect,
                    bool raycastTarget) {
    Object& o = engine.CreateObject(name, &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.SetAnchorMin({0, 0});
    r.SetAnchorMax({0, 0});
    r.SetPivot({0, 0});
    r.SetAnchoredPosition(rect.Min());
    r.SetSizeDelta(rect.Size());
    r.raycastTarget = raycastTarget;
    return o;
}

}  // namespace engine::testing
