// Resource commands and the loader: the record and count sequences, debug text, component templates,
// failures and owners destroyed mid-load.
#include <gmock/gmock.h>

#include "resource/ResourceCommand.h"
#include "resource/ResourceLoader.h"
#include "support/AssetFolder.h"

using namespace Skirmora;
using testing_support::AssetFolderTest;
using testing_support::Marker;
using testing_support::StepFrames;
using testing_support::TextAsset;

namespace {
// Each test drives commands against the one shared loader and checks three things apart: the
// loader's record of a loaded object, its count per address, and the store's own count. Loads
// belong to the owner object and finish only when frames are stepped.
class ResourceLoaderTest : public AssetFolderTest {
protected:
    void SetUp() override {
        AssetFolderTest::SetUp();
        loader = ResourceLoader::Instance();
        // The loader outlives each test, so records and counts left by an earlier one have to go
        // before new ones are checked.
        loader->ReleaseAll();
        owner = eng::GameObject::Create("owner");
    }
    void TearDown() override {
        // Runs before the base teardown, so that the loader gives its objects back while the asset
        // setup they came from is still in place.
        loader->ReleaseAll();
        AssetFolderTest::TearDown();
    }
    // Starts a load of the text command and lets it complete.
    std::shared_ptr<TextAsset> LoadText(const ResourceCommand<TextAsset>& command) {
        auto task = command.Load(owner);
        // A load never completes within the call itself; it takes a frame, even for a small text.
        EXPECT_FALSE(task.IsCompleted());
        StepFrames(1);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
    // A null pointer means the address has no count entry, which differs from a count of 0. As
    // counts can also be 0 or negative here, a missing entry needs a value of its own.
    int Count(const std::string& address) const {
        const int* count = loader->ReferenceCount(address);
        return count ? *count : 999;  // 999: no count entry
    }

    ResourceLoader* loader = nullptr;
    eng::GameObject* owner = nullptr;
};
}  // namespace

TEST_F(ResourceLoaderTest, LoadLoadThenUnforcedReleasesCountDownAndFreeAtZero) {
    ResourceCommand<TextAsset> command("Text/A");
    // A weak pointer lets the test watch the object without keeping it alive.
    std::weak_ptr<TextAsset> first = LoadText(command);
    EXPECT_EQ(Count("Text/A"), 1);
    EXPECT_EQ(LoadText(command), first.lock());  // the store hands out the same object
    EXPECT_EQ(Count("Text/A"), 2);

    // An unforced release only lowers the count from 2 to 1, so the record stays. The second one
    // reaches 0 and drops it.
    command.Release(false);
    EXPECT_EQ(Count("Text/A"), 1);
    EXPECT_TRUE(loader->IsLoaded("Text/A"));
    EXPECT_TRUE(eng::AssetStore::IsHeld("Text/A"));

    command.Release(false);
    EXPECT_EQ(Count("Text/A"), 0);
    EXPECT_FALSE(loader->IsLoaded("Text/A"));
    // The loader gave the store back one load of two, so the store still holds it.
    EXPECT_EQ(eng::AssetStore::ReferenceCount("Text/A"), 1);
}

// Both loads start before either has finished, so the second cannot rely on a record made by the
// first. They must still give the same object and a count of 2.
TEST_F(ResourceLoaderTest, OverlappingLoadsAreBothCounted) {
    ResourceCommand<TextAsset> a("Text/A"), b("Text/A");
    auto t1 = a.Load(owner);
    auto t2 = b.Load(owner);
    StepFrames(1);
    EXPECT_EQ(t1.Result(), t2.Result());
    EXPECT_EQ(Count("Text/A"), 2);
}

// A forced release drops the record at once but does not touch the count. The next load adds to
// the old value, so the count reads 2 although only one load happened since.
TEST_F(ResourceLoaderTest, ForcedReleaseKeepsTheCountAndTheNextLoadRecordsAgain) {
    ResourceCommand<TextAsset> command("Text/A");
    std::weak_ptr<TextAsset> first = LoadText(command);
    command.Release(true);
    EXPECT_FALSE(loader->IsLoaded("Text/A"));
    EXPECT_EQ(Count("Text/A"), 1);
    // The store had handed the object out once and got that one back, so nothing holds it any more
    // and the weak pointer expires.
    EXPECT_FALSE(eng::AssetStore::IsHeld("Text/A"));
    EXPECT_TRUE(first.expired());

    auto second = LoadText(command);
    EXPECT_EQ(second->text, "alpha");
    EXPECT_TRUE(loader->IsLoaded("Text/A"));
    EXPECT_EQ(Count("Text/A"), 2);
}

// The count is not clamped at 0. It runs 1, 0, -1 with the extra release, so the next load brings
// it only to 0, yet the object is recorded and usable.
TEST_F(ResourceLoaderTest, UnforcedReleaseBelowZeroGoesNegativeAndReleasesWhatIsRecorded) {
    ResourceCommand<TextAsset> command("Text/A");
    LoadText(command);
    command.Release(false);  // 0, released
    command.Release(false);  // -1, nothing recorded to release
    EXPECT_EQ(Count("Text/A"), -1);
    EXPECT_FALSE(loader->IsLoaded("Text/A"));

    LoadText(command);  // recorded again, count back to 0
    EXPECT_EQ(Count("Text/A"), 0);
    EXPECT_TRUE(loader->IsLoaded("Text/A"));
    // The count goes from 0 to -1 and the recorded object is still released, so the release must
    // not depend on hitting exactly 0.
    command.Release(false);
    EXPECT_EQ(Count("Text/A"), -1);
    EXPECT_FALSE(loader->IsLoaded("Text/A"));
    EXPECT_FALSE(eng::AssetStore::IsHeld("Text/A"));
}

TEST_F(ResourceLoaderTest, ReleaseOfAnAddressNeverLoadedDoesNothing) {
    ResourceCommand<TextAsset> command("Text/A");
    command.Release(false);
    command.Release(true);
    // Neither kind of release may create a count entry for an address that was never loaded.
    EXPECT_EQ(loader->ReferenceCount("Text/A"), nullptr);
    EXPECT_EQ(loader->GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\n");
}

// The text lists records and counts as two separate sections, each in the order the addresses were
// first used.
TEST_F(ResourceLoaderTest, DebugLogsListRecordsThenCountsInOrderOfFirstUse) {
    EXPECT_EQ(loader->GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\n");
    ResourceCommand<TextAsset> text("Text/A");
    ResourceCommand<eng::ObjectTemplate> model("Model/Plain");
    LoadText(text);
    auto task = model.Load(owner);
    StepFrames(1);
    // Loading Text/A again raises its count to 2 but neither adds a second line nor moves it
    // behind Model/Plain.
    LoadText(text);
    EXPECT_EQ(loader->GetDebugLogs(),
              "[LoadedData]\nText/A\nModel/Plain\n\n[ReferenceCount]\nText/A : 2\nModel/Plain : 1\n");
    // At 0 the record disappears from the first section while the count line stays, showing 0.
    model.Release(false);
    EXPECT_EQ(loader->GetDebugLogs(),
              "[LoadedData]\nText/A\n\n[ReferenceCount]\nText/A : 2\nModel/Plain : 0\n");
    // Unlike a single release, this removes the count entries as well as the records.
    loader->ReleaseAll();
    EXPECT_EQ(loader->GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\n");
    // Each recorded object is given back to the store once, whatever its count was.
    EXPECT_EQ(eng::AssetStore::ReferenceCount("Text/A"), 1);
}

// For the Chara, Bullet and Field types the first argument becomes the address, turned into text
// if it is a number, and further arguments are ignored. None and a value outside the enum give an
// empty address, whatever is passed.
TEST_F(ResourceLoaderTest, CommandAddressFromTypeAndArguments) {
    EXPECT_EQ(ResourceCommand<TextAsset>("Chara/Pip").ResourceName(), "Chara/Pip");
    EXPECT_EQ(ResourceCommand<TextAsset>(ResourceType::Chara, std::string("Chara/Pip")).ResourceName(),
              "Chara/Pip");
    EXPECT_EQ(ResourceCommand<TextAsset>(ResourceType::Bullet, "Bullet/Pip", "ignored").ResourceName(),
              "Bullet/Pip");
    EXPECT_EQ(ResourceCommand<TextAsset>(ResourceType::Field, 7).ResourceName(), "7");
    EXPECT_EQ(ResourceCommand<TextAsset>(ResourceType::None, "Chara/Pip").ResourceName(), "");
    EXPECT_EQ(ResourceCommand<TextAsset>(static_cast<ResourceType>(9), "Chara/Pip").ResourceName(), "");
    EXPECT_EQ(ResourceCommand<TextAsset>(ResourceType::None).ResourceName(), "");
    // A type that builds an address from its argument throws when there is none, while None above
    // accepts that.
    EXPECT_THROW(ResourceCommand<TextAsset>{ResourceType::Chara}, std::invalid_argument);
}

// Asking for a component type loads the template at the address and hands out the component found
// on it. The record and the count belong to the template's address.
TEST_F(ResourceLoaderTest, ComponentKindGivesTheComponentOfTheTemplateAndRecordsTheTemplate) {
    ResourceCommand<Marker> marked("Model/Marked");
    auto task = marked.Load(owner);
    StepFrames(1);
    // The reference does not keep the component alive, so it can be tested again after the release
    // to see that it is gone.
    eng::Ref<Marker> onTemplate = task.Result();
    ASSERT_TRUE(onTemplate);
    EXPECT_EQ(Count("Model/Marked"), 1);
    EXPECT_TRUE(loader->IsLoaded("Model/Marked"));
    // The component on the template is enough to make a copy of the whole object, which then has a
    // component of its own.
    eng::GameObject* copy = eng::ObjectTemplate::InstantiateFrom(onTemplate.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Marker>(), nullptr);

    // The template is released with its last load, and the handed-out component reads as gone.
    marked.Release(false);
    EXPECT_FALSE(onTemplate);
}

// A template without the requested component is not a failed load: the task succeeds with an empty
// result. The caller therefore has to check the result, and still owes a release for the load.
TEST_F(ResourceLoaderTest, ComponentKindWithoutTheComponentGivesNoneButStillCounts) {
    ResourceCommand<Marker> plain("Model/Plain");
    auto task = plain.Load(owner);
    StepFrames(1);
    ASSERT_EQ(FailureOf(task), "");
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(Count("Model/Plain"), 1);
    EXPECT_TRUE(loader->IsLoaded("Model/Plain"));
}

// Covers an unknown address, a template requested as a text and a text requested as a template. As
// none of them leaves a record or a count, a failed load needs no release.
TEST_F(ResourceLoaderTest, FailedLoadsRecordAndCountNothing) {
    ResourceCommand<TextAsset> unknown("Chara/Nobody");
    ResourceCommand<TextAsset> wrongType("Model/Plain");
    ResourceCommand<Marker> notATemplate("Text/A");
    auto t1 = unknown.Load(owner);
    auto t2 = wrongType.Load(owner);
    auto t3 = notATemplate.Load(owner);
    StepFrames(1);
    EXPECT_THAT(FailureOf(t1), testing::HasSubstr("no asset at address \"Chara/Nobody\""));
    EXPECT_THAT(FailureOf(t2), testing::HasSubstr("asset \"Model/Plain\" is a template"));
    EXPECT_THAT(FailureOf(t3), testing::HasSubstr("asset \"Text/A\" is a text"));
    EXPECT_EQ(loader->GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\n");
}

TEST_F(ResourceLoaderTest, OwnerDestroyedInTheFrameItStartedLoadingCancelsTheLoad) {
    // Like a character whose scene is unloaded in the frame it asked for its model.
    using LoadTask = eng::Task<ResourceResult<TextAsset>>;
    struct Loads : eng::Component {
        // Points at the task in the test, because the component is destroyed before the load has
        // finished.
        LoadTask* out = nullptr;
        void Start() override {
            *out = ResourceCommand<TextAsset>("Text/A").Load(&gameObject());
            eng::GameObject::Destroy(&gameObject());
        }
    };
    LoadTask task;
    // The pointer is set before any frame is stepped, so it is in place by the time Start runs.
    eng::GameObject::Create("chara")->AddComponent<Loads>()->out = &task;
    StepFrames(1);  // starts loading, then the object goes at the end of the frame
    ASSERT_TRUE(task.valid());
    EXPECT_FALSE(task.IsCompleted());
    // The task is still open at the end of the frame that destroyed its owner; the cancellation
    // shows one frame later.
    StepFrames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(FailureOf(task), "canceled");
    // A canceled load leaves neither a record nor a count, so there is nothing for the vanished
    // owner to release.
    EXPECT_EQ(loader->GetDebugLogs(), "[LoadedData]\n\n[ReferenceCount]\n");
    EXPECT_FALSE(eng::AssetStore::IsHeld("Text/A"));
    EXPECT_EQ(*builds, 0);
}
