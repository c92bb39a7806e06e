// PhysicsWorld's inside on Bullet (bodies, colliders, steps, casts); included by the physics sources only.
#pragma once
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/physics/ArenaDynamicsWorld.h"
#include "engine/core/physics/CellGrid.h"
#include "engine/core/physics/PhysicsTypes.h"
#include "engine/core/physics/SweepBroadphase.h"
#include "engine/core/physics/TriggerTracker.h"

namespace eng {

class BulletWorld {
public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void SetGravity(glm::vec3 gravity);
    glm::vec3 Gravity() const { return gravity; }
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;

    BodyId CreateBody(const BodyDesc& desc);
    void DestroyBody(BodyId id);
    bool Exists(BodyId id) const { return bodies.contains(id.value); }
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t ColliderCount() const { return colliders.size(); }

    ColliderId AddCollider(BodyId body, const ColliderDesc& desc);
    void RemoveCollider(ColliderId id);
    void SetColliderEnabled(ColliderId id, bool enabled);
    bool IsColliderEnabled(ColliderId id) const;
    bool Exists(ColliderId id) const { return colliders.contains(id.value); }
    void UpdateCollider(ColliderId id, const ColliderDesc& desc);
    ColliderDesc Collider(ColliderId id) const;
    BodyId BodyOf(ColliderId id) const;

    BodyType Type(BodyId id) const;
    void SetType(BodyId id, BodyType type);
    void SetMass(BodyId id, float mass);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetLinearDamping(BodyId id, float damping);
    void SetRotationLocks(BodyId id, glm::bvec3 locked);
    void SetPositionLocks(BodyId id, glm::bvec3 locked);

    glm::vec3 Position(BodyId id) const;
    glm::quat Rotation(BodyId id) const;
    void Pose(BodyId id, glm::vec3& position, glm::quat& rotation) const;
    void SetPose(BodyId id, std::optional<glm::vec3> position, std::optional<glm::quat> rotation,
                 bool teleport, bool stepRefreshesBounds = false);
    void SetPoseForStep(BodyId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 LinearVelocity(BodyId id) const;
    void SetLinearVelocity(BodyId id, glm::vec3 velocity);
    glm::vec3 AngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, glm::vec3 velocity);

    void Step(float seconds);
    const std::vector<TriggerEvent>& TriggerEvents() const { return events; }
    void UseGeneralStep(bool general) { ownStep = !general; }
    bool UsesOwnStep() const { return ownStep && OwnStepFits(); }

    std::optional<SphereCastHit> SphereCast(glm::vec3 origin, float radius, glm::vec3 direction,
                                            float maxDistance, std::uint32_t layerMask,
                                            bool hitTriggers) const;

private:
    struct Body;
    // A box's turn in the world and the reach of its bounds, kept from its last placement with the body's
    // turn they were worked out for: a tile sinking straight down only moves, and is placed twice a step.
    // Joining the world or a new description clears it.
    struct BoxTurn {
        bool valid = false;
        btMatrix3x3 bodyBasis, basis;
        btVector3 offset, extent;
    };
    struct ColliderRec {
        std::uint32_t id = 0;
        Body* body = nullptr;
        ColliderDesc desc;
        bool enabled = true;
        bool inWorld = false;
        std::unique_ptr<btCollisionShape> shape;
        // Triggers only: an object for sphere casts, never in Bullet's world (overlaps are our own pass).
        std::unique_ptr<btCollisionObject> triggerObject;
        btTransform local = btTransform::getIdentity();  // its place in the body, from desc
        // Where the overlap pass last found it, in the world.
        btTransform pose = btTransform::getIdentity();
        btVector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
        bool placed = false;  // pose and bounds are current until its body is posed (never when dynamic)
        std::uint32_t restingIndex = 0;  // resting solids: its entry in the resting list, as last gridded
        mutable BoxTurn boxTurn;         // boxes
    };
    struct Body {
        std::uint32_t id = 0;
        BodyDesc desc;
        std::unique_ptr<btCompoundShape> compound;  // the solid colliders
        std::unique_ptr<btRigidBody> rigid;         // declared after the compound it points to
        std::vector<ColliderRec*> colliders;        // in the order they were added
        std::uint32_t solidLayers = 0;              // layer bits of the solid colliders in the world
        bool inWorld = false;  // the rigid body is in Bullet's world (see UpdateRigidPresence)
        // Kinematic bodies: where the last step left it (the step moves it from there to the pose
        // set since) and that set pose while the step runs.
        btTransform steppedPose = btTransform::getIdentity();
        btTransform targetPose = btTransform::getIdentity();
        // Kinematic bodies outside Bullet's world: the velocity of their last move is worked out only when
        // asked for (nothing in a match asks for a bullet's), from the step's start and end poses.
        bool moveVelocityPending = false;
        btTransform moveFrom = btTransform::getIdentity();
        float moveSeconds = 0.0f;
        int stillSteps = 0;       // kinematic bodies: steps since the last move (counts to a few, then stays)
        bool stirred = false;     // on the list of kinematic bodies the next step looks at
        float contactReach = -1;  // Bullet's contact breaking threshold of its shape; -1 until worked out
        // The rotation SetPose was last given and the basis made from it: a body posed again (a bullet in
        // flight, a sinking tile, one held by a running character) mostly keeps its turn.
        bool hasPosedRotation = false;
        glm::quat posedRotation{1.0f, 0.0f, 0.0f, 0.0f};
        btMatrix3x3 posedBasis = btMatrix3x3::getIdentity();
        // The other way round for Pose: the basis last read and the rotation worked out from it.
        bool hasReadBasis = false;
        btMatrix3x3 readBasis = btMatrix3x3::getIdentity();
        glm::quat readRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // Kinematic bodies: posed since the step last looked (only a pose moves one off its stepped pose).
        bool posedSinceStep = false;
        // The contact step's damping over a step, for the damping and step length it was worked out for
        // (NaN until then: never the same bits as a real one).
        float dampedBy = std::numeric_limits<float>::quiet_NaN();
        float dampedOver = std::numeric_limits<float>::quiet_NaN();
        float dampingFactor = 1.0f;
    };
    // Bullet's `==` on two poses, the origins first: a body on the move mostly differs there, and the
    // comparisons have no side effects, so the answer is the same.
    static bool SamePose(const btTransform& a, const btTransform& b) {
        return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
    }
    // SetPose's parts: the basis of a rotation (kept while the rotation is the same bit for bit) and the
    // pose handed to the body as its type asks.
    static void PoseBasis(Body& body, const glm::quat& rotation, btTransform& t);
    void ApplyPose(Body& body, const btTransform& t, bool teleport, bool stepRefreshesBounds);
    // The bodies last looked up, by id: the sync asks for the same few moving ones every step.
    mutable std::array<Body*, 64> recentBodies{};
    static float ContactReach(Body& body);
    // btCollisionObject user index: what its user pointer points to.
    static constexpr int BODY_TAG = 0;     // a Body (the rigid body of a body's solid colliders)
    static constexpr int TRIGGER_TAG = 1;  // a ColliderRec (a trigger's own object)
    struct PairFilter : btOverlapFilterCallback {
        const BulletWorld* owner = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    };
    static void BeforeSolve(btDynamicsWorld* world, btScalar seconds);
    static void ForceActivation(btRigidBody& rigid, int state);

    Body* FindBody(BodyId id, const char* operation) const;
    ColliderRec* FindCollider(ColliderId id, const char* operation) const;
    static int CheckedLayer(int layer);

    void ApplyBodySettings(Body& body);
    void ApplyMass(Body& body);
    void OnSolidsChanged(Body& body);
    void UpdateRigidPresence(Body& body);
    void RemoveRigid(Body& body);
    void UpdatePresence(ColliderRec& collider);
    void Attach(ColliderRec& collider);
    void Detach(ColliderRec& collider);
    void ReshapeTrigger(ColliderRec& collider);

    static bool IsTriggerObject(const btCollisionObject& object);
    const Body& OwnerOf(const btCollisionObject& object) const;
    std::uint32_t LayersOf(const btCollisionObject& object) const;
    bool LayerSetsMeet(std::uint32_t layersA, std::uint32_t layersB) const;
    bool ShouldPair(const btCollisionObject& a, const btCollisionObject& b) const;

    // The trigger pass (BulletTriggers.cpp): after each step every trigger is tested against the solids
    // and triggers whose bounds it meets. Triggers stay out of Bullet's world: the simulation never
    // looks at them, and the wide ones moving every step would keep its broadphase busy.
    void GatherTriggerEvents();
    void PrepareSweepLists();
    void CollectOverlaps();
    // Where a collider is now, from its body's pose; Place keeps it on the record.
    static void Locate(const ColliderRec& collider, btTransform& pose, btVector3& boundsMin,
                       btVector3& boundsMax);
    static void Place(ColliderRec& collider);
    // A box collider's pose and bounds for a given pose of its body, the same to the bit as Bullet's.
    static void LocateBox(const ColliderRec& collider, const btTransform& bodyPose, btTransform& pose,
                          btVector3& boundsMin, btVector3& boundsMax);
    // Marks a collider's pose and bounds out of date (its body was posed or it was described anew); the
    // resting solids so marked are kept on a list, so the passes look at those only, not at every tile.
    void Unplace(ColliderRec& collider) {
        if (collider.placed && !collider.desc.isTrigger) unplacedSolids.push_back(&collider);
        collider.placed = false;
    }
    std::vector<ColliderRec*> unplacedSolids;  // may repeat one, or hold one placed or gone since
    bool IsUnplacedResting(const ColliderRec& collider) const;
    static bool Touching(const ColliderRec& a, const ColliderRec& b);
    static btScalar ConvexDistance(const btCollisionShape& a, const btTransform& poseA,
                                   const btCollisionShape& b, const btTransform& poseB);

    // Sphere casts (BulletSphereCast.cpp) test the colliders themselves, not through Bullet's broadphase:
    // spheres and boxes in closed form, other shapes by Bullet's convex cast.
    struct CastProbe;
    struct CastHit {
        const ColliderRec* collider = nullptr;
        float fraction = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
    };
    static std::optional<CastHit> CastAgainst(const CastProbe& probe, const ColliderRec& collider);

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMasks{};

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    // Outlive the dispatcher using them.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox, boxSphere, compoundBox, boxCompound;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<SweepBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<ArenaDynamicsWorld> world;
    PairFilter pairFilter;

    // Looked up by id every step; walks go over the lists in creation order instead.
    std::unordered_map<std::uint32_t, std::unique_ptr<Body>> bodies;
    std::unordered_map<std::uint32_t, std::unique_ptr<ColliderRec>> colliders;
    std::vector<Body*> bodyOrder;  // the bodies in creation order
    // Kinematic bodies posed or woken since they last settled: the step looks at these only, not at the
    // resting tiles and the bullets waiting in their pools.
    std::vector<Body*> stirredKinematics;
    void Stir(Body& body);
    // Hands the rigid body the pending velocity of its last move, so it can be read or replaced.
    static void SettleMoveVelocity(const Body& body);
    // Steps a kinematic body must keep still to count as resting and go to sleep.
    static constexpr int STILL_STEPS_TO_REST = 4;
    // Records of removed bodies and colliders, map nodes included, kept for the next ones: bullets are
    // switched on and off all match long.
    static constexpr std::size_t MAX_SPARES = 256;
    std::vector<decltype(bodies)::node_type> spareBodies;
    std::vector<decltype(colliders)::node_type> spareColliders;
    void Retire(ColliderRec& collider);
    std::uint32_t nextBodyId = 1;
    std::uint32_t nextColliderId = 1;

    std::vector<Body*> movingKinematics;  // during a step: kinematic bodies given a new pose since the last

    // The colliders in the world (enabled, with volume), in the order they joined it.
    std::vector<ColliderRec*> triggersInWorld, solidsInWorld;
    // A collider's bounds copied into the list, so the sweep rejects most candidates without reading
    // the record (a character's feet pass a whole column of tiles along x), and a sphere's centre and
    // radius, so two spheres (bullets, detection areas, characters) are settled from the entries alone.
    struct SweepEntry {
        btVector3 centre{0, 0, 0};  // spheres
        float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
        std::uint32_t layerBit = 0;
        float radius = -1;  // spheres; -1 for other shapes
        const Body* body = nullptr;
        ColliderRec* collider = nullptr;
        void Read();  // the collider's bounds, layer and sphere as last placed
    };
    static bool Touching(const SweepEntry& a, const SweepEntry& b);
    // Colliders sorted along x, with the widest one's width (how far left of a point one may start and
    // still reach it) and the layers in the list (a trigger skips a list it cannot meet at all).
    struct SweepList {
        std::vector<SweepEntry> entries;
        float widest = 0;
        std::uint32_t layers = 0;
        void ReadAndSort();  // every entry's bounds read again, sorted anew
        void PlaceMoved();   // places and reads the entries that moved, and sorts them back in
        void ReadBounds();
        static bool Before(const SweepEntry& a, const SweepEntry& b);  // along x, then by id
    };
    // Kept from step to step. Solids of static and kinematic bodies (the tiles) have their own list, an
    // entry read again only when its body moved, and searched through its grid rather than along x.
    SweepList sweepTriggers, sweepMovingSolids, sweepRestingSolids;
    // The resting solids again, by cells over x and z: the feet on the tiles.
    CellGrid restingGrid;
    std::vector<CellGrid::Box> restingBoxes;
    bool solidListsStale = true;  // a solid joined or left the world, or its body changed type
    std::vector<SweepEntry> sortedRestingSolids;  // reused by SortSolids
    bool SortSolids();
    void BuildRestingGrid();

    // The arena's own contact step (ArenaContactStep.cpp): translation-only sequential impulses for dynamic
    // bodies made of spheres against boxes and spheres, in place of Bullet's general pipeline.
    bool ownStep = true;
    int solidsOfOtherShapes = 0;  // solids in the world that are neither spheres nor boxes
    // Whether the own step fits, worked out again only after a change it depends on: a collider joining or
    // leaving the world (or changing kind, which leaves and joins), a body joining or leaving Bullet's world,
    // or a body's settings (its turn locks) set anew. Each of those clears `ownFitKnown`.
    bool OwnStepFits() const;
    bool OwnStepFitsNow() const;  // the same, looked at body by body
    mutable bool ownFitKnown = false;
    mutable bool ownFits = false;
    static float DampingFactor(Body& body, float damping, float seconds);
    void OwnContactStep(float seconds);
    // The step's own records are made a few dozen times a step and filled in where they are made: their
    // constructors (user-provided, so nothing is zeroed first) set only what is read before it is written.
    struct OwnBody {
        OwnBody() {}
        btRigidBody* rigid;
        Body* body;
        btVector3 velocity;  // damped, with the step's gravity
        btVector3 invMass;   // per axis (position locks)
        btVector3 delta{0, 0, 0};
        btVector3 push{0, 0, 0};
        btVector3 lo, hi;  // bounds of its spheres
    };
    struct OwnContact {
        OwnContact() {}
        int manifold, point;
        int a, b;
        OwnBody* bodyA;
        OwnBody* bodyB = nullptr;                          // null for a fixed one
        btVector3 normalA, normalB, frictionA, frictionB;  // solver bodies; b = -1 for a fixed one
        btVector3 normal;                                  // from b to a
        btVector3 fixedVelocity;
        btVector3 frictionDir;
        float jacInv, rhs, rhsPenetration, applied, pushApplied = 0;
        float frictionRhs, frictionApplied, friction;
    };
    // Left unset until a manifold takes it in: a manifold is made for every pair each step.
    struct OwnPoint {
        btVector3 localA, localB;  // on each side, in its own frame
        btVector3 normal;
        float applied, lateral;
    };
    struct OwnManifold {
        OwnManifold() {}        // leaves the points unset (a user-provided constructor is not zeroed first)
        std::uint64_t key = 0;  // sphere collider id, other collider id
        int count = 0;
        OwnPoint points[4];
    };
    std::vector<OwnManifold> ownManifolds, ownManifoldsLast;  // this step's and the last step's, by key
    std::size_t ownLastHint = 0;  // where in the last step's the next pair's manifold is likely to be
    void OwnManifoldContacts(int a, int b, std::uint64_t key, const btTransform& poseB, bool found,
                             const btVector3& pointOnB, const btVector3& normal, float distance, float reach,
                             float friction, const btVector3& fixedVelocity, float seconds);
    std::vector<OwnBody> ownBodies;
    struct OwnSphere {
        int body = 0;
        ColliderRec* collider = nullptr;
        btVector3 centre;
    };
    std::vector<OwnSphere> ownSpheres;
    std::vector<OwnContact> ownContacts;
    struct OwnFixed {
        OwnFixed() {}
        ColliderRec* collider = nullptr;
        btTransform pose;
        btVector3 boundsMin, boundsMax;
    };
    std::vector<OwnFixed> ownCandidates;     // fixed solids posed since the last trigger pass, where they are
    std::vector<std::uint32_t> ownUnplaced;  // their places in the resting list, reused by the step
    std::vector<const SweepEntry*> ownNear;
    std::vector<const OwnFixed*> ownNearFixed;
    std::vector<int> ownNearBodies;
    void OwnAddContact(int a, const ColliderRec& sphere, const btVector3& centre, float threshold,
                       const ColliderRec& other, const btTransform& pose, float seconds);
    void OwnAddSpherePair(int a, int b, const ColliderRec& ca, const btVector3& pa, const ColliderRec& cb,
                          const btVector3& pb, float seconds);
    void OwnSetup(OwnContact& k, const btVector3& normal, float distance, float seconds);

    TriggerTracker tracker;
    std::vector<TriggerTracker::Pair> overlapBuffer;  // reused every step
    std::vector<TriggerEvent> events;
};

}  // namespace eng
