// The plain singleton base: made once on first use, and a type that cannot be made is logged by name.
#include <gtest/gtest.h>

#include <stdexcept>

#include "common/SingletonClass.h"
#include "engine/core/base/Log.h"
#include "match/MainGameModel.h"

namespace SingletonTestTypes {

// Tests creation on first use with two small types: one counts its constructor runs, the other
// throws from its constructor while a static flag is set, so that a refused creation can be
// followed by a successful one. The counts and flags are static, so each type must be untouched
// when its test begins.
struct Counted : CommonLibrary::SingletonClass<Counted> {
    static inline int constructions = 0;
    Counted() { ++constructions; }
};

struct Unmakeable : CommonLibrary::SingletonClass<Unmakeable> {
    static inline bool refuse = true;
    Unmakeable() {
        if (refuse) throw std::runtime_error("refused");
    }
};

}  // namespace SingletonTestTypes

namespace {

using SingletonTestTypes::Counted;
using SingletonTestTypes::Unmakeable;

TEST(SingletonClassTest, MadeOnFirstUseAndOnlyOnce) {
    eng::Log::Clear();
    EXPECT_EQ(Counted::constructions, 0);
    Counted* first = Counted::Instance();
    Counted* second = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Counted::constructions, 1);
    EXPECT_TRUE(eng::Log::ErrorLines().empty());
}

TEST(SingletonClassTest, UnmakeableTypeLogsItsFullNameAndIsTriedAgain) {
    eng::Log::Clear();
    eng::Log::SetQuiet(true);
    EXPECT_EQ(Unmakeable::Instance(), nullptr);
    // Quiet mode does not keep the line from being recorded, so it can still be counted here.
    ASSERT_EQ(eng::Log::ErrorLines().size(), 1u);
    EXPECT_EQ(eng::Log::ErrorLines()[0], "SingletonTestTypes::Unmakeableis nothing");

    // A refused creation leaves no instance behind, so clearing the flag is enough for the next
    // call to construct one.
    Unmakeable::refuse = false;
    Unmakeable* made = Unmakeable::Instance();
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(Unmakeable::Instance(), made);
    EXPECT_EQ(eng::Log::ErrorLines().size(), 1u);
    eng::Log::SetQuiet(false);
}

TEST(SingletonClassTest, GameTypesAreNamedWithTheirNamespace) {
    EXPECT_EQ(CommonLibrary::SingletonClass<Skirmora::MainGameModel>::FullTypeName(),
              "Skirmora::MainGameModel");
}

}  // namespace
