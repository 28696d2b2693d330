#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Physics.h"

namespace engine {

class Camera;

/// The 2D collision world of one engine: overlap and point queries, pointer hits, and trigger contacts.
/// Obtain it with Engine::Get().GetService<PhysicsWorld>(); colliders join it themselves while they are
/// enabled on an active object.
///
/// Contacts: once per frame in FramePhase::Contacts (never in a frame whose scaled delta is 0), every
/// overlapping pair of colliders on different objects in which at least one side is a trigger is
/// compared with the last pass. Ended pairs get OnTriggerExit, then new pairs OnTriggerEnter, each
/// ordered by the pair's creation orders, delivered to every live component of both objects (whatever
/// its enabled flag; components whose removal is pending are skipped) with the other side's collider.
/// Layers do not filter contacts. When a collider leaves the world (disabled, its object deactivated or
/// destroyed) the colliders still touching it get their exit at once and it gets nothing.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Runs the contact pass in FramePhase::Contacts of every frame whose scaled delta is not 0.
    void OnPhase(FramePhase phase) override;

    /// Every collider overlapping the circle (triggers too) whose object's layer is in `mask`, in creation
    /// order, as the transforms place them now. The pointers are valid for the current call only.
    [[nodiscard]] std::vector<Collider*> OverlapCircle(Vector2 centre, float radius,
                                                       LayerMask mask = Physics::DefaultQueryMask);
    /// Every collider containing `point` (triggers too) whose object's layer is in `mask`, in creation
    /// order. The pointers are valid for the current call only.
    [[nodiscard]] std::vector<Collider*> OverlapPoint(Vector2 point,
                                                      LayerMask mask = Physics::DefaultQueryMask);
    /// The topmost collider under a screen point seen through `camera`: the smallest world z (nearest
    /// the camera), and of equal z the one made last. nullptr when there is none. Valid for this call only.
    [[nodiscard]] Collider* PointerHit(const Camera& camera, Vector2 screenPixels,
                                       LayerMask mask = Physics::DefaultQueryMask);

    /// How many colliders are in the world.
    [[nodiscard]] std::size_t ColliderCount() const noexcept { return m_entries.size(); }
    /// How many trigger contacts are open (entered and not yet exited).
    [[nodiscard]] std::size_t ContactCount() const noexcept;

    /// Adds a collider (its OnEnable does this).
    void Register(Collider& collider);
    /// Removes a collider and ends its contacts, telling the other sides (its OnDisable does this).
    void Unregister(Collider& collider);
    /// Removes a collider without telling anyone (a collider that dies still registered).
    void Forget(Collider& collider) noexcept;

private:
    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t order = 0;
        ColliderShape shape;      // as last read from the transform
        ColliderShape treeShape;  // what the tree's proxy was made from
        std::int32_t proxy = b2_nullNode;
        bool inTriggerTree = false;
    };
    // An open contact; `a` is the side made first.
    struct Contact {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        bool enteredA = false;  // enter was delivered to side a (so it is owed an exit)
        bool enteredB = false;
        bool ended = false;  // a side left the world; dropped at the next pass
    };
    // An exit still to be delivered in this pass.
    struct PendingExit {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        Ref<Collider> colliderA;
        Ref<Collider> colliderB;
        bool doneA = false;
        bool doneB = false;
    };

    void RunContactPass();
    void ReadShapes(bool syncSolidTree);
    void SyncProxy(Entry& entry);
    void DropProxy(Entry& entry) noexcept;
    void FindPairs();
    template <class F>
    void QueryTrees(const Bounds2& bounds, bool triggers, bool solids, const F& visit) const;
    [[nodiscard]] std::vector<Collider*> Collect(const ColliderShape& probe, bool pointProbe, LayerMask mask);
    void RemoveEntry(Collider& collider) noexcept;
    void IndexByB();
    void DeliverEnter(std::size_t contactIndex, bool toA);
    void DeliverExit(const Ref<Collider>& receiver, const Ref<Collider>& other);
    [[nodiscard]] bool CanReceive(const Collider& collider) const noexcept;

    b2DynamicTree m_triggerTree;
    b2DynamicTree m_solidTree;
    std::vector<Entry> m_entries;
    std::vector<Contact> m_contacts;   // sorted by (a, b)
    std::vector<std::uint32_t> m_byB;  // indices into m_contacts sorted by (b, a), made when first needed
    bool m_byBStale = false;
    std::vector<PendingExit> m_pendingExits;

    // Scratch space kept between passes so a frame allocates nothing in the steady state.
    struct Pair {
        std::uint64_t a;
        std::uint64_t b;
        Collider* colliderA;
        Collider* colliderB;
    };
    std::vector<Pair> m_pairs;
    std::vector<std::size_t> m_triggers;
    std::vector<std::size_t> m_solids;
    std::vector<Contact> m_nextContacts;
    bool m_inPass = false;
};

}  // namespace engine
