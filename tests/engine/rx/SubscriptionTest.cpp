// Subscriptions ended from inside their own callbacks and by their owners, as the screens and fighters do.
#include <gtest/gtest.h>

#include "engine/core/rx/Observable.h"
#include "engine/core/rx/Sources.h"
#include "engine/core/scene/GameObject.h"
#include "support/Harness.h"

namespace {
using testing_support::StepFrames;
using SubscriptionTest = testing_support::EngineTest;

// self is declared before it is assigned so that its handler can reach it. In frame 3 it ends
// itself ahead of other in the walk; other must still hear that frame, hence 3 calls against 6.
TEST_F(SubscriptionTest, DisposedInsideItsOwnCallbackItIsNotCalledAgainAndTheOthersRunOn) {
    int own = 0, later = 0;
    eng::Subscription self;
    self = eng::EveryUpdate().Subscribe([&](const eng::Unit&) {
        if (++own == 3) self.Dispose();
    });
    eng::Subscription other = eng::EveryUpdate().Subscribe([&](const eng::Unit&) { ++later; });
    StepFrames(6);
    EXPECT_EQ(own, 3);
    EXPECT_EQ(later, 6);
    EXPECT_TRUE(self.IsDisposed());
    other.Dispose();
}

TEST_F(SubscriptionTest, AnOwnerDestroyedInsideTheCallbackEndsItsSubscriptionsAfterThatCall) {
    auto* owner = eng::GameObject::Create("owner");
    int calls = 0, sibling = 0;
    eng::AddTo(eng::EveryUpdate().Subscribe([&](const eng::Unit&) {
        ++calls;
        // Destroy takes effect at the end of the frame, so this call returns normally. A second
        // call would pass on a pointer to an object that is gone.
        eng::GameObject::Destroy(owner);
    }),
               *owner);
    eng::AddTo(eng::EveryUpdate().Subscribe([&](const eng::Unit&) { ++sibling; }), *owner);
    StepFrames(4);
    EXPECT_EQ(calls, 1);
    // Zero or one: the test leaves open whether sibling still hears the frame in which the owner
    // is destroyed.
    EXPECT_LE(sibling, 1) << "the owner's other subscription ends with it too";
}

TEST_F(SubscriptionTest, FirstDeliversOneValueAndLetsGoOfItsSource) {
    eng::Subject<int> subject;
    std::vector<int> seen;
    bool completed = false;
    // The value 1 is passed on and completes the chain at once, so 2 is not heard. Disposing s
    // after that must change nothing.
    eng::Subscription s = subject.AsObservable().First().Subscribe([&](const int& v) { seen.push_back(v); },
                                                                   [&] { completed = true; });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(completed);
    s.Dispose();
}

}  // namespace
