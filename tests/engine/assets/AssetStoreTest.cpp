// Loads by address: completion on a later frame, sharing, release, cancellation by the owner, failures.
#include <gmock/gmock.h>

#include "engine/core/assets/AssetCatalog.h"
#include "engine/core/assets/AssetStore.h"
#include "engine/core/loop/Loop.h"
#include "support/AssetFolder.h"

using namespace eng;
using testing::HasSubstr;
using testing_support::AssetFolderTest;
using testing_support::StepFrames;
using testing_support::TextAsset;

namespace {
using AssetStoreTest = AssetFolderTest;
}

// Loads assets through the store against the fixture's own assets folder, and parses catalog
// documents directly. A load returns a task, and the tests step frames until it completes before
// they read its result. Completed loads of one address share a single object, and each adds one to
// a count that Release takes down again. Other tests follow a load whose owner is destroyed, the
// exact failure messages, and tasks still waiting when the loop shuts down.
TEST_F(AssetStoreTest, LoadCompletesOnTheNextFrameAndIsCounted) {
    auto task = AssetStore::Load<TextAsset>("Text/A");
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(*builds, 0);  // built on the main thread when it completes, never at the call
    StepFrames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result()->text, "alpha");
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 1);
    EXPECT_TRUE(AssetStore::IsHeld("Text/A"));
}

TEST_F(AssetStoreTest, LoadsOfOneAddressShareOneObjectAndEachCounts) {
    auto first = AssetStore::Load<TextAsset>("Text/A");
    auto overlapping = AssetStore::Load<TextAsset>("Text/A");
    StepFrames(1);
    auto later = AssetStore::Load<TextAsset>("Text/A");
    EXPECT_FALSE(later.IsCompleted());  // a held address is still handed out on a later frame
    StepFrames(1);
    ASSERT_TRUE(later.IsCompleted());
    // Compares pointers: the two overlapping loads and the one made while the object was already
    // held all get the same object. It was built once but counted three times, so it needs three
    // releases.
    EXPECT_EQ(first.Result(), overlapping.Result());
    EXPECT_EQ(first.Result(), later.Result());
    EXPECT_EQ(*builds, 1);
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 3);
}

TEST_F(AssetStoreTest, ReleasingTheLastLoadFreesTheObject) {
    auto a = AssetStore::Load<TextAsset>("Text/A");
    auto b = AssetStore::Load<TextAsset>("Text/A");
    StepFrames(1);
    // Watches the object without keeping it alive, to tell whether it is really freed at the end.
    std::weak_ptr<TextAsset> watch = a.Result();
    std::shared_ptr<void> object = a.Result();
    // The tasks hold pointers to the result too, so they are emptied or the object could not
    // expire. Emptying them does not lower the store's count: it is still 2, and the first Release
    // below takes it to 1.
    a = {};
    b = {};

    AssetStore::Release(object);
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 1);
    EXPECT_TRUE(AssetStore::IsHeld("Text/A"));
    AssetStore::Release(object);
    // Drops the test's own last pointer; without this the watch below would not expire, whatever
    // the store did.
    object.reset();
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 0);
    EXPECT_FALSE(AssetStore::IsHeld("Text/A"));
    EXPECT_TRUE(watch.expired());

    auto again = AssetStore::Load<TextAsset>("Text/A");
    StepFrames(1);
    EXPECT_EQ(again.Result()->text, "alpha");
    EXPECT_EQ(*builds, 2);  // built afresh from its file
}

TEST_F(AssetStoreTest, ReleaseOfAnObjectTheStoreDoesNotHoldIsIgnored) {
    auto a = AssetStore::Load<TextAsset>("Text/A");
    StepFrames(1);
    // An object of the right type that the store never handed out. It must not be taken for the
    // loaded one, so the count stays at 1.
    AssetStore::Release(std::make_shared<TextAsset>());
    AssetStore::Release(nullptr);
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 1);
    EXPECT_TRUE(AssetStore::IsHeld("Text/A"));
}

TEST_F(AssetStoreTest, OwnerDestroyedBeforeCompletionCancelsAndHoldsNothing) {
    auto* owner = GameObject::Create("owner");
    auto* other = GameObject::Create("other");
    auto cancelled = AssetStore::Load<TextAsset>("Text/A", owner->GetCancellationTokenOnDestroy());
    // Destroyed before any frame has passed, so the load is cancelled while it is still pending.
    GameObject::DestroyImmediate(owner);
    StepFrames(2);
    ASSERT_TRUE(cancelled.IsCompleted());
    EXPECT_EQ(FailureOf(cancelled), "canceled");
    // Nobody was left to want the object, so it was not even built.
    EXPECT_EQ(*builds, 0);
    EXPECT_FALSE(AssetStore::IsHeld("Text/A"));
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 0);

    // A load sharing the read with a cancelled one still gets its object, counted once.
    auto* owner2 = GameObject::Create("owner2");
    auto dropped = AssetStore::Load<TextAsset>("Text/A", owner2->GetCancellationTokenOnDestroy());
    auto kept = AssetStore::Load<TextAsset>("Text/A", other->GetCancellationTokenOnDestroy());
    GameObject::DestroyImmediate(owner2);
    StepFrames(2);
    EXPECT_EQ(FailureOf(dropped), "canceled");
    // FailureOf gives an empty string for a load that succeeded. The test stops here otherwise,
    // because Result would throw on the next line.
    ASSERT_EQ(FailureOf(kept), "");
    EXPECT_EQ(kept.Result()->text, "alpha");
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 1);
}

// The token matters only while the load is pending. Once the load has completed, the owner's end
// neither fails the task nor gives up its count, so a Release is still needed to free the object.
TEST_F(AssetStoreTest, OwnerDestroyedAfterCompletionChangesNothing) {
    auto* owner = GameObject::Create("owner");
    auto task = AssetStore::Load<TextAsset>("Text/A", owner->GetCancellationTokenOnDestroy());
    StepFrames(1);
    GameObject::Destroy(owner);
    StepFrames(2);
    EXPECT_EQ(task.Result()->text, "alpha");
    EXPECT_EQ(AssetStore::ReferenceCount("Text/A"), 1);
}

TEST_F(AssetStoreTest, AlreadyCancelledTokenFailsAtOnce) {
    CancellationTokenSource source;
    source.Cancel();
    auto task = AssetStore::Load<TextAsset>("Text/A", source.Token());
    // No frame is stepped: the task is already complete when Load returns.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(FailureOf(task), "canceled");
}

TEST_F(AssetStoreTest, FailuresNameTheAddressAndHoldNothing) {
    struct Case {
        const char* address;
        bool wrongType;
        // True when the catalog entry, the requested type or the asset's kind is enough to refuse
        // the load, so the task is complete on return. False when the file has to be read or built
        // first, which shows only after a frame.
        bool failsAtOnce;
        const char* message;
    };
    const Case cases[] = {
        {"Text/Nope", false, true, "no asset at address \"Text/Nope\" in assets/catalog.json"},
        {"Text/A", true, true,
         "asset \"Text/A\" is a text (testing_support::TextAsset), not the requested eng::ObjectTemplate"},
        {"Odd/Kind", false, true,
         "asset \"Odd/Kind\" is of kind \"sculpture\", which no parser is registered for"},
        {"Text/Missing", false, false, "cannot read asset \"Text/Missing\" (assets/text/missing.txt)"},
        {"Text/Bad", false, false,
         "asset \"Text/Bad\" (assets/text/bad.txt) could not be built: broken text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        std::string failure;
        // The requested type is a template argument, fixed when compiling, so the table can only
        // choose between two written-out calls.
        if (c.wrongType) {
            auto task = AssetStore::Load<ObjectTemplate>(c.address);
            EXPECT_EQ(task.IsCompleted(), c.failsAtOnce);
            StepFrames(1);
            failure = FailureOf(task);
        } else {
            auto task = AssetStore::Load<TextAsset>(c.address);
            EXPECT_EQ(task.IsCompleted(), c.failsAtOnce);
            StepFrames(1);
            failure = FailureOf(task);
        }
        // Compares the whole message, so a change of wording in the store has to be made in the
        // table too.
        EXPECT_EQ(failure, c.message);
        EXPECT_FALSE(AssetStore::IsHeld(c.address));
        EXPECT_EQ(AssetStore::ReferenceCount(c.address), 0);
    }
}

TEST_F(AssetStoreTest, FailureIsAnAssetLoadErrorCarryingTheAddress) {
    auto task = AssetStore::Load<TextAsset>("Text/Nope");
    try {
        // Result throws the stored failure. Catching it by type shows that the address can be read
        // from a field, without searching the message.
        task.Result();
        FAIL() << "the load succeeded";
    } catch (const AssetLoadError& e) {
        EXPECT_EQ(e.address, "Text/Nope");
    }
}

TEST_F(AssetStoreTest, AMissingCatalogIsOneErrorLineAndEveryAddressIsUnknown) {
    std::filesystem::remove(root / "catalog.json");
    // Makes the store forget what it knew of the catalog, so that the next load has to look for
    // the file that was just removed.
    AssetStore::ResetForTests();
    auto task = AssetStore::Load<TextAsset>("Text/A");
    EXPECT_THAT(FailureOf(task), HasSubstr("no asset at address \"Text/A\""));
    ASSERT_EQ(Log::ErrorLines().size(), 1u);
    EXPECT_THAT(Log::ErrorLines()[0], HasSubstr("catalog.json"));
}

TEST(AssetCatalogTest, BadDocumentsAndEntriesAreReportedAndSkipped) {
    struct Case {
        const char* json;
        // How many entries are kept. One bad entry does not spoil the rest: with A lacking its
        // file and B complete, B is kept and one problem is reported.
        size_t entries;
        const char* problem;  // "" for none
    };
    // Columns count from 1. The cut-off document is 11 characters long, so its error is at column
    // 12, just past the end; 1e400, too large for a double, is reported at column 44, where the
    // number begins. Paths are judged by where they lead: "x/../../y" goes down one folder and up
    // two, so it leaves the assets folder, while "..y" is an ordinary name and is kept.
    const Case cases[] = {
        {R"({"entries":{"A":{"kind":"k","file":"a.txt"}}})", 1, ""},
        {R"({"entries":{}})", 0, ""},
        {R"({"entries":)", 0, "c.json: not valid JSON: parse error at line 1, column 12"},
        {R"({"entries":{"A":{"kind":"k","file":"a","n":1e400}}})", 0,
         "c.json: not valid JSON: line 1, column 44 (/entries/A/n): the number 1e400 is out of range"},
        {R"([1,2])", 0, "c.json: expected an object with an \"entries\" object"},
        {R"({"entries":{"A":{"kind":"k"},"B":{"kind":"k","file":"b"}}})", 1,
         "c.json: entry \"A\" needs a string \"kind\" and a string \"file\""},
        {R"({"entries":{"A":{"kind":"k","file":"../secret"}}})", 0,
         "entry \"A\" has file \"../secret\" outside"},
        {R"({"entries":{"A":{"kind":"k","file":"/etc/passwd"}}})", 0, "outside the assets folder"},
        {R"({"entries":{"A":{"kind":"k","file":"x/../../y"}}})", 0, "outside the assets folder"},
        {R"({"entries":{"A":{"kind":"k","file":"x/..y/z"}}})", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> problems;
        AssetCatalog catalog = AssetCatalog::Parse(c.json, "c.json", problems);
        EXPECT_EQ(catalog.size(), c.entries);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty());
        } else {
            // Stops the test unless there is exactly one problem, so indexing the first one below
            // is valid.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_THAT(problems[0], HasSubstr(c.problem));
        }
    }
}

TEST(AssetCatalogTest, ShippedCatalogIsWellFormed) {
    std::string text, error;
    ASSERT_TRUE(AssetPaths::ReadText("catalog.json", text, error)) << error;
    std::vector<std::string> problems;
    AssetCatalog::Parse(text, "assets/catalog.json", problems);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A run that ends while a task waits for a file must still end that task: left suspended, its frame and
// everything it holds would never be freed.
TEST_F(AssetStoreTest, ShutdownWhileALoadIsPendingUnwindsTheWaitingTask) {
    // Shared between the test and the task, so it can still be read after the task's frame is
    // gone.
    auto unwound = std::make_shared<int>(0);
    struct Guard {
        std::shared_ptr<int> count;
        // Runs when the task's frame unwinds, however it ends, so a count of 1 means that it ended
        // exactly once.
        ~Guard() { ++*count; }
    };
    // The counter is passed in and not captured: a coroutine keeps its parameters in its own
    // frame, while captures would live in the lambda object.
    auto waiting = [](std::shared_ptr<int> count) -> Task<> {
        Guard guard{std::move(count)};
        auto load = AssetStore::Load<TextAsset>("Text/A");
        co_await load;
    };
    waiting(unwound).Forget();
    // The task is now suspended at its co_await, with the guard alive in its frame.
    EXPECT_EQ(*unwound, 0);
    Loop::Shutdown();
    EXPECT_EQ(*unwound, 1);
    EXPECT_EQ(*builds, 0) << "the file is dropped unbuilt";
}

// The same when the owner went first: its cancelled load waits for the next frame to resume the task, and
// a run that ends before that frame must still resume it.
TEST_F(AssetStoreTest, ShutdownRightAfterTheOwnerWentUnwindsItsCancelledLoad) {
    auto unwound = std::make_shared<int>(0);
    struct Guard {
        std::shared_ptr<int> count;
        ~Guard() { ++*count; }
    };
    auto* owner = GameObject::Create("owner");
    // The token is taken by value, so the task's copy stays valid after the owner is destroyed.
    auto waiting = [](std::shared_ptr<int> count, CancellationToken token) -> Task<> {
        Guard guard{std::move(count)};
        auto load = AssetStore::Load<TextAsset>("Text/A", token);
        co_await load;
    };
    waiting(unwound, owner->GetCancellationTokenOnDestroy()).Forget();
    GameObject::DestroyImmediate(owner);
    EXPECT_EQ(*unwound, 0) << "resumed on the next frame, not inside the destruction";
    Loop::Shutdown();
    // No frame was stepped after the destruction, so it is the shutdown itself that ends the task.
    EXPECT_EQ(*unwound, 1);
}
