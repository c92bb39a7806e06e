// The fade overlay that covers the screen during every scene change; made from its template on first use
// and kept for the run.
#pragma once
#include "engine/core/anim/Animator.h"
#include "engine/core/async/Task.h"
#include "engine/core/scene/Component.h"

namespace CommonLibrary {

class TransitionManager : public eng::Component {
public:
    // The overlay object's animator, with the states "FadeOut" (covering) and "FadeIn" (uncovering).
    eng::Ref<eng::Animator> animator;

    static TransitionManager* Instance();
    static eng::Task<> FadeOut();
    static eng::Task<> FadeIn();

    // Builds the template registered as "TransitionManager".
    static void RegisterTemplate();

private:
    eng::Task<> RunFadeOut();
    eng::Task<> RunFadeIn();
    static inline eng::Ref<TransitionManager> instance_;
};

}  // namespace CommonLibrary
