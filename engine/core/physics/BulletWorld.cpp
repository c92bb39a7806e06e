// The Bullet world and its bodies: creation, settings, poses (colliders, steps and casts have their own
// sources).
#include "engine/core/physics/BulletWorld.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/base/Log.h"
#include "engine/core/base/SameBits.h"
#include "engine/core/physics/BulletConvert.h"
#include "engine/core/physics/CompoundBoxAlgorithm.h"

namespace eng {

using bullet::ToBt;
using bullet::ToGlm;
using bullet::Unit;

namespace {

btVector3 Factors(glm::bvec3 locked) {
    return {locked.x ? 0.0f : 1.0f, locked.y ? 0.0f : 1.0f, locked.z ? 0.0f : 1.0f};
}

}  // namespace

BulletWorld::BulletWorld() {
    layerMasks.fill(0xFFFFFFFFu);
    // Full size from the start, so keeping a removed record never allocates mid-match.
    spareBodies.reserve(MAX_SPARES);
    spareColliders.reserve(MAX_SPARES);
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, every page
    // written when the free lists are built). The busiest field peaks near 45 manifolds and 90
    // algorithms over sixty matches; past these sizes Bullet takes the extra from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    // A character's spheres on the box tiles are the most common contact: the direct sphere-box test is
    // several times cheaper than the general convex one Bullet picks by default.
    sphereBox = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    boxSphere->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere.get());
    // And the pair around it: a character's compound of spheres on a tile.
    compoundBox = std::make_unique<CompoundBoxAlgorithm::CreateFunc>();
    boxCompound = std::make_unique<CompoundBoxAlgorithm::CreateFunc>();
    boxCompound->m_swapped = true;
    dispatcher->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, compoundBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, boxCompound.get());
    broadphase = std::make_unique<SweepBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<ArenaDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                 configuration.get());
    pairFilter.owner = this;
    world->getPairCache()->setOverlapFilterCallback(&pairFilter);
    world->setInternalTickCallback(&BulletWorld::BeforeSolve, this, true);
    // Resting tiles sleep and keep their bounds; whatever moves them updates the bounds itself.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBt(gravity));
}

BulletWorld::~BulletWorld() {
    for (auto& [id, b] : bodies) RemoveRigid(*b);
    colliders.clear();
    bodies.clear();
    world.reset();
}

BulletWorld::Body* BulletWorld::FindBody(BodyId id, const char* operation) const {
    Body*& recent = recentBodies[id.value % recentBodies.size()];
    if (recent && recent->id == id.value) return recent;
    // Out of line, so the common case above needs no room for the error's strings.
    return [&] [[gnu::noinline]] () -> Body* {
        auto it = bodies.find(id.value);
        if (it != bodies.end()) return recent = it->second.get();
        Log::Error(std::string("PhysicsWorld::") + operation + ": no body " + std::to_string(id.value));
        return nullptr;
    }();
}

BulletWorld::ColliderRec* BulletWorld::FindCollider(ColliderId id, const char* operation) const {
    auto it = colliders.find(id.value);
    if (it != colliders.end()) return it->second.get();
    Log::Error(std::string("PhysicsWorld::") + operation + ": no collider " + std::to_string(id.value));
    return nullptr;
}

int BulletWorld::CheckedLayer(int layer) {
    if (layer >= 0 && layer < 32) return layer;
    Log::Error("PhysicsWorld: layer " + std::to_string(layer) + " is outside 0..31; using 0");
    return 0;
}

void BulletWorld::SetGravity(glm::vec3 g) {
    gravity = g;
    world->setGravity(ToBt(g));  // reaches every body that uses gravity
}

void BulletWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
    const int a = CheckedLayer(layerA);
    const int b = CheckedLayer(layerB);
    const auto before = layerMasks;
    if (collide) {
        layerMasks[a] |= 1u << b;
        layerMasks[b] |= 1u << a;
    } else {
        layerMasks[a] &= ~(1u << b);
        layerMasks[b] &= ~(1u << a);
    }
    if (before == layerMasks) return;
    // Pairs are filtered when the broadphase finds them, so existing ones must be found again.
    for (Body* b2 : bodyOrder)
        if (b2->inWorld) world->refreshBroadphaseProxy(b2->rigid.get());
}

bool BulletWorld::LayersCollide(int layerA, int layerB) const {
    return (layerMasks[CheckedLayer(layerA)] >> CheckedLayer(layerB)) & 1u;
}

BodyId BulletWorld::CreateBody(const BodyDesc& desc) {
    decltype(bodies)::node_type node;
    if (!spareBodies.empty()) {
        node = std::move(spareBodies.back());
        spareBodies.pop_back();
    } else {
        node = bullet::NewRecordNode<decltype(bodies)>();
    }
    Body* body = node.mapped().get();
    const std::uint32_t id = nextBodyId++;
    node.key() = id;
    body->id = id;
    body->desc = desc;
    body->desc.rotation = Unit(desc.rotation);
    body->colliders.clear();
    body->solidLayers = 0;
    body->inWorld = false;
    body->stillSteps = 0;
    body->stirred = false;
    body->contactReach = -1;
    body->moveVelocityPending = false;
    body->hasPosedRotation = false;
    body->hasReadBasis = false;
    body->posedSinceStep = false;
    // Without Bullet's tree over the children: a body has one or two (a character's two spheres), and
    // culling them through the tree costs more per character-tile pair than testing each child's bounds.
    if (!body->compound) body->compound = std::make_unique<btCompoundShape>(false);  // a spare's is empty
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->compound.get());
    info.m_startWorldTransform = ToBt(body->desc.rotation, desc.position);
    if (body->rigid) {
        // A spare's rigid body is made anew in its own memory.
        btRigidBody* rigid = body->rigid.get();
        rigid->~btRigidBody();
        new (rigid) btRigidBody(info);
    } else {
        body->rigid = std::make_unique<btRigidBody>(info);
    }
    body->steppedPose = info.m_startWorldTransform;
    body->targetPose = info.m_startWorldTransform;
    body->rigid->setUserPointer(body);
    body->rigid->setUserIndex(BODY_TAG);
    ApplyBodySettings(*body);
    UpdateRigidPresence(*body);
    bodyOrder.push_back(body);
    bodies.insert(std::move(node));
    return BodyId{id};
}

void BulletWorld::DestroyBody(BodyId id) {
    Body* body = FindBody(id, "DestroyBody");
    if (!body) return;
    // Detach all first: each detach looks at the body's other colliders, which must still exist.
    for (ColliderRec* c : body->colliders)
        if (c->inWorld) Detach(*c);
    for (ColliderRec* c : body->colliders) Retire(*c);
    body->colliders.clear();
    RemoveRigid(*body);
    std::erase(bodyOrder, body);
    std::erase(stirredKinematics, body);
    if (Body*& recent = recentBodies[id.value % recentBodies.size()]; recent == body) recent = nullptr;
    auto node = bodies.extract(id.value);
    if (spareBodies.size() < MAX_SPARES) spareBodies.push_back(std::move(node));
}

void BulletWorld::ApplyMass(Body& body) {
    btRigidBody& rigid = *body.rigid;
    if (body.desc.type == BodyType::Dynamic) {
        const float mass = body.desc.mass > 0.0f ? body.desc.mass : 1.0f;
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (body.compound->getNumChildShapes() > 0)
            rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
    } else {
        rigid.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
    }
    rigid.setLinearFactor(Factors(body.desc.lockPosition));
    rigid.updateInertiaTensor();
}

void BulletWorld::ApplyBodySettings(Body& body) {
    ownFitKnown = false;
    btRigidBody& rigid = *body.rigid;
    const BodyDesc& d = body.desc;
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (d.type == BodyType::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    ApplyMass(body);
    rigid.setAngularFactor(Factors(d.lockRotation));
    rigid.setDamping(std::clamp(d.linearDamping, 0.0f, 1.0f), std::clamp(d.angularDamping, 0.0f, 1.0f));
    rigid.setFriction(d.friction);
    rigid.setRestitution(d.restitution);
    const bool falls = d.type == BodyType::Dynamic && d.useGravity;
    rigid.setFlags(falls ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                         : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(falls ? ToBt(gravity) : btVector3(0.0f, 0.0f, 0.0f));
    // A body that cannot turn (the characters) has no use for the gyroscopic term Bullet adds each step.
    const bool turns = !(d.lockRotation.x && d.lockRotation.y && d.lockRotation.z);
    rigid.setFlags(turns ? rigid.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY
                         : rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (d.type == BodyType::Static) {
        rigid.forceActivationState(ISLAND_SLEEPING);
        body.moveVelocityPending = false;
        rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    } else {
        // Sleeping bodies would miss a tile sinking away under them; the world is small enough to keep all
        // awake. A kinematic one goes back to sleep once the step finds it still.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
        Stir(body);
    }
}

BodyType BulletWorld::Type(BodyId id) const {
    const Body* body = FindBody(id, "Type");
    return body ? body->desc.type : BodyType::Static;
}

void BulletWorld::SetType(BodyId id, BodyType type) {
    Body* body = FindBody(id, "SetType");
    if (!body || body->desc.type == type) return;
    SettleMoveVelocity(*body);
    // Bullet sorts bodies into moving and static ones when they are added, so a change re-adds it.
    RemoveRigid(*body);
    body->desc.type = type;
    solidListsStale = true;  // the trigger pass keeps dynamic bodies' solids apart too
    for (ColliderRec* c : body->colliders) c->placed = false;  // a resting place is no longer kept
    if (type == BodyType::Kinematic) {
        body->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
        body->rigid->setInterpolationWorldTransform(body->rigid->getWorldTransform());
        body->steppedPose = body->rigid->getWorldTransform();
    }
    ApplyBodySettings(*body);
    UpdateRigidPresence(*body);
}

void BulletWorld::Stir(Body& body) {
    if (body.desc.type != BodyType::Kinematic || body.stirred) return;
    body.stirred = true;
    stirredKinematics.push_back(&body);
}

// A kinematic or static body without solids (a flying bullet is only a trigger) can touch nothing, so its
// rigid body stays out of Bullet's world: its every move would otherwise search the broadphase for pairs
// the filter then refuses. Dynamic bodies stay in to be integrated.
void BulletWorld::UpdateRigidPresence(Body& body) {
    const bool wanted = body.desc.type == BodyType::Dynamic || body.compound->getNumChildShapes() > 0;
    if (wanted == body.inWorld) return;
    if (!wanted) {
        RemoveRigid(body);
        return;
    }
    SettleMoveVelocity(body);  // from here on Bullet keeps it
    world->addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.inWorld = true;
    ownFitKnown = false;
    ApplyBodySettings(body);  // adding resets activation and gravity by Bullet's own rules
}

void BulletWorld::RemoveRigid(Body& body) {
    if (!body.inWorld) return;
    world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
    ownFitKnown = false;
}

void BulletWorld::SetMass(BodyId id, float mass) {
    if (Body* body = FindBody(id, "SetMass")) {
        body->desc.mass = mass;
        ApplyBodySettings(*body);
    }
}

void BulletWorld::SetUseGravity(BodyId id, bool useGravity) {
    if (Body* body = FindBody(id, "SetUseGravity")) {
        body->desc.useGravity = useGravity;
        ApplyBodySettings(*body);
    }
}

void BulletWorld::SetLinearDamping(BodyId id, float damping) {
    if (Body* body = FindBody(id, "SetLinearDamping")) {
        body->desc.linearDamping = damping;
        ApplyBodySettings(*body);
    }
}

void BulletWorld::SetRotationLocks(BodyId id, glm::bvec3 locked) {
    if (Body* body = FindBody(id, "SetRotationLocks")) {
        body->desc.lockRotation = locked;
        ApplyBodySettings(*body);
    }
}

void BulletWorld::SetPositionLocks(BodyId id, glm::bvec3 locked) {
    if (Body* body = FindBody(id, "SetPositionLocks")) {
        body->desc.lockPosition = locked;
        ApplyBodySettings(*body);
    }
}

glm::vec3 BulletWorld::Position(BodyId id) const {
    const Body* body = FindBody(id, "Position");
    return body ? ToGlm(body->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

void BulletWorld::Pose(BodyId id, glm::vec3& position, glm::quat& rotation) const {
    Body* body = FindBody(id, "Pose");
    if (!body) return;
    const btTransform& t = body->rigid->getWorldTransform();
    position = ToGlm(t.getOrigin());
    // A body that only translates (a character) keeps its basis bit for bit: the same basis gives the same
    // rotation.
    if (!body->hasReadBasis || std::memcmp(&t.getBasis(), &body->readBasis, sizeof(btMatrix3x3)) != 0) {
        body->hasReadBasis = true;
        body->readBasis = t.getBasis();
        body->readRotation = ToGlm(t.getRotation());
    }
    rotation = body->readRotation;
}

glm::quat BulletWorld::Rotation(BodyId id) const {
    const Body* body = FindBody(id, "Rotation");
    return body ? ToGlm(body->rigid->getWorldTransform().getRotation()) : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void BulletWorld::SetPose(BodyId id, std::optional<glm::vec3> position, std::optional<glm::quat> rotation,
                          bool teleport, bool stepRefreshesBounds) {
    Body* body = FindBody(id, "SetPose");
    if (!body) return;
    // Given both, every part of the pose is set below: nothing to copy from the old one.
    btTransform t;
    if (!position || !rotation) t = body->rigid->getWorldTransform();
    if (position) t.setOrigin(ToBt(*position));
    if (rotation) PoseBasis(*body, *rotation, t);
    ApplyPose(*body, t, teleport, stepRefreshesBounds);
}

// The sync before each step hands over a whole pose (about twenty a step): no optional parts to look at.
void BulletWorld::SetPoseForStep(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    Body* body = FindBody(id, "SetPose");
    if (!body) return;
    btTransform t;
    t.setOrigin(ToBt(position));
    PoseBasis(*body, rotation, t);
    ApplyPose(*body, t, false, true);
}

void BulletWorld::PoseBasis(Body& body, const glm::quat& rotation, btTransform& t) {
    // The same rotation, bit for bit, makes the same basis.
    if (body.hasPosedRotation && SameBits(rotation, body.posedRotation)) {
        t.setBasis(body.posedBasis);
    } else {
        t.setRotation(ToBt(Unit(rotation)));
        body.hasPosedRotation = true;
        body.posedRotation = rotation;
        body.posedBasis = t.getBasis();
    }
}

void BulletWorld::ApplyPose(Body& body, const btTransform& t, bool teleport, bool stepRefreshesBounds) {
    btRigidBody& rigid = *body.rigid;
    switch (body.desc.type) {
        case BodyType::Dynamic:
            rigid.setCenterOfMassTransform(t);  // a teleport: no interpolated sweep from the old pose
            break;
        case BodyType::Kinematic:
            // Queries see the new pose at once; the step moves the body there from its last stepped pose.
            rigid.setWorldTransform(t);
            body.posedSinceStep = true;
            Stir(body);
            if (teleport) {
                body.steppedPose = t;
                body.moveVelocityPending = false;
                rigid.setInterpolationWorldTransform(t);
                rigid.setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
                rigid.setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
            }
            break;
        case BodyType::Static:
            rigid.setWorldTransform(t);
            rigid.setInterpolationWorldTransform(t);
            break;
    }
    // The step's own collision pass refreshes the bounds of every awake object: dynamic bodies and a
    // kinematic body on its way (the step moves it from its last pose anyway). A resting kinematic or
    // static body sleeps and keeps the bounds given here. Triggers are placed by the trigger pass.
    if (body.inWorld) {
        const bool awakeInStep = stepRefreshesBounds &&
                                 (body.desc.type == BodyType::Dynamic ||
                                  (body.desc.type == BodyType::Kinematic && !SamePose(t, body.steppedPose)));
        if (!awakeInStep) world->updateSingleAabb(&rigid);
    }
    for (ColliderRec* c : body.colliders) Unplace(*c);
}

glm::vec3 BulletWorld::LinearVelocity(BodyId id) const {
    const Body* body = FindBody(id, "LinearVelocity");
    if (body) SettleMoveVelocity(*body);
    return body ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = FindBody(id, "SetLinearVelocity");
    if (body && body->desc.type == BodyType::Dynamic) body->rigid->setLinearVelocity(ToBt(velocity));
}

glm::vec3 BulletWorld::AngularVelocity(BodyId id) const {
    const Body* body = FindBody(id, "AngularVelocity");
    if (body) SettleMoveVelocity(*body);
    return body ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = FindBody(id, "SetAngularVelocity");
    if (body && body->desc.type == BodyType::Dynamic) body->rigid->setAngularVelocity(ToBt(velocity));
}

}  // namespace eng
