// A subject's walk over its observers while handlers subscribe, dispose, re-enter or complete it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/rx/Observable.h"
#include "support/Harness.h"

namespace {
using testing_support::EngineTest;
using SubjectTest = EngineTest;

// Handlers run in the order a, b, c, d. On 1, a ends d, which is still ahead in the walk, so d1
// does not appear; b ends itself, and c must still get 1. On 2 just a and c are left, and a
// disposes d a second time, which must change nothing.
TEST_F(SubjectTest, ObserversDisposedDuringAWalkStopAtOnceWithoutSkippingTheRest) {
    eng::Subject<int> subject;
    std::vector<std::string> seen;
    // Declared before the handlers, which hold them by reference, and filled in once Subscribe
    // returns.
    eng::Subscription b, d;
    auto a = subject.AsObservable().Subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        d.Dispose();  // a later one
    });
    b = subject.AsObservable().Subscribe([&](int v) {
        seen.push_back("b" + std::to_string(v));
        b.Dispose();  // itself: the one after it must still hear this value
    });
    auto c = subject.AsObservable().Subscribe([&](int v) { seen.push_back("c" + std::to_string(v)); });
    d = subject.AsObservable().Subscribe([&](int v) { seen.push_back("d" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

// The handler adds 20 observers while 1 is being delivered. None of them may hear 1, so late stays
// empty; 2 then reaches them once each, which gives twenty 2s.
TEST_F(SubjectTest, AnObserverAddedDuringAWalkSeesOnlyLaterValues) {
    eng::Subject<int> subject;
    std::vector<int> late;
    std::vector<eng::Subscription> subs;
    subs.push_back(subject.AsObservable().Subscribe([&](int v) {
        // Enough subscriptions to move the observer list while it is walked.
        if (v == 1)
            for (int i = 0; i < 20; ++i)
                subs.push_back(subject.AsObservable().Subscribe([&](int x) { late.push_back(x); }));
    }));
    subject.OnNext(1);
    EXPECT_TRUE(late.empty());
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>(20, 2));
}

TEST_F(SubjectTest, ReentrantValuesAndDisposalsInsideTheNestedWalk) {
    eng::Subject<int> subject;
    std::vector<std::string> seen;
    eng::Subscription b;
    auto a = subject.AsObservable().Subscribe([&](int v) {
        seen.push_back("a" + std::to_string(v));
        // The guard ends the recursion: the nested walk brings a the value 10, which sends nothing
        // more. b hears 10 before the outer walk gets to it and is gone by then, so b1 is missing.
        if (v == 1) subject.OnNext(10);
    });
    b = subject.AsObservable().Subscribe([&](int v) {
        seen.push_back("b" + std::to_string(v));
        if (v == 10) b.Dispose();  // disposed inside the nested walk; the outer one must skip it
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a10", "b10", "a2"}));
    EXPECT_TRUE(subject.HasObservers());
}

TEST_F(SubjectTest, CompletingOrDestroyingTheSubjectFromAHandlerEndsTheWalk) {
    int after = 0;
    bool completed = false;
    {
        eng::Subject<int> subject;
        // a runs first and completes the subject, so b gets its completion callback in place of
        // the value 1.
        auto a = subject.AsObservable().Subscribe([&](int) { subject.OnCompleted(); });
        auto b = subject.AsObservable().Subscribe([&](int) { ++after; }, [&] { completed = true; });
        subject.OnNext(1);
        EXPECT_FALSE(subject.HasObservers());
    }
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(completed);

    auto owned = std::make_unique<eng::Subject<int>>();
    // Destroying the subject, unlike completing it, does not keep 1 from b, so the rest of the
    // walk cannot depend on the subject being there. a and b also outlive it.
    auto a = owned->AsObservable().Subscribe([&](int) { owned.reset(); });
    auto b = owned->AsObservable().Subscribe([&](int) { ++after; });
    owned->OnNext(1);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(after, 1);  // it was subscribed when the value was sent
}
}  // namespace
