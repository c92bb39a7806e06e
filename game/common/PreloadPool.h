// A template component that pools copies of its own object: made in advance, handed out, parked again.
#pragma once
#include <string>
#include <vector>

#include "engine/core/scene/GameObject.h"
#include "engine/core/scene/Math.h"
#include "engine/core/scene/Resources.h"
#include "engine/core/scene/Transform.h"

namespace CommonLibrary {

// T is the deriving component itself: the template and every copy are a T. The template owns the list;
// each copy knows the template it came from. Copies are built from the registered template named by
// `copyTemplateName` (our templates are factories, so that is how an object is copied) and placed where the
// template object stands.
template <class T>
class PreloadPool : public eng::Component {
public:
    struct ItemStatus {
        eng::Ref<T> item;
        bool isUsing = false;
        ItemStatus(T* copy, bool inUse) : item(copy), isUsing(inUse) {
            if (copy) copy->gameObject().SetActive(inUse);
        }
        void Unload() {
            if (T* copy = item.get()) eng::GameObject::Destroy(&copy->gameObject());
            item = nullptr;
        }
    };

    // On a copy: the template it was made from; on the template: empty.
    eng::Ref<T> origin;
    // On the template: every copy made so far, in the order made.
    std::vector<ItemStatus> loadedLists;
    // On the template: where released copies are parked (set by Load; empty = the scene's top level).
    eng::Ref<eng::GameObject> parentObj;
    // The registered template a copy is built from.
    std::string copyTemplateName;

    void Load(eng::Transform* trans, int num, bool isUsing) {
        for (int i = 0; i < num; ++i) {
            T* copy = MakeCopy();
            if (!copy) break;
            copy->transform().SetParent(trans, true);
            loadedLists.emplace_back(copy, isUsing);
        }
        parentObj = trans ? &trans->gameObject() : nullptr;
    }
    void Load(int num, bool isUsing) { Load(nullptr, num, isUsing); }

    T* GetItem() {
        for (ItemStatus& status : loadedLists) {
            // An entry whose copy went with its parent node stays in the list but is never handed out.
            T* copy = status.item.get();
            if (status.isUsing || !copy) continue;
            copy->gameObject().SetActive(true);
            status.isUsing = true;
            return copy;
        }
        T* copy = MakeCopy();
        if (!copy) return nullptr;
        loadedLists.emplace_back(copy, true);
        return copy;
    }
    T* GetItem(const eng::Vec3& position, const eng::Quat& rotation) {
        T* copy = GetItem();
        if (copy) {
            copy->transform().SetPosition(position);
            copy->transform().SetRotation(rotation);
        }
        return copy;
    }
    T* GetItem(eng::Transform* trans) {
        T* copy = GetItem();
        if (copy) copy->transform().SetParent(trans, true);
        return copy;
    }

    void Release() {
        if (T* home = origin.get()) home->Release(Self());
    }
    void Release(T* target) {
        if (T* home = origin.get()) return home->Release(target);
        for (ItemStatus& status : loadedLists) {
            if (status.item.get() != target || target == nullptr) continue;
            target->gameObject().SetActive(false);
            status.isUsing = false;
            eng::GameObject* park = parentObj.get();
            target->transform().SetParent(park ? &park->transform() : nullptr, true);
            return;
        }
    }

    void UnloadAll() {
        for (ItemStatus& status : loadedLists) status.Unload();
        loadedLists.clear();
    }

private:
    T* Self() { return static_cast<T*>(this); }
    // A copy at the scene's top level where the template stands, pointing back at the template.
    T* MakeCopy() {
        eng::GameObject* object = eng::Resources::Instantiate(copyTemplateName, nullptr);
        if (!object) return nullptr;
        T* copy = object->GetComponent<T>();
        if (!copy) {
            eng::GameObject::DestroyImmediate(object);
            return nullptr;
        }
        object->transform().SetPosition(transform().position());
        object->transform().SetRotation(transform().rotation());
        copy->origin = Self();
        copy->copyTemplateName = copyTemplateName;
        return copy;
    }
};

}  // namespace CommonLibrary
