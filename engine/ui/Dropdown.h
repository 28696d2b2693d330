#pragma once

#include <string>
#include <vector>

#include "engine/content/PersistentCall.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RuntimeListeners.h"

namespace engine {

class Text;

/// One choice a dropdown offers.
struct DropdownOption {
    template <class V>
    void Reflect(V& v) {
        v("text", text);
    }

    std::string text;

    bool operator==(const DropdownOption&) const = default;
};

/// A UI control that shows one of its options and, when clicked, opens the list of them to choose from.
///
/// Its value is the index of the chosen option, always inside the options (0 with none). A change of the
/// value runs the scene-wired calls first (methods wired without a fixed argument receive the new index),
/// then the listeners added at run time, each over a snapshot; setting the value it already has notifies
/// no one. `captionText`, when set, shows the chosen option's text.
///
/// A click opens the list when the dropdown is interactable, active and enabled. The list is made of
/// objects of its own, put last under the dropdown's canvas so that they lie over the rest of it: a
/// see-through shield over the whole screen, then one item per option, as wide and as tall as the
/// dropdown, below it (above it when there is more room there). The items take the dropdown's own image
/// colour and the caption's text colour and size. A click on an item chooses it and closes the list; a
/// click anywhere else closes it, choosing nothing. The list closes too when the dropdown is disabled,
/// deactivated or destroyed. A dropdown that is on no canvas does not open.
class Dropdown final : public Component, public PointerHandler, public RuntimeListeners<int> {
public:
    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("options", m_options);
        v("value", m_value);
        v("captionText", captionText);
        v("onValueChanged", onValueChanged);
        v.Method("SetValue", &Dropdown::SetValue);
        v.Method("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
        v.Method("Show", &Dropdown::Show);
        v.Method("Hide", &Dropdown::Hide);
    }

    bool interactable = true;
    /// The label that shows the chosen option's text; may be empty.
    Ref<Text> captionText;
    /// Calls wired in the scene; they get the new index. "Remove all listeners" leaves them.
    PersistentCallList onValueChanged{ArgumentKind::Int};

    /// The index of the chosen option.
    [[nodiscard]] int Value() const noexcept { return m_value; }
    /// Chooses the option at `index`, clamped into the options; notifies (scene-wired calls, then
    /// run-time listeners) only when the value changed. Works whatever the interactable flag.
    void SetValue(int index);
    /// The same, notifying no one (to show a choice the game already knows about).
    void SetValueWithoutNotify(int index);

    /// The options, in the order the list shows them.
    [[nodiscard]] const std::vector<DropdownOption>& Options() const noexcept { return m_options; }
    /// Replaces the options; the value is clamped into them quietly and an open list closes.
    void SetOptions(std::vector<DropdownOption> options);
    /// Writes the chosen option's text into `captionText` (empty text without options).
    void RefreshShownValue();

    /// Whether the list of options is open.
    [[nodiscard]] bool IsExpanded() const noexcept;
    /// Opens the list (see the class comment); does nothing when it is open, or on no canvas.
    void Show();
    /// Closes the list, choosing nothing. Its objects go at the end of the frame.
    void Hide();

    /// A press on the dropdown: opens the list when it is interactable, active and enabled.
    void Click();
    /// A pointer click: Click().
    void OnPointerClick(const PointerEvent& event) override;
    /// Clicks only: presses and drags bubble on to the parents.
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }

    /// Clamps a loaded value into the loaded options, quietly.
    void OnValidate() override;
    /// Shows the loaded choice in the caption.
    void Awake() override { RefreshShownValue(); }
    /// Closes the list.
    void OnDisable() override { Hide(); }

private:
    friend class DropdownItem;
    friend class DropdownShield;

    [[nodiscard]] int Clamped(int index) const noexcept;
    void Apply(int index, bool notify);
    void Choose(int index);

    std::vector<DropdownOption> m_options;
    int m_value = 0;
    Ref<Object> m_shield;  // the open list's objects; absent while it is closed
    Ref<Object> m_list;
};

/// One option of an open dropdown list; made by Dropdown::Show, not by content.
class DropdownItem final : public Component, public PointerHandler {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Chooses this item's option on its dropdown and closes the list.
    void OnPointerClick(const PointerEvent& event) override;
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }

    /// The dropdown whose list this item is in; absent once it is gone.
    [[nodiscard]] const Ref<Dropdown>& Owner() const noexcept { return m_owner; }
    /// The option's index.
    [[nodiscard]] int Index() const noexcept { return m_index; }
    /// Whether this item's option is the dropdown's value.
    [[nodiscard]] bool IsChosen() const noexcept;
    /// Whether a click chooses it: its dropdown is there, interactable, active and enabled.
    [[nodiscard]] bool Interactable() const noexcept;

private:
    friend class Dropdown;
    Ref<Dropdown> m_owner;
    int m_index = 0;
};

/// The see-through shield under an open dropdown list: a click on it closes the list, and it keeps the
/// press from whatever lies under it. Made by Dropdown::Show, not by content.
class DropdownShield final : public Component, public PointerHandler {
public:
    template <class V>
    void Reflect(V& /*v*/) {}

    /// Closes its dropdown's list.
    void OnPointerClick(const PointerEvent& event) override;
    [[nodiscard]] PointerEventKind HandledPointerEvents() const noexcept override {
        return PointerEventKind::Click;
    }

private:
    friend class Dropdown;
    Ref<Dropdown> m_owner;
};

}  // namespace engine
