// Timing idioms nearly every screen uses: waiting for an animation state to end, thinning a button's
// clicks, one-shot delays by frames or seconds, and counting a number up over time.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/anim/Animator.h"
#include "engine/core/rx/Sources.h"
#include "engine/core/ui/UiElements.h"

namespace CommonLibrary {

// Fires once with the state's information when `layer`'s current state (any state when stateName is
// empty) has played to its end; checks from the next frame on, skips frames while the animator is not
// initialised, and ends without firing once the animator is inactive, disabled or gone.
eng::Observable<eng::AnimatorStateInfo> EndAsObservable(eng::Animator* animator, const std::string& stateName,
                                                        int layer = 0);
// Switches to stateName from its start, then EndAsObservable.
eng::Observable<eng::AnimatorStateInfo> PlayAsObservable(eng::Animator* animator,
                                                         const std::string& stateName, int layer = 0);

// A click passes; further clicks are ignored until `frame` rendered frames have passed.
eng::Observable<eng::Unit> OnClickAsObservableWithFrame(eng::UiButton* button, int frame = 30);
// The same with seconds of scaled game time.
eng::Observable<eng::Unit> OnClickAsObservableWithTime(eng::UiButton* button, float time);

// One-shot delays bound to `component`'s object: they end without firing if it is destroyed first.
eng::Observable<eng::Unit> DelayFrame(eng::Component& component, int frame);
eng::Observable<eng::Unit> DelayTime(eng::Component& component, float time);

// Publishes start + (end - start) * e / duration every frame while e / duration < 1, then completes
// without publishing `end`. The integer form truncates towards zero.
eng::Observable<std::int64_t> NumberCountAsObservable(eng::Component& component, std::int64_t start,
                                                      std::int64_t end, float duration, bool isRealtime);
eng::Observable<float> NumberCountAsObservable(eng::Component& component, float start, float end,
                                               float duration, bool isRealtime);

}  // namespace CommonLibrary
