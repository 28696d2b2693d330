#pragma once

#include <box2d/b2_dynamic_tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/content/LayerMatrix.h"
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
/// overlapping pair of colliders on different objects in which at least one side is a trigger and whose
/// layers touch in the layer matrix (SetLayerMatrix; every pair until set) is compared with the last pass.
/// Ended pairs get OnTriggerExit, then new pairs OnTriggerEnter, each ordered by the pair's creation
/// orders, delivered to every live component of both objects (whatever its enabled flag; components whose
/// removal is pending are skipped) with the other side's collider. When a collider leaves the world
/// (disabled, its object deactivated or destroyed) the colliders still touching it get their exit at once
/// and it gets nothing. A pair whose layers stop touching (a new matrix, or an object put on another
/// layer) ends in the next pass like any other.
///
/// Queries see every collider where its transform and settings place it at the moment of the call; they
/// reread only colliders whose transform (or a parent's) was set since the last read, and nothing at all
/// when no transform and no collider setting changed.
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

    /// Which layers make trigger contacts with which. Pairs it sets apart end in the next pass (both sides
    /// hear their exit); pairs it lets touch again meet in the next pass. Queries do not read it.
    void SetLayerMatrix(const LayerMatrix& matrix);
    /// The layer matrix in force (every pair touching until one is set).
    [[nodiscard]] const LayerMatrix& GetLayerMatrix() const noexcept { return m_matrix; }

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
    static constexpr std::int32_t kNone = -1;
    // Layers 0..31 have a slot each; objects on any other layer share slot 32, which touches every layer.
    static constexpr int kLayerSlots = 33;
    // One tree per layer slot and kind: index slot * 2 for solid colliders, slot * 2 + 1 for triggers.
    static constexpr int kTrees = kLayerSlots * 2;

    struct Entry {
        Collider* collider = nullptr;
        const Transform* transform = nullptr;
        std::uint64_t order = 0;
        std::uint64_t readStamp = 0;  // the latest transform stamp when the shape was last read
        bool root = false;            // the object had no parent then
        ColliderShape shape;          // as last read
        ColliderShape treeShape;      // what the proxy was made from
        b2AABB fat;                   // the proxy's box in its tree
        std::int32_t proxy = b2_nullNode;
        std::int32_t tree = 0;  // which tree holds the proxy
        int layer = 0;          // the object's layer as the proxy was placed
        bool trigger = false;   // the trigger flag as the proxy was placed
        bool moved = false;     // its proxy's box changed since the last pass: it looks for new pairs
        std::int32_t firstPair = kNone;  // head of this collider's list of pairs
        std::uint32_t pairCount = 0;
    };
    // Two colliders whose tree boxes overlap, on layers that touch, at least one a trigger; `a` is the side
    // made first. A pair whose shapes overlap is an open contact (`touching`). Each pair is in the lists of
    // both its sides; the pool keeps its records in place, so that indices hold while callbacks run.
    struct Pair {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        Collider* colliderA = nullptr;
        Collider* colliderB = nullptr;
        std::uint32_t slotA = 0;  // the sides' entries
        std::uint32_t slotB = 0;
        std::int32_t nextA = kNone;  // side a's list
        std::int32_t prevA = kNone;
        std::int32_t nextB = kNone;  // side b's list
        std::int32_t prevB = kNone;
        bool inUse = false;
        bool touching = false;
        bool enteredA = false;  // enter was delivered to side a (so it is owed an exit)
        bool enteredB = false;
        bool ended = false;  // a side left the world, or the pair was let go; never delivered again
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
    void Sync(bool contactPass);
    void ReadShape(Entry& entry, std::uint64_t stamp);
    void SyncProxy(Entry& entry);
    void DropProxy(Entry& entry) noexcept;
    [[nodiscard]] b2DynamicTree& Tree(std::int32_t index);
    [[nodiscard]] static int SlotOf(int layer) noexcept;
    [[nodiscard]] std::uint64_t TouchingSlots(int slot) const noexcept;
    [[nodiscard]] bool LayersTouch(const Entry& x, const Entry& y) const noexcept;
    void FindNewPairs();
    void UpdatePairs();
    [[nodiscard]] bool HasPair(const Entry& x, const Entry& y) const noexcept;
    void AddPair(Entry& x, Entry& y);
    void UnlinkFrom(std::int32_t pair, Entry& side) noexcept;
    void FreePair(std::int32_t pair) noexcept;
    void EndPairsOf(Entry& entry, std::vector<std::pair<std::uint64_t, Ref<Collider>>>* owed);
    [[nodiscard]] std::vector<Collider*> Collect(const ColliderShape& probe, bool pointProbe, LayerMask mask);
    void RemoveEntry(Collider& collider) noexcept;
    void DeliverEnter(std::int32_t pair, bool toA);
    void DeliverExit(const Ref<Collider>& receiver, const Ref<Collider>& other);
    [[nodiscard]] bool CanReceive(const Collider& collider) const noexcept;

    LayerMatrix m_matrix;
    std::array<std::unique_ptr<b2DynamicTree>, kTrees> m_trees;
    std::array<std::int32_t, kTrees> m_treeSizes{};
    std::array<std::uint64_t, 2>
        m_filledSlots{};  // bit n: the tree of layer slot n holds proxies (solid, trigger)
    std::vector<Entry> m_entries;
    std::vector<Pair> m_pairs;  // the pool; free records are listed in m_freePairs
    std::vector<std::int32_t> m_freePairs;
    std::vector<PendingExit> m_pendingExits;
    std::uint64_t m_seenStamp = 0;  // Transform::LatestChangeStamp() at the last read
    std::uint64_t m_seenEdits = 0;  // ColliderShapeEdits() at the last read

    // Scratch space kept between passes so a frame allocates nothing in the steady state.
    std::vector<std::uint32_t> m_moved;
    std::vector<std::int32_t> m_began;
    bool m_inPass = false;
};

}  // namespace engine
