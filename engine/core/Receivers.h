#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// A snapshot of the components of an object that a callback goes to. Objects rarely have more than a
/// handful, so they are held in place; only a longer list takes the heap.
class ReceiverList {
public:
    explicit ReceiverList(const Object& object) {
        const auto& components = object.Components();
        m_count = components.empty() ? 0 : components.size() - 1;
        Ref<Component>* out = m_count <= kInPlace ? m_inPlace.data() : nullptr;
        if (out == nullptr) {
            m_more.reserve(m_count);
            for (std::size_t i = 1; i < components.size(); ++i) m_more.emplace_back(components[i].get());
            return;
        }
        for (std::size_t i = 1; i < components.size(); ++i) out[i - 1] = Ref<Component>(components[i].get());
    }
    ReceiverList(const ReceiverList&) = delete;
    ReceiverList& operator=(const ReceiverList&) = delete;

    [[nodiscard]] const Ref<Component>* begin() const noexcept {
        return m_count <= kInPlace ? m_inPlace.data() : m_more.data();
    }
    [[nodiscard]] const Ref<Component>* end() const noexcept { return begin() + m_count; }
    [[nodiscard]] std::size_t size() const noexcept { return m_count; }

private:
    static constexpr std::size_t kInPlace = 8;
    std::size_t m_count = 0;
    std::array<Ref<Component>, kInPlace> m_inPlace;
    std::vector<Ref<Component>> m_more;
};

/// The components of `object` a callback goes to (all but its transform, which has no handlers), taken
/// before any of them runs, so that a callback that adds, removes or destroys components cannot upset
/// the loop over them. Each entry tests absent once its component is destroyed.
[[nodiscard]] inline ReceiverList Receivers(const Object& object) {
    return ReceiverList(object);
}

}  // namespace engine
