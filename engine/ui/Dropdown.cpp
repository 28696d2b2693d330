/*
 * Keeps a selected index within a list of options and builds the popup that changes it. Show
 * creates a full-canvas shield and then a list of items under the canvas; a click on an item goes
 * through Choose, which hides the popup and then sets the value, while a click on the shield only
 * hides it. Value changes pass through Apply, which refreshes the caption before notifying. Items
 * and shield refer back to their dropdown by Ref, so they must cope with its absence.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/content/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

GW_REGISTER_COMPONENT(Dropdown);
GW_REGISTER_COMPONENT(DropdownItem);
GW_REGISTER_COMPONENT(DropdownShield);

// Dropdown ----------------------------------------------------------------------------------------

int Dropdown::Clamped(int index) const noexcept {
    // With no options the upper bound below would be -1, under the lower bound, which std::clamp
    // does not allow.
    if (m_options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(m_options.size()) - 1);
}

void Dropdown::Apply(int index, bool notify) {
    const int clamped = Clamped(index);
    // Compared after clamping: with three options and value 2, SetValue(7) becomes 2 and notifies
    // no one. Past this point value and caption are updated first, so callbacks see the new state.
    if (clamped == m_value) return;
    m_value = clamped;
    RefreshShownValue();
    if (!notify) return;
    onValueChanged.Invoke(m_value);
    m_listeners.Raise(m_value);
}

void Dropdown::SetValue(int index) {
    Apply(index, true);
}

void Dropdown::SetValueWithoutNotify(int index) {
    Apply(index, false);
}

void Dropdown::SetOptions(std::vector<DropdownOption> options) {
    // Open items carry indices into the old options, so the list closes before they are replaced.
    Hide();
    m_options = std::move(options);
    m_value = Clamped(m_value);
    // Refreshed even when the index is unchanged, since the text at that index may differ now.
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (caption == nullptr) return;
    caption->text = m_options.empty() ? std::string() : m_options[static_cast<std::size_t>(m_value)].text;
}

void Dropdown::OnValidate() {
    m_value = Clamped(m_value);
}

bool Dropdown::IsExpanded() const noexcept {
    const Object* list = m_list.Get();
    // Destruction is deferred to the end of the frame, so a list that still resolves but is on its
    // way out counts as closed.
    return list != nullptr && !list->IsBeingDestroyed();
}

void Dropdown::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    Show();
}

void Dropdown::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

void Dropdown::Show() {
    // Unlike Click, this does not look at interactable, so a direct or scene-wired call opens the
    // list even when clicks are refused.
    if (IsExpanded() || !IsActiveAndEnabled()) return;
    Canvas* canvas = GetObject().GetComponentInParent<Canvas>();
    const RectTransform* rect = GetComponent<RectTransform>();
    if (canvas == nullptr || rect == nullptr) {
        Log::Warning("Dropdown: not an element of a canvas, so its list cannot open", this);
        return;
    }
    Engine& engine = Engine::Get();
    Transform& root = canvas->GetTransform();
    const float scale = canvas->ScaleFactor();
    const Rect screen = rect->ScreenRect();

    // Everything else on the canvas lies under the shield, so a click beside the list closes it and
    // reaches nothing else.
    Object& shield = engine.CreateObject("Dropdown Shield", &root);
    // Anchors at opposite corners with a zero size delta stretch the shield over the whole canvas
    // at any resolution.
    auto& shieldRect = shield.AddComponent<RectTransform>();
    shieldRect.SetAnchorMin({0.0f, 0.0f});
    shieldRect.SetAnchorMax({1.0f, 1.0f});
    shieldRect.SetSizeDelta({0.0f, 0.0f});
    shieldRect.raycastTarget = true;
    shield.AddComponent<DropdownShield>().m_owner = Ref<Dropdown>(this);
    m_shield = Ref<Object>(&shield);

    // Items as large on screen as the dropdown, in the canvas's layout units.
    const float itemHeight = screen.height / scale;
    const float count = static_cast<float>(m_options.size());
    const float roomBelow = screen.y;
    const float roomAbove = static_cast<float>(Input::ScreenHeight()) - (screen.y + screen.height);
    // Compared in screen pixels. A dropdown 40 high at y = 120 on a 600-high screen, with five
    // options, needs 200 but has 120 below and 440 above, so it opens upwards. When neither side
    // fits, the roomier one wins, and a tie goes below.
    const bool downwards = screen.height * count <= roomBelow || roomBelow >= roomAbove;

    // Created after the shield under the same parent, so the items lie above it and get their
    // clicks first.
    Object& list = engine.CreateObject("Dropdown List", &root);
    auto& listRect = list.AddComponent<RectTransform>();
    listRect.SetAnchorMin({0.0f, 0.0f});
    listRect.SetAnchorMax({0.0f, 0.0f});
    // The pivot is the corner pinned to the dropdown: the list's top left meets the dropdown's
    // bottom edge when opening down, its bottom left meets the top edge when opening up.
    listRect.SetPivot(downwards ? Vector2{0.0f, 1.0f} : Vector2{0.0f, 0.0f});
    listRect.SetSizeDelta({screen.width / scale, itemHeight * count});
    listRect.PlaceAtScreenPoint(downwards ? Vector2{screen.x, screen.y}
                                          : Vector2{screen.x, screen.y + screen.height});
    m_list = Ref<Object>(&list);

    const Image* background = GetComponent<Image>();
    const Text* caption = captionText.Get();
    for (std::size_t i = 0; i < m_options.size(); ++i) {
        Object& item = engine.CreateObject("Item " + std::to_string(i), &list.GetTransform());
        auto& itemRect = item.AddComponent<RectTransform>();
        itemRect.SetAnchorMin({0.0f, 1.0f});
        itemRect.SetAnchorMax({1.0f, 1.0f});
        itemRect.SetPivot({0.5f, 1.0f});
        itemRect.SetSizeDelta({0.0f, itemHeight});
        // Offsets run down from the list's top edge: with items 30 units high, item 2 sits at -60.
        itemRect.SetAnchoredPosition({0.0f, -itemHeight * static_cast<float>(i)});
        itemRect.raycastTarget = true;
        item.AddComponent<Image>().color = background != nullptr ? background->color : Color{};
        auto& label = item.AddComponent<Text>();
        label.text = m_options[i].text;
        if (caption != nullptr) {
            label.color = caption->color;
            label.fontSize = caption->fontSize;
        }
        auto& choice = item.AddComponent<DropdownItem>();
        choice.m_owner = Ref<Dropdown>(this);
        choice.m_index = static_cast<int>(i);
    }
}

void Dropdown::Hide() {
    // Also reached from OnDisable, when there may be no current engine; then only the references
    // are dropped.
    Engine* engine = Engine::Current();
    if (engine != nullptr) {
        if (Object* list = m_list.Get()) engine->Destroy(*list);
        if (Object* shield = m_shield.Get()) engine->Destroy(*shield);
    }
    // Cleared at once, although the objects last until the end of the frame, so a second Hide
    // finds nothing to destroy and Show can open a new list straight away.
    m_list = nullptr;
    m_shield = nullptr;
}

void Dropdown::Choose(int index) {
    // Closed first: what the new value sets off sees the list gone.
    Hide();
    SetValue(index);
}

// DropdownItem ------------------------------------------------------------------------------------

bool DropdownItem::IsChosen() const noexcept {
    const Dropdown* owner = m_owner.Get();
    return owner != nullptr && owner->Value() == m_index;
}

bool DropdownItem::Interactable() const noexcept {
    const Dropdown* owner = m_owner.Get();
    return owner != nullptr && owner->interactable && owner->IsActiveAndEnabled();
}

void DropdownItem::OnPointerClick(const PointerEvent& /*event*/) {
    if (!Interactable() || !IsActiveAndEnabled()) return;
    // Interactable() has just found the owner present, so it is used here without another null
    // check.
    m_owner->Choose(m_index);
}

// DropdownShield ----------------------------------------------------------------------------------

void DropdownShield::OnPointerClick(const PointerEvent& /*event*/) {
    // Interactable is not asked here, so an open list can still be dismissed after the dropdown
    // stops accepting choices.
    if (Dropdown* owner = m_owner.Get()) owner->Hide();
}

}  // namespace engine
