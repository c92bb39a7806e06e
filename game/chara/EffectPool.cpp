// Handing out and taking back one-shot effects; a reused effect is put back where a new copy would be.
#include "chara/EffectPool.h"

#include "chara/PoolHost.h"
#include "engine/core/scene/GameObject.h"

namespace Skirmora {

EffectPool& EffectPool::Of(eng::GameObject& host) { return FindOrMakePool<EffectPool>(host); }

int EffectPool::Find(const eng::ObjectTemplate& effectTemplate) const {
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (lists[i].key == &effectTemplate && lists[i].name == effectTemplate.name())
            return static_cast<int>(i);
    return -1;
}

eng::GameObject* EffectPool::Take(const eng::ObjectTemplate& effectTemplate, eng::Transform* parent) {
    if (const int index = Find(effectTemplate); index >= 0) {
        FreeList& list = lists[static_cast<std::size_t>(index)];
        while (!list.effects.empty()) {
            EffectAutoDestroy* effect = list.effects.back().get();
            list.effects.pop_back();
            if (!effect) continue;  // destroyed while waiting
            eng::GameObject& object = effect->gameObject();
            eng::Transform& tr = object.transform();
            tr.SetParent(parent, false);
            tr.SetLocalPosition(list.localPosition);
            tr.SetLocalRotation(list.localRotation);
            tr.SetLocalScale(list.localScale);
            effect->ResetForReuse();
            object.SetActive(true);
            return &object;
        }
    }
    return Make(effectTemplate, parent);
}

eng::GameObject* EffectPool::Make(const eng::ObjectTemplate& effectTemplate, eng::Transform* parent) {
    eng::GameObject* object = effectTemplate.Instantiate(parent);
    EffectAutoDestroy* effect = object ? object->GetComponent<EffectAutoDestroy>() : nullptr;
    // Nothing would ever bring such a copy back, so it is not the pool's.
    if (!effect) return object;
    int index = Find(effectTemplate);
    if (index < 0) {
        const eng::Transform& tr = object->transform();
        lists.push_back(FreeList{&effectTemplate,
                                 effectTemplate.name(),
                                 tr.localPosition(),
                                 tr.localRotation(),
                                 tr.localScale(),
                                 {}});
        lists.back().effects.reserve(8);
        index = static_cast<int>(lists.size()) - 1;
    }
    effect->pool = this;
    effect->poolList = index;
    effect->CollectEffects();
    return object;
}

void EffectPool::Prewarm(const eng::ObjectTemplate& effectTemplate, int count, eng::Transform* wakeUnder) {
    // Built under an active node so each wakes while the match loads, then switched off at once; all are
    // built before any is put away, so the node's list grows to hold them all.
    eng::Transform* host = wakeUnder ? wakeUnder : transform().parent();
    std::vector<eng::Ref<EffectAutoDestroy>> madeReady;
    for (int i = 0; i < count; ++i) {
        eng::GameObject* object = Make(effectTemplate, host);
        if (!object) break;
        auto* effect = object->GetComponent<EffectAutoDestroy>();
        if (!effect || effect->Pool() != this) {
            // Not a kind the pool keeps, so there is nothing to make ready.
            eng::GameObject::DestroyImmediate(object);
            break;
        }
        madeReady.emplace_back(effect);
    }
    for (auto& ref : madeReady)
        if (EffectAutoDestroy* effect = ref.get()) Return(*effect);
}

void EffectPool::Return(EffectAutoDestroy& effect) {
    eng::GameObject& object = effect.gameObject();
    const int index = effect.poolList;
    if (index < 0 || index >= static_cast<int>(lists.size())) {
        eng::GameObject::Destroy(&object);
        return;
    }
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
    lists[static_cast<std::size_t>(index)].effects.emplace_back(&effect);
}

int EffectPool::FreeCount(const eng::ObjectTemplate& effectTemplate) const {
    const int index = Find(effectTemplate);
    if (index < 0) return 0;
    int count = 0;
    for (const auto& effect : lists[static_cast<std::size_t>(index)].effects)
        if (effect) ++count;
    return count;
}

}  // namespace Skirmora
