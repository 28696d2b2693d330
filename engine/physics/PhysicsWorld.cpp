#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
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

// Whether the transform or one of its parents was set after `stamp`. A transform put under another parent
// takes a stamp itself, so one that was a root when last read and has no newer stamp is a root still.
bool ChangedSince(const Transform& transform, bool wasRoot, std::uint64_t stamp) noexcept {
    if (transform.ChangeStamp() > stamp) return true;
    if (wasRoot) return false;
    for (const Transform* t = transform.Parent(); t != nullptr; t = t->Parent())
        if (t->ChangeStamp() > stamp) return true;
    return false;
}

bool Contains(const b2AABB& outer, const Bounds2& inner) noexcept {
    return outer.lowerBound.x <= inner.min.x && outer.lowerBound.y <= inner.min.y &&
           inner.max.x <= outer.upperBound.x && inner.max.y <= outer.upperBound.y;
}

// How far beyond its shape the tree box of a collider that moves reaches (the tree adds a little more,
// stretched along the motion): about its own size, up to a unit, so that a walker is reinserted every few
// dozen frames instead of every few, at the price of a few more pairs to test whose shapes are apart.
// Colliders that never moved keep the tree's own thin margin.
float MovingMargin(const Bounds2& bounds) noexcept {
    const float size = std::max(bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y);
    return std::clamp(size, 0.05f, 1.0f);
}

template <class P>
bool ByCreationOrders(const P& x, const P& y) noexcept {
    return x.a != y.a ? x.a < y.a : x.b < y.b;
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

void PhysicsWorld::SetLayerMatrix(const LayerMatrix& matrix) {
    m_matrix = matrix;
    // Pairs the new matrix lets touch are looked for by everyone; pairs it sets apart go in the next pass.
    for (Entry& e : m_entries) e.moved = true;
}

void PhysicsWorld::Register(Collider& collider) {
    if (collider.m_world == this) return;
    if (collider.m_world != nullptr) collider.m_world->Forget(collider);
    Entry entry;
    entry.collider = &collider;
    entry.transform = &collider.GetTransform();
    entry.order = collider.m_creationOrder;
    m_entries.push_back(entry);
    collider.m_world = this;
    collider.m_slot = m_entries.size() - 1;
    ReadShape(m_entries.back(), Transform::LatestChangeStamp());
}

b2DynamicTree& PhysicsWorld::Tree(std::int32_t index) {
    auto& tree = m_trees[static_cast<std::size_t>(index)];
    if (!tree) tree = std::make_unique<b2DynamicTree>();
    return *tree;
}

int PhysicsWorld::SlotOf(int layer) noexcept {
    return layer >= 0 && layer < LayerMatrix::kLayers ? layer : LayerMatrix::kLayers;
}

std::uint64_t PhysicsWorld::TouchingSlots(int slot) const noexcept {
    constexpr std::uint64_t kOutside = std::uint64_t{1} << LayerMatrix::kLayers;
    if (slot == LayerMatrix::kLayers) return kOutside | 0xFFFFFFFFu;
    return kOutside | m_matrix.TouchedBy(slot);
}

bool PhysicsWorld::LayersTouch(const Entry& x, const Entry& y) const noexcept {
    return m_matrix.Touches(x.layer, y.layer);
}

void PhysicsWorld::DropProxy(Entry& entry) noexcept {
    if (entry.proxy == b2_nullNode) return;
    m_trees[static_cast<std::size_t>(entry.tree)]->DestroyProxy(entry.proxy);
    if (--m_treeSizes[static_cast<std::size_t>(entry.tree)] == 0)
        m_filledSlots[static_cast<std::size_t>(entry.tree % 2)] &= ~(std::uint64_t{1} << (entry.tree / 2));
    entry.proxy = b2_nullNode;
}

void PhysicsWorld::ReadShape(Entry& entry, std::uint64_t stamp) {
    entry.shape = entry.collider->WorldShape();
    entry.readStamp = stamp;
    entry.root = entry.transform->Parent() == nullptr;
    SyncProxy(entry);
}

void PhysicsWorld::SyncProxy(Entry& entry) {
    const int layer = entry.collider->GetObject().Layer();
    const bool trigger = entry.collider->isTrigger;
    const std::int32_t tree = SlotOf(layer) * 2 + (trigger ? 1 : 0);
    const bool finite = entry.shape.IsFinite();
    if (entry.proxy != b2_nullNode && (entry.tree != tree || !finite)) DropProxy(entry);
    entry.layer = layer;
    entry.trigger = trigger;
    if (!finite) return;  // a shape at infinity or NaN touches nothing
    if (entry.proxy == b2_nullNode) {
        b2DynamicTree& t = Tree(tree);
        entry.proxy = t.CreateProxy(ToAabb(entry.shape.Bounds()), entry.collider);
        entry.fat = t.GetFatAABB(entry.proxy);
        entry.tree = tree;
        ++m_treeSizes[static_cast<std::size_t>(tree)];
        m_filledSlots[static_cast<std::size_t>(tree % 2)] |= std::uint64_t{1} << (tree / 2);
        entry.moved = true;
    } else if (!(entry.shape == entry.treeShape)) {
        const Bounds2 bounds = entry.shape.Bounds();
        if (!Contains(entry.fat, bounds)) {
            // The tree box is stretched ahead of the motion, so that walking objects seldom need
            // reinserting. A jump (a pooled object placed somewhere new) gives no such hint, or the box
            // would stay stretched across the whole jump while the object stands still.
            Vector2 moved = entry.shape.centre - entry.treeShape.centre;
            const float reach = std::max({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, 1.0f});
            if (moved.SqrLength() > reach * reach) moved = {};
            const float margin = MovingMargin(bounds);
            const Bounds2 padded{bounds.min - Vector2{margin, margin}, bounds.max + Vector2{margin, margin}};
            b2DynamicTree& t = Tree(tree);
            t.MoveProxy(entry.proxy, ToAabb(padded), b2Vec2(moved.x, moved.y));
            entry.fat = t.GetFatAABB(entry.proxy);
            entry.moved = true;
        }
    }
    entry.treeShape = entry.shape;
}

void PhysicsWorld::Sync(bool contactPass) {
    const std::uint64_t stamp = Transform::LatestChangeStamp();
    const std::uint64_t edits = ColliderShapeEdits();
    // A radius, size, offset or trigger flag set anywhere: every shape is read again (that is rare).
    const bool settingsChanged = edits != m_seenEdits;
    const bool anythingMoved = stamp != m_seenStamp;
    // Layers have no stamp; only the contact pass needs them (queries read the object's layer themselves).
    if (!contactPass && !settingsChanged && !anythingMoved) return;
    for (Entry& e : m_entries) {
        if (settingsChanged || (anythingMoved && ChangedSince(*e.transform, e.root, e.readStamp)))
            ReadShape(e, stamp);
        else if (contactPass && e.collider->GetObject().Layer() != e.layer)
            SyncProxy(e);  // onto the new layer's tree
    }
    m_seenStamp = stamp;
    m_seenEdits = edits;
}

void PhysicsWorld::RemoveEntry(Collider& collider) noexcept {
    const std::size_t slot = collider.m_slot;
    DropProxy(m_entries[slot]);
    if (slot + 1 != m_entries.size()) {
        Entry& moved = m_entries[slot];
        moved = m_entries.back();
        moved.collider->m_slot = slot;
        for (std::int32_t i = moved.firstPair; i != kNone;) {
            Pair& p = m_pairs[static_cast<std::size_t>(i)];
            if (p.a == moved.order) {
                p.slotA = static_cast<std::uint32_t>(slot);
                i = p.nextA;
            } else {
                p.slotB = static_cast<std::uint32_t>(slot);
                i = p.nextB;
            }
        }
    }
    m_entries.pop_back();
    collider.m_world = nullptr;
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.m_world != this) return;
    const std::uint64_t k = collider.m_creationOrder;

    // Every side still touching this collider is owed an exit; this side gets nothing.
    std::vector<std::pair<std::uint64_t, Ref<Collider>>> owed;
    EndPairsOf(m_entries[collider.m_slot], &owed);
    RemoveEntry(collider);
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
    EndPairsOf(m_entries[collider.m_slot], nullptr);
    RemoveEntry(collider);
}

std::size_t PhysicsWorld::ContactCount() const noexcept {
    return static_cast<std::size_t>(
        std::count_if(m_pairs.begin(), m_pairs.end(), [](const Pair& p) { return p.inUse && p.touching; }));
}

// ---------------------------------------------------------------------------------------------
// Pairs

namespace {

template <class P>
std::int32_t& NextIn(P& pair, std::uint64_t side) noexcept {
    return pair.a == side ? pair.nextA : pair.nextB;
}

template <class P>
std::int32_t& PrevIn(P& pair, std::uint64_t side) noexcept {
    return pair.a == side ? pair.prevA : pair.prevB;
}

}  // namespace

bool PhysicsWorld::HasPair(const Entry& x, const Entry& y) const noexcept {
    // The shorter list: a mover beside a wide trigger has one or two pairs, the trigger dozens.
    const bool fromX = x.pairCount <= y.pairCount;
    const Entry& from = fromX ? x : y;
    const std::uint64_t other = fromX ? y.order : x.order;
    for (std::int32_t i = from.firstPair; i != kNone;) {
        const Pair& p = m_pairs[static_cast<std::size_t>(i)];
        if (p.a == from.order) {
            if (p.b == other) return true;
            i = p.nextA;
        } else {
            if (p.a == other) return true;
            i = p.nextB;
        }
    }
    return false;
}

void PhysicsWorld::AddPair(Entry& x, Entry& y) {
    std::int32_t index = 0;
    if (!m_freePairs.empty()) {
        index = m_freePairs.back();
        m_freePairs.pop_back();
    } else {
        index = static_cast<std::int32_t>(m_pairs.size());
        m_pairs.emplace_back();
        // Freeing a pair then never allocates, so that a collider dying still registered can let go of its
        // pairs without throwing.
        if (m_freePairs.capacity() < m_pairs.capacity()) m_freePairs.reserve(m_pairs.capacity());
    }
    Entry& first = x.order < y.order ? x : y;
    Entry& second = x.order < y.order ? y : x;
    Pair& p = m_pairs[static_cast<std::size_t>(index)];
    p = Pair{};
    p.a = first.order;
    p.b = second.order;
    p.colliderA = first.collider;
    p.colliderB = second.collider;
    p.slotA = static_cast<std::uint32_t>(&first - m_entries.data());
    p.slotB = static_cast<std::uint32_t>(&second - m_entries.data());
    p.inUse = true;
    for (Entry* side : {&first, &second}) {
        NextIn(p, side->order) = side->firstPair;
        if (side->firstPair != kNone)
            PrevIn(m_pairs[static_cast<std::size_t>(side->firstPair)], side->order) = index;
        side->firstPair = index;
        ++side->pairCount;
    }
}

void PhysicsWorld::UnlinkFrom(std::int32_t index, Entry& side) noexcept {
    Pair& p = m_pairs[static_cast<std::size_t>(index)];
    const std::int32_t prev = PrevIn(p, side.order);
    const std::int32_t next = NextIn(p, side.order);
    if (prev != kNone)
        NextIn(m_pairs[static_cast<std::size_t>(prev)], side.order) = next;
    else
        side.firstPair = next;
    if (next != kNone) PrevIn(m_pairs[static_cast<std::size_t>(next)], side.order) = prev;
    --side.pairCount;
}

void PhysicsWorld::FreePair(std::int32_t index) noexcept {
    // The record stays marked ended until a later pass reuses it: a delivery still holding its index
    // sees that and stops.
    Pair& p = m_pairs[static_cast<std::size_t>(index)];
    p.inUse = false;
    p.touching = false;
    p.ended = true;
    m_freePairs.push_back(index);  // never allocates: its capacity follows the pool's
}

void PhysicsWorld::EndPairsOf(Entry& entry, std::vector<std::pair<std::uint64_t, Ref<Collider>>>* owed) {
    const std::uint64_t k = entry.order;
    for (std::int32_t i = entry.firstPair; i != kNone;) {
        Pair& p = m_pairs[static_cast<std::size_t>(i)];
        const bool sideA = p.a == k;
        const std::int32_t next = sideA ? p.nextA : p.nextB;
        if (owed != nullptr && p.touching && (sideA ? p.enteredB : p.enteredA))
            owed->emplace_back(sideA ? p.b : p.a, Ref<Collider>(sideA ? p.colliderB : p.colliderA));
        UnlinkFrom(i, m_entries[sideA ? p.slotB : p.slotA]);
        FreePair(i);
        i = next;
    }
    entry.firstPair = kNone;
    entry.pairCount = 0;
}

void PhysicsWorld::FindNewPairs() {
    // Only colliders whose tree box changed can have come near a new one: a pair of two that stayed put
    // is already listed (or was never close).
    m_moved.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (!e.moved) continue;
        if (e.proxy == b2_nullNode)
            e.moved = false;
        else
            m_moved.push_back(static_cast<std::uint32_t>(i));
    }
    struct Callback {
        PhysicsWorld* world;
        Entry* self;
        const b2DynamicTree* tree;
        bool QueryCallback(std::int32_t proxy) {
            Collider* c = static_cast<Collider*>(tree->GetUserData(proxy));
            Entry& other = world->m_entries[c->m_slot];
            if (&other == self) return true;
            // Two that both moved meet once: the one made first finds the other.
            if (other.moved && other.order < self->order) return true;
            if (&other.collider->GetObject() == &self->collider->GetObject()) return true;
            if (!world->HasPair(*self, other)) world->AddPair(*self, other);
            return true;
        }
    };
    for (const std::uint32_t index : m_moved) {
        Entry& self = m_entries[index];
        const b2AABB box = self.fat;
        // The trees of the layers this one touches; a solid collider only looks among triggers.
        const std::uint64_t touching = TouchingSlots(SlotOf(self.layer));
        for (const int trigger : {1, 0}) {
            if (trigger == 0 && !self.trigger) break;
            for (std::uint64_t slots = touching & m_filledSlots[trigger]; slots != 0; slots &= slots - 1) {
                const std::size_t tree = static_cast<std::size_t>(std::countr_zero(slots) * 2 + trigger);
                Callback callback{this, &self, m_trees[tree].get()};
                m_trees[tree]->Query(&callback, box);
            }
        }
    }
    for (const std::uint32_t index : m_moved) m_entries[index].moved = false;
}

void PhysicsWorld::UpdatePairs() {
    m_began.clear();
    m_pendingExits.clear();
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        Pair& p = m_pairs[i];
        if (!p.inUse) continue;
        Entry& a = m_entries[p.slotA];
        Entry& b = m_entries[p.slotB];
        const bool keep = a.proxy != b2_nullNode && b.proxy != b2_nullNode && (a.trigger || b.trigger) &&
                          LayersTouch(a, b) && b2TestOverlap(a.fat, b.fat);
        const bool touching = keep && a.shape.Overlaps(b.shape);
        if (p.touching && !touching) {
            m_pendingExits.push_back(
                {p.a, p.b, Ref<Collider>(p.colliderA), Ref<Collider>(p.colliderB), !p.enteredA, !p.enteredB});
            p.touching = false;
        } else if (!p.touching && touching) {
            p.touching = true;
            p.enteredA = false;
            p.enteredB = false;
            m_began.push_back(static_cast<std::int32_t>(i));
        }
        if (!keep) {
            const auto index = static_cast<std::int32_t>(i);
            UnlinkFrom(index, a);
            UnlinkFrom(index, b);
            FreePair(index);
        }
    }
    std::sort(m_pendingExits.begin(), m_pendingExits.end(), ByCreationOrders<PendingExit>);
    std::sort(m_began.begin(), m_began.end(), [this](std::int32_t x, std::int32_t y) {
        return ByCreationOrders(m_pairs[static_cast<std::size_t>(x)], m_pairs[static_cast<std::size_t>(y)]);
    });
}

// ---------------------------------------------------------------------------------------------
// Queries

std::vector<Collider*> PhysicsWorld::Collect(const ColliderShape& probe, bool pointProbe, LayerMask mask) {
    if (!probe.IsFinite()) return {};
    Sync(false);  // positions and settings set since the last read count
    std::vector<std::pair<std::uint64_t, Collider*>> found;
    struct Callback {
        const PhysicsWorld* world;
        const b2DynamicTree* tree;
        const ColliderShape* probe;
        bool pointProbe;
        LayerMask mask;
        std::vector<std::pair<std::uint64_t, Collider*>>* found;
        bool QueryCallback(std::int32_t proxy) {
            Collider* c = static_cast<Collider*>(tree->GetUserData(proxy));
            // The object's layer now: the trees are sorted by layer only as of the last pass.
            if (!mask.Contains(c->GetObject().Layer())) return true;
            const Entry& e = world->m_entries[c->m_slot];
            if (pointProbe ? e.shape.Contains(probe->centre) : e.shape.Overlaps(*probe))
                found->emplace_back(e.order, c);
            return true;
        }
    };
    const b2AABB box = ToAabb(probe.Bounds());
    for (std::size_t t = 0; t < m_trees.size(); ++t) {
        if (m_treeSizes[t] == 0) continue;
        Callback callback{this, m_trees[t].get(), &probe, pointProbe, mask, &found};
        m_trees[t]->Query(&callback, box);
    }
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

void PhysicsWorld::RunContactPass() {
    if (m_inPass) return;
    m_inPass = true;
    struct PassEnd {
        bool& flag;
        ~PassEnd() { flag = false; }
    } passEnd{m_inPass};

    // 1. Read what moved, look for new pairs around it and test every pair; no user code runs until the
    // comparison with the last pass is done.
    Sync(true);
    FindNewPairs();
    UpdatePairs();

    // 2. Exits, then enters, in pair order. Callbacks may end, add or destroy anything; every delivery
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
    for (const std::int32_t index : m_began) {
        DeliverEnter(index, true);
        DeliverEnter(index, false);
    }
}

bool PhysicsWorld::CanReceive(const Collider& collider) const noexcept {
    return collider.IsAlive() && collider.m_world == this && collider.GetObject().ActiveInHierarchy();
}

void PhysicsWorld::DeliverEnter(std::int32_t index, bool toA) {
    // The pool keeps its records in place until the next pass: callbacks can only end pairs.
    const auto at = static_cast<std::size_t>(index);
    {
        Pair& p = m_pairs[at];
        bool& entered = toA ? p.enteredA : p.enteredB;
        if (p.ended || entered) return;
        entered = true;
    }
    const Pair& p = m_pairs[at];
    const Ref<Collider> receiver(toA ? p.colliderA : p.colliderB);
    const Ref<Collider> other(toA ? p.colliderB : p.colliderA);
    for (const Ref<Component>& ref : Receivers(receiver->GetObject())) {
        if (m_pairs[at].ended || !other) return;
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
