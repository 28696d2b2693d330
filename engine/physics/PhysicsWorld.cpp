#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>

#include "engine/core/ErrorBoundary.h"
#include "engine/core/Object.h"
#include "engine/core/Receivers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

b2AABB ToAabb(const Bounds2& bounds) noexcept {
    b2AABB box;
    box.lowerBound.Set(bounds.min.x, bounds.min.y);
    box.upperBound.Set(bounds.max.x, bounds.max.y);
    return box;
}

bool Receives(const Component* c) noexcept {
    return c != nullptr && !c->IsBeingDestroyed();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Collider bookkeeping

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld() {
    for (Entry& e : m_entries) e.collider->m_world = nullptr;
}

void PhysicsWorld::OnPhase(FramePhase phase) {
    // A paused frame changes nothing, so it neither begins nor ends a contact.
    if (phase == FramePhase::Contacts && Time::DeltaTime() != 0.0f) RunContactPass();
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.m_world == this) return;
    if (collider.m_world != nullptr) collider.m_world->Forget(collider);
    Entry entry;
    entry.collider = &collider;
    entry.order = collider.m_creationOrder;
    entry.shape = collider.WorldShape();
    collider.m_world = this;
    collider.m_slot = m_entries.size();
    m_entries.push_back(entry);
    SyncProxy(m_entries.back());
}

void PhysicsWorld::DropProxy(Entry& entry) noexcept {
    if (entry.proxy == b2_nullNode) return;
    (entry.inTriggerTree ? m_triggerTree : m_solidTree).DestroyProxy(entry.proxy);
    entry.proxy = b2_nullNode;
}

void PhysicsWorld::SyncProxy(Entry& entry) {
    const bool trigger = entry.collider->isTrigger;
    const bool finite = entry.shape.IsFinite();
    if (entry.proxy != b2_nullNode && (entry.inTriggerTree != trigger || !finite)) DropProxy(entry);
    if (!finite) return;  // a shape at infinity or NaN touches nothing
    b2DynamicTree& tree = trigger ? m_triggerTree : m_solidTree;
    if (entry.proxy == b2_nullNode) {
        entry.proxy = tree.CreateProxy(ToAabb(entry.shape.Bounds()), entry.collider);
        entry.inTriggerTree = trigger;
    } else if (!(entry.shape == entry.treeShape)) {
        // The tree keeps a fattened box, stretched ahead of the motion, so that walking objects seldom
        // need reinserting. A jump (a pooled object placed somewhere new) gives no such hint, or the box
        // would stay stretched across the whole jump while the object stands still.
        const Bounds2 bounds = entry.shape.Bounds();
        Vector2 moved = entry.shape.centre - entry.treeShape.centre;
        const float reach = std::max({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, 1.0f});
        if (moved.SqrLength() > reach * reach) moved = {};
        tree.MoveProxy(entry.proxy, ToAabb(bounds), b2Vec2(moved.x, moved.y));
    }
    entry.treeShape = entry.shape;
}

void PhysicsWorld::RemoveEntry(Collider& collider) noexcept {
    const std::size_t slot = collider.m_slot;
    DropProxy(m_entries[slot]);
    if (slot + 1 != m_entries.size()) {
        m_entries[slot] = m_entries.back();
        m_entries[slot].collider->m_slot = slot;
    }
    m_entries.pop_back();
    collider.m_world = nullptr;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.m_world != this) return;
    const std::uint64_t k = collider.m_creationOrder;
    RemoveEntry(collider);

    // Every side still touching this collider is owed an exit; this side gets nothing.
    std::vector<std::pair<std::uint64_t, Ref<Collider>>> owed;
    auto first = std::lower_bound(m_contacts.begin(), m_contacts.end(), k,
                                  [](const Contact& c, std::uint64_t key) { return c.a < key; });
    for (auto it = first; it != m_contacts.end() && it->a == k; ++it) {
        if (it->ended) continue;
        it->ended = true;
        if (it->enteredB) owed.emplace_back(it->b, Ref<Collider>(it->colliderB));
    }
    if (m_byBStale) IndexByB();
    auto firstB = std::lower_bound(m_byB.begin(), m_byB.end(), k, [this](std::uint32_t i, std::uint64_t key) {
        return m_contacts[i].b < key;
    });
    for (auto it = firstB; it != m_byB.end() && m_contacts[*it].b == k; ++it) {
        Contact& c = m_contacts[*it];
        if (c.ended) continue;
        c.ended = true;
        if (c.enteredA) owed.emplace_back(c.a, Ref<Collider>(c.colliderA));
    }
    // Exits of this pass not yet delivered: the other side gets its exit now instead.
    for (PendingExit& p : m_pendingExits) {
        if (p.a == k) {
            p.doneA = true;
            if (!p.doneB) owed.emplace_back(p.b, p.colliderB);
            p.doneB = true;
        } else if (p.b == k) {
            p.doneB = true;
            if (!p.doneA) owed.emplace_back(p.a, p.colliderA);
            p.doneA = true;
        }
    }
    if (owed.empty()) return;
    std::stable_sort(owed.begin(), owed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    const Ref<Collider> self(&collider);
    for (const auto& [order, receiver] : owed) {
        // A subtree that is torn down together tells nobody inside it.
        if (const Collider* r = receiver.Get(); r == nullptr || r->GetObject().IsBeingDestroyed()) continue;
        DeliverExit(receiver, self);
    }
}

void PhysicsWorld::Forget(Collider& collider) noexcept {
    if (collider.m_world != this) return;
    const std::uint64_t k = collider.m_creationOrder;
    RemoveEntry(collider);
    for (Contact& c : m_contacts)
        if (c.a == k || c.b == k) c.ended = true;
}

void PhysicsWorld::IndexByB() {
    // m_contacts keeps its layout from one pass to the next, so the index holds until then.
    m_byB.resize(m_contacts.size());
    for (std::size_t n = 0; n < m_byB.size(); ++n) m_byB[n] = static_cast<std::uint32_t>(n);
    std::sort(m_byB.begin(), m_byB.end(), [this](std::uint32_t x, std::uint32_t y) {
        const Contact& cx = m_contacts[x];
        const Contact& cy = m_contacts[y];
        return cx.b != cy.b ? cx.b < cy.b : cx.a < cy.a;
    });
    m_byBStale = false;
}

std::size_t PhysicsWorld::ContactCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(m_contacts.begin(), m_contacts.end(), [](const Contact& c) { return !c.ended; }));
}

// ---------------------------------------------------------------------------------------------
// Shapes and the trees

void PhysicsWorld::ReadShapes(bool syncSolidTree) {
    m_triggers.clear();
    m_solids.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        e.shape = e.collider->WorldShape();
        if (e.collider->isTrigger) {
            SyncProxy(e);
            m_triggers.push_back(i);
            continue;
        }
        // The contact pass looks solid colliders up in the trigger tree, so their own tree is only
        // brought up to date when a query needs it.
        if (syncSolidTree)
            SyncProxy(e);
        else if (e.proxy != b2_nullNode && e.inTriggerTree)
            DropProxy(e);  // it stopped being a trigger
        m_solids.push_back(i);
    }
}

template <class F>
void PhysicsWorld::QueryTrees(const Bounds2& bounds, bool triggers, bool solids, const F& visit) const {
    struct Callback {
        const b2DynamicTree* tree;
        const F* visit;
        bool QueryCallback(std::int32_t proxy) {
            (*visit)(static_cast<Collider*>(tree->GetUserData(proxy)));
            return true;
        }
    };
    const b2AABB box = ToAabb(bounds);
    if (triggers) {
        Callback callback{&m_triggerTree, &visit};
        m_triggerTree.Query(&callback, box);
    }
    if (solids) {
        Callback callback{&m_solidTree, &visit};
        m_solidTree.Query(&callback, box);
    }
}

std::vector<Collider*> PhysicsWorld::Collect(const ColliderShape& probe, bool pointProbe, LayerMask mask) {
    if (!probe.IsFinite()) return {};
    ReadShapes(true);  // positions set since the last pass count
    std::vector<std::pair<std::uint64_t, Collider*>> found;
    QueryTrees(probe.Bounds(), true, true, [&](Collider* c) {
        const Entry& e = m_entries[c->m_slot];
        if (!mask.Contains(c->GetObject().Layer())) return;
        if (pointProbe ? e.shape.Contains(probe.centre) : e.shape.Overlaps(probe))
            found.emplace_back(e.order, c);
    });
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& [order, c] : found) out.push_back(c);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapCircle(Vector2 centre, float radius, LayerMask mask) {
    return Collect(ColliderShape::Circle(centre, std::max(radius, 0.0f)), false, mask);
}

std::vector<Collider*> PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask) {
    return Collect(ColliderShape::Circle(point, 0.0f), true, mask);
}

Collider* PhysicsWorld::PointerHit(const Camera& camera, Vector2 screenPixels, LayerMask mask) {
    Collider* best = nullptr;
    float bestZ = 0.0f;
    // Hits come in creation order, so "<=" lets the later of two at the same depth win.
    for (Collider* c : OverlapPoint(camera.ScreenToWorldPoint(screenPixels).XY(), mask)) {
        const float z = c->GetTransform().Position().z;
        if (best == nullptr || z <= bestZ) {
            best = c;
            bestZ = z;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------------------------
// Contacts

void PhysicsWorld::FindPairs() {
    m_pairs.clear();
    for (std::size_t ti : m_triggers) {
        const Entry& t = m_entries[ti];
        if (!t.shape.IsFinite()) continue;
        QueryTrees(t.shape.Bounds(), true, false, [&](Collider* c) {
            const Entry& o = m_entries[c->m_slot];
            if (o.order <= t.order) return;  // each pair of triggers once, from its first side
            if (&o.collider->GetObject() == &t.collider->GetObject()) return;
            if (t.shape.Overlaps(o.shape)) m_pairs.push_back({t.order, o.order, t.collider, o.collider});
        });
    }
    for (std::size_t si : m_solids) {
        const Entry& s = m_entries[si];
        if (!s.shape.IsFinite()) continue;
        QueryTrees(s.shape.Bounds(), true, false, [&](Collider* c) {
            const Entry& t = m_entries[c->m_slot];
            if (&t.collider->GetObject() == &s.collider->GetObject()) return;
            if (!s.shape.Overlaps(t.shape)) return;
            if (s.order < t.order)
                m_pairs.push_back({s.order, t.order, s.collider, t.collider});
            else
                m_pairs.push_back({t.order, s.order, t.collider, s.collider});
        });
    }
    std::sort(m_pairs.begin(), m_pairs.end(),
              [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
}

void PhysicsWorld::RunContactPass() {
    if (m_inPass) return;
    m_inPass = true;
    struct PassEnd {
        bool& flag;
        ~PassEnd() { flag = false; }
    } passEnd{m_inPass};

    // 1. Read every shape and find this pass's overlaps; no user code runs until the comparison is done.
    ReadShapes(false);
    FindPairs();

    // 2. Compare with the last pass: both lists are sorted by (a, b).
    m_nextContacts.clear();
    m_pendingExits.clear();
    std::vector<std::size_t> began;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < m_contacts.size() || j < m_pairs.size()) {
        if (i < m_contacts.size() && m_contacts[i].ended) {
            ++i;
            continue;
        }
        const bool oldFirst =
            j == m_pairs.size() ||
            (i < m_contacts.size() && (m_contacts[i].a != m_pairs[j].a ? m_contacts[i].a < m_pairs[j].a
                                                                       : m_contacts[i].b < m_pairs[j].b));
        const bool newFirst =
            i == m_contacts.size() ||
            (j < m_pairs.size() && (m_pairs[j].a != m_contacts[i].a ? m_pairs[j].a < m_contacts[i].a
                                                                    : m_pairs[j].b < m_contacts[i].b));
        if (oldFirst) {
            const Contact& c = m_contacts[i++];
            m_pendingExits.push_back(
                {c.a, c.b, Ref<Collider>(c.colliderA), Ref<Collider>(c.colliderB), !c.enteredA, !c.enteredB});
        } else if (newFirst) {
            const Pair& p = m_pairs[j++];
            began.push_back(m_nextContacts.size());
            m_nextContacts.push_back({p.a, p.b, p.colliderA, p.colliderB, false, false, false});
        } else {
            m_nextContacts.push_back(m_contacts[i++]);
            ++j;
        }
    }
    m_contacts.swap(m_nextContacts);
    m_byBStale = true;

    // 3. Exits, then enters, in pair order. Callbacks may end, add or destroy anything; every delivery
    // checks again that both sides are still there.
    for (std::size_t n = 0; n < m_pendingExits.size(); ++n) {
        if (!m_pendingExits[n].doneA) {
            m_pendingExits[n].doneA = true;
            const PendingExit p = m_pendingExits[n];
            DeliverExit(p.colliderA, p.colliderB);
        }
        if (!m_pendingExits[n].doneB) {
            m_pendingExits[n].doneB = true;
            const PendingExit p = m_pendingExits[n];
            DeliverExit(p.colliderB, p.colliderA);
        }
    }
    m_pendingExits.clear();
    for (std::size_t index : began) {
        DeliverEnter(index, true);
        DeliverEnter(index, false);
    }
}

bool PhysicsWorld::CanReceive(const Collider& collider) const noexcept {
    return collider.IsAlive() && collider.m_world == this && collider.GetObject().ActiveInHierarchy();
}

void PhysicsWorld::DeliverEnter(std::size_t contactIndex, bool toA) {
    // m_contacts keeps its layout until the next pass: callbacks can only mark contacts ended.
    {
        Contact& c = m_contacts[contactIndex];
        bool& entered = toA ? c.enteredA : c.enteredB;
        if (c.ended || entered) return;
        entered = true;
    }
    const Contact& c = m_contacts[contactIndex];
    const Ref<Collider> receiver(toA ? c.colliderA : c.colliderB);
    const Ref<Collider> other(toA ? c.colliderB : c.colliderA);
    for (const Ref<Component>& ref : Receivers(receiver->GetObject())) {
        if (m_contacts[contactIndex].ended || !other) return;
        Component* component = ref.Get();
        if (!Receives(component)) continue;
        Guarded(component, "OnTriggerEnter", [&] { component->OnTriggerEnter(*other); });
    }
}

void PhysicsWorld::DeliverExit(const Ref<Collider>& receiver, const Ref<Collider>& other) {
    const Collider* r = receiver.Get();
    if (r == nullptr || !other || !CanReceive(*r)) return;
    for (const Ref<Component>& ref : Receivers(r->GetObject())) {
        if (!other) return;
        Component* component = ref.Get();
        if (!Receives(component)) continue;
        Guarded(component, "OnTriggerExit", [&] { component->OnTriggerExit(*other); });
    }
}

}  // namespace engine
