// Long runs of switched callbacks (a pool's worth, read eight flags at a time) run exactly the ones
// switched on, in their places, through ends, additions and compaction.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/loop/Loop.h"
#include "support/Harness.h"

using namespace eng;
using testing_support::StepFrames;
using SwitchedRuns = testing_support::EngineTest;

namespace {
// A small generator of its own, so the pattern of switches is the same every run.
std::uint32_t Next(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}
}  // namespace

TEST_F(SwitchedRuns, EveryPassRunsExactlyTheSwitchedOnOnesInOrder) {
    struct Slot {
        Loop::SwitchedCallback callback;
        Subscription plain;
        bool switched = true;
        bool ended = false;
    };
    std::vector<int> ran;
    std::vector<Slot> slots;
    auto add = [&](bool switched) {
        const int id = static_cast<int>(slots.size());
        Slot slot;
        slot.switched = switched;
        if (switched)
            slot.callback = Loop::AddSwitchedCallback(FramePhase::Update, [&ran, id] { ran.push_back(id); });
        else
            slot.plain = Loop::AddCallback(FramePhase::Update, [&ran, id] { ran.push_back(id); });
        slots.push_back(std::move(slot));
    };
    // Runs of 3, 20 and 9 switched callbacks between plain ones: spans shorter and longer than eight.
    for (int run : {3, 20, 9}) {
        add(false);
        for (int i = 0; i < run; ++i) add(true);
    }
    std::uint32_t state = 7;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        // Mostly off, as pooled bullets are, with a few on anywhere in a run.
        for (Slot& s : slots)
            if (s.switched && !s.ended) *s.callback.running = Next(state) % 5 == 0;
        if (frame % 9 == 4) {  // one ends, its flag left on: it never runs again
            Slot& s = slots[1 + Next(state) % (slots.size() - 1)];
            if (s.switched && !s.ended) {
                s.ended = true;
                s.callback.subscription.Dispose();
                if (frame % 2 == 0) *s.callback.running = true;
            }
        }
        if (frame == 30)
            for (int i = 0; i < 10; ++i) add(true);  // a second pool, after the compaction of the ends
        std::vector<int> expected;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const Slot& s = slots[i];
            if (!s.switched || (!s.ended && *s.callback.running)) expected.push_back(static_cast<int>(i));
        }
        ran.clear();
        StepFrames(1);
        EXPECT_EQ(ran, expected);
    }
}

TEST_F(SwitchedRuns, OneSwitchedOnDuringThePassRunsInThatPass) {
    std::string order;
    std::vector<Loop::SwitchedCallback> pool(16);
    // The first switches on one further on, inside the same span of eight flags, and one past it.
    pool[0] = Loop::AddSwitchedCallback(FramePhase::Update, [&] {
        order += 'a';
        *pool[5].running = true;
        *pool[12].running = true;
    });
    for (int i = 1; i < 16; ++i)
        pool[i] = Loop::AddSwitchedCallback(FramePhase::Update, [&order, i] { order += char('a' + i); });
    *pool[0].running = true;
    StepFrames(1);
    EXPECT_EQ(order, "afm");
}

TEST_F(SwitchedRuns, AfterOneEndsTheRunAroundTheGapIsReadAgain) {
    std::vector<int> ran;
    std::vector<Loop::SwitchedCallback> pool;
    for (int i = 0; i < 16; ++i)
        pool.push_back(Loop::AddSwitchedCallback(FramePhase::Update, [&ran, i] { ran.push_back(i); }));
    pool[3].subscription.Dispose();
    StepFrames(1);  // the ended one leaves the list
    // Eight flag bytes from the first now reach past the gap: the eighth callback of the list is the
    // ninth of the pool, and it must not be taken for switched off with the bytes before it.
    *pool[8].running = true;
    StepFrames(1);
    EXPECT_EQ(ran, std::vector<int>{8});
}
