// The physics step's two lists, of enabled bodies and of enabled colliders: the components join, leave and
// mark them, and the step walks what was marked.
#pragma once
#include "engine/core/physics/Colliders.h"
#include "engine/core/physics/StepList.h"
#include "engine/core/scene/Transform.h"

namespace eng {

// Joining and leaving the step's lists; a listed component watches its node.
struct SyncLists {
    // A component takes itself off when it is switched off or destroyed, so the walks need no handles; the
    // step looks only at the ones marked since the last step.
    static StepList<Rigidbody> bodies;
    static StepList<Collider> colliders;

    static StepList<Rigidbody>& ListOf(const Rigidbody&) { return bodies; }
    static StepList<Collider>& ListOf(const Collider&) { return colliders; }

    template <class T>
    static void List(T& item) {
        if (item.listed_) return;
        item.listed_ = true;
        ListOf(item).Add(item);
        item.node_->AddWatcher(item);
    }
    template <class T>
    static void Unlist(T& item) {
        if (!item.listed_) return;
        item.listed_ = false;
        ListOf(item).Remove(item);
        item.node_->RemoveWatcher(item);
    }
    template <class T>
    static void Mark(T& item) {
        if (item.listed_) ListOf(item).Mark(item);
    }
};

}  // namespace eng
