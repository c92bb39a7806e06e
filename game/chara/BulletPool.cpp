// Handing out and taking back bullets; a reused bullet is reset before it is switched on again.
#include "chara/BulletPool.h"

#include "chara/PoolHost.h"
#include "engine/core/assets/ObjectTemplate.h"
#include "engine/core/render/ParticleSimulation.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

BulletPool& BulletPool::Of(eng::GameObject& host) { return FindOrMakePool<BulletPool>(host); }

// A list whose template is gone reads as null here, so a null prototype could match it; Take turns
// null away before it searches.
BulletPool::FreeList* BulletPool::Find(const BulletController* prototype) {
    for (FreeList& list : lists)
        if (list.prototype.get() == prototype) return &list;
    return nullptr;
}

const BulletPool::FreeList* BulletPool::Find(const BulletController* prototype) const {
    return const_cast<BulletPool*>(this)->Find(prototype);
}

BulletController* BulletPool::Take(const BulletController* prototype, eng::Transform* parent) {
    if (!prototype) return nullptr;
    if (FreeList* list = Find(prototype)) {
        // Bullets leave from the back, so the one returned last goes out first and the reserves,
        // put in at the front, go out last. With [R2, R1, A, B] the takes give B, A, R1, then R2.
        while (!list->bullets.empty()) {
            BulletController* bullet = list->bullets.back().get();
            list->bullets.pop_back();
            if (!bullet) continue;  // destroyed while waiting
            // Only a reserved bullet on its first take still owes its seeds; the call clears the
            // flag, so later reuse draws none here.
            if (bullet->seedsPending) bullet->DrawDeferredSeeds();
            eng::GameObject& object = bullet->gameObject();
            object.transform().SetParent(parent, false);
            // Runs after the move to the new parent and while the object is still off, so the
            // authored local pose holds under that parent. The bullet comes out uninitialised and
            // does nothing until Initialize.
            bullet->ResetForReuse();
            object.SetActive(true);
            return bullet;
        }
    }
    // Reached with no list or only destroyed entries. The new bullet joins a list once it finishes
    // and comes back through Return.
    return Make(prototype, parent);
}

BulletController* BulletPool::Make(const BulletController* prototype, eng::Transform* parent) {
    eng::GameObject* object = eng::ObjectTemplate::InstantiateFrom(prototype, parent);
    BulletController* bullet = object ? object->GetComponent<BulletController>() : nullptr;
    if (!bullet) return nullptr;
    // Finish looks at this link to choose between returning and destroying; the key below tells
    // Return which list to use.
    bullet->pool = this;
    bullet->poolKey = const_cast<BulletController*>(prototype);
    return bullet;
}

void BulletPool::Prewarm(const BulletController* prototype, int count) {
    if (!prototype) return;
    // Built under the active host so each wakes while the match loads, then switched off at once.
    eng::Transform* host = transform().parent();
    for (int i = 0; i < count; ++i)
        if (BulletController* bullet = Make(prototype, host)) Return(*bullet);
}

void BulletPool::Reserve(const BulletController* prototype, int count) {
    if (!prototype || count <= 0) return;
    eng::Transform* host = transform().parent();
    // Held across the whole loop, which is fine because Make adds no list.
    std::vector<eng::Ref<BulletController>>& bullets = ListFor(prototype).bullets;
    bullets.reserve(bullets.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        BulletController* bullet = nullptr;
        {
            // The inner scope ends the deferral as soon as this one bullet is built.
            const eng::ParticleSimulation::DeferSeeds deferred;
            bullet = Make(prototype, host);
        }
        if (!bullet) return;
        bullet->seedsPending = true;
        eng::GameObject& object = bullet->gameObject();
        object.SetActive(false);
        object.transform().SetParent(&transform(), false);
        // At the front, so ready bullets are used up first and reserves go out in the order they
        // were made.
        bullets.insert(bullets.begin(), eng::Ref<BulletController>(bullet));
    }
}

void BulletPool::Return(BulletController& bullet) {
    BulletController* prototype = bullet.poolKey.get();
    eng::GameObject& object = bullet.gameObject();
    if (!prototype) {
        // Its template is gone, so nothing will ask for it again.
        eng::GameObject::Destroy(&object);
        return;
    }
    // The bullet waits with its finished state; the reset happens in Take.
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
    ListFor(prototype).bullets.emplace_back(&bullet);
}

BulletPool::FreeList& BulletPool::ListFor(const BulletController* prototype) {
    if (FreeList* list = Find(prototype)) return *list;
    lists.push_back(FreeList{const_cast<BulletController*>(prototype), {}});
    lists.back().bullets.reserve(16);
    return lists.back();
}

int BulletPool::FreeCount(const BulletController* prototype) const {
    const FreeList* list = Find(prototype);
    if (!list) return 0;
    int count = 0;
    // Destroyed bullets keep their entry until Take pops it, so the list's size may be too high:
    // five entries with two destroyed count as 3.
    for (const auto& bullet : list->bullets)
        if (bullet) ++count;
    return count;
}

bool BulletPool::Holds(const BulletController& bullet) const {
    for (const FreeList& list : lists)
        for (const auto& waiting : list.bullets)
            if (waiting.get() == &bullet) return true;
    return false;
}

}  // namespace Skirmora
