// Templates loaded by address: a sleeping prototype to inspect, live copies, prototype gone on release.
#include "engine/core/assets/ObjectTemplate.h"
#include "support/AssetFolder.h"

using namespace eng;
using testing_support::AssetFolderTest;
using testing_support::Marker;
using testing_support::StepFrames;

namespace {
using ObjectTemplateTest = AssetFolderTest;
}

// Stepping one frame lets the load finish before the result is read. The test then compares the
// prototype with a copy: asking for the component leaves Marker::awakes at 0, and making the copy
// raises it to 1.
TEST_F(ObjectTemplateTest, PrototypeSleepsAndCopiesAreLive) {
    auto task = AssetStore::Load<ObjectTemplate>("Model/Marked");
    StepFrames(1);
    std::shared_ptr<ObjectTemplate> tmpl = task.Result();

    Marker* onPrototype = tmpl->GetComponent<Marker>();
    ASSERT_NE(onPrototype, nullptr);
    EXPECT_FALSE(onPrototype->gameObject().activeInHierarchy());
    EXPECT_EQ(Marker::awakes, 0);
    EXPECT_EQ(tmpl->GetComponent<Marker>(), onPrototype);  // built once

    auto* parent = GameObject::Create("holder");
    // Any component of the prototype is enough to name what to copy; the whole object comes back,
    // placed under the given parent. The holder is active, so the copy is active too.
    GameObject* copy = ObjectTemplate::InstantiateFrom(onPrototype, &parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &onPrototype->gameObject());
    EXPECT_EQ(copy->transform().parent(), &parent->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(Marker::awakes, 1);
}

TEST_F(ObjectTemplateTest, TemplateWithoutTheComponentGivesNone) {
    auto task = AssetStore::Load<ObjectTemplate>("Model/Plain");
    StepFrames(1);
    EXPECT_EQ(task.Result()->GetComponent<Marker>(), nullptr);
    // A null component gives a null copy instead of failing, so the result of a lookup that found
    // nothing can be passed straight in.
    EXPECT_EQ(ObjectTemplate::InstantiateFrom(nullptr), nullptr);
}

TEST_F(ObjectTemplateTest, ReleasingTheTemplateDestroysItsPrototypeButNotItsCopies) {
    auto task = AssetStore::Load<ObjectTemplate>("Model/Marked");
    StepFrames(1);
    std::shared_ptr<void> object = task.Result();
    // Asking for the component first makes sure there is a prototype to lose. A Ref turns false
    // once its object is destroyed, so it can be tested after the release where a raw pointer
    // would dangle.
    Ref<Marker> prototype(task.Result()->GetComponent<Marker>());
    Ref<GameObject> copy(task.Result()->Instantiate());
    // The task goes first, so that `object` is the handle the test still holds when it calls
    // Release.
    task = {};
    AssetStore::Release(object);
    object.reset();
    EXPECT_FALSE(prototype);
    EXPECT_TRUE(copy);
}
