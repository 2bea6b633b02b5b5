#include "core/thread/lock_manager.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/thread/atomic_counter.h"

namespace {

// Records every enter and leave of the lock objects that share it.
struct LockTrace {
    std::mutex mutex;
    std::vector<std::string> events;
    void Add(std::string event) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
};

class RecordingLock final : public vanta::vntILockObject {
public:
    RecordingLock(LockTrace& trace, std::string name) : trace_(trace), name_(std::move(name)) {}
    void Lock() override { trace_.Add("+" + name_); }
    void Unlock() override { trace_.Add("-" + name_); }

private:
    LockTrace& trace_;
    std::string name_;
};

LockManager::Sections RecordingSections(LockTrace& trace) {
    return {std::make_unique<RecordingLock>(trace, "draw"),
            std::make_unique<RecordingLock>(trace, "load"),
            std::make_unique<RecordingLock>(trace, "container")};
}

using Events = std::vector<std::string>;

class LockManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LockManager::Create(RecordingSections(trace_))); }
    void TearDown() override { LockManager::Destroy(); }
    LockTrace trace_;
};

TEST_F(LockManagerTest, LockEntersInBitOrderAndUnlockLeavesInReverse) {
    struct Case {
        uint32_t mask;
        Events events;
    };
    const Case cases[] = {
        {0, {}},
        {LOCK_DRAW, {"+draw", "-draw"}},
        {LOCK_LOAD | LOCK_CONTAINER, {"+load", "+container", "-container", "-load"}},
        {LOCK_DRAW | LOCK_CONTAINER, {"+draw", "+container", "-container", "-draw"}},
        {7, {"+draw", "+load", "+container", "-container", "-load", "-draw"}},
        // Bits beyond the three sections select nothing.
        {0x8 | LOCK_LOAD, {"+load", "-load"}},
    };
    for (const Case& c : cases) {
        trace_.events.clear();
        LockManager* manager = GetLockManager();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->Lock(c.mask), c.mask);
        manager->Unlock(c.mask);
        EXPECT_EQ(trace_.events, c.events) << "mask " << c.mask;
    }
}

template <typename Keeper>
Events KeeperEvents(LockTrace& trace, uint32_t expected_mask) {
    trace.events.clear();
    {
        Keeper keeper;
        EXPECT_EQ(keeper.GetMask(), expected_mask);
    }
    return trace.events;
}

TEST_F(LockManagerTest, KeepersTakeTheirSectionsAndReleaseThemByScope) {
    EXPECT_EQ(KeeperEvents<LockKeeper>(trace_, 0), Events{});
    EXPECT_EQ(KeeperEvents<LockKeeper_Draw>(trace_, 1), (Events{"+draw", "-draw"}));
    EXPECT_EQ(KeeperEvents<LockKeeper_Load>(trace_, 2), (Events{"+load", "-load"}));
    EXPECT_EQ(KeeperEvents<LockKeeper_Container>(trace_, 4),
              (Events{"+container", "-container"}));
    EXPECT_EQ(KeeperEvents<LockKeeper_DrawAndContainer>(trace_, 5),
              (Events{"+draw", "+container", "-container", "-draw"}));
    EXPECT_EQ(KeeperEvents<LockKeeper_LoadAndContainer>(trace_, 6),
              (Events{"+load", "+container", "-container", "-load"}));
}

TEST_F(LockManagerTest, NestedKeepersReleaseInReverseByScope) {
    {
        LockKeeper_Load load;
        LockKeeper_Container container;
    }
    EXPECT_EQ(trace_.events, (Events{"+load", "+container", "-container", "-load"}));
}

TEST_F(LockManagerTest, DrawAndOwnEntersTheObjectAfterDrawAndLeavesItFirst) {
    RecordingLock own(trace_, "own");
    {
        LockKeeper_DrawAndOwn keeper(&own);
        EXPECT_EQ(keeper.GetMask(), 1u);
    }
    EXPECT_EQ(trace_.events, (Events{"+draw", "+own", "-own", "-draw"}));
}

TEST_F(LockManagerTest, ScopedContainerLockUsesTheContainerSectionOrOnlyTheGivenObject) {
    { ScopedContainerLock lock; }
    EXPECT_EQ(trace_.events, (Events{"+container", "-container"}));

    trace_.events.clear();
    RecordingLock own(trace_, "own");
    { ScopedContainerLock lock(&own); }
    EXPECT_EQ(trace_.events, (Events{"+own", "-own"}));
}

TEST_F(LockManagerTest, SecondCreateFailsAndKeepsTheFirstSections) {
    EXPECT_FALSE(LockManager::Create());
    { LockKeeper_Draw keeper; }
    EXPECT_EQ(trace_.events, (Events{"+draw", "-draw"}));
}

TEST(LockKeeperWithoutManager, EntersNothingButKeepsItsMask) {
    ASSERT_EQ(GetLockManager(), nullptr);
    LockTrace trace;
    {
        LockKeeper_LoadAndContainer keeper;
        EXPECT_EQ(keeper.GetMask(), 6u);
        // A manager that appears while the guard lives is not asked to leave
        // sections the guard never entered.
        ASSERT_TRUE(LockManager::Create(RecordingSections(trace)));
    }
    EXPECT_EQ(trace.events, Events{});
    LockManager::Destroy();
    EXPECT_EQ(GetLockManager(), nullptr);
}

TEST(LockManagerSections, AreRecursiveForTheirThreadAndExcludeOthers) {
    ASSERT_TRUE(LockManager::Create());
    int shared = 0;
    {
        LockKeeper_Load outer;
        LockKeeper_Load inner;  // must not block
        LockKeeper_LoadAndContainer both;
        shared = 1;
    }
    // Two threads incrementing under the load section never lose an update.
    auto add = [&shared] {
        for (int i = 0; i < 20000; ++i) {
            LockKeeper_Load keeper;
            ++shared;
        }
    };
    std::thread a(add), b(add);
    a.join();
    b.join();
    EXPECT_EQ(shared, 40001);
    LockManager::Destroy();
}

// A frame that must not wait for a job holding the containers (the map load)
// skips instead: the try fails while another thread holds the section, holds
// it on its own thread (recursively) and once it is free, and leaves nothing
// entered when it fails part-way through a mask.
TEST(LockManagerSections, TryingTheContainersFailsOnlyWhileAnotherThreadHoldsThem) {
    ASSERT_TRUE(LockManager::Create());
    std::mutex gate;
    std::condition_variable changed;
    int step = 0;  // 1: the other thread holds the containers, 2: it may leave
    std::thread holder([&] {
        LockKeeper_Container keeper;
        std::unique_lock<std::mutex> lock(gate);
        step = 1;
        changed.notify_all();
        changed.wait(lock, [&] { return step == 2; });
    });
    {
        std::unique_lock<std::mutex> lock(gate);
        changed.wait(lock, [&] { return step == 1; });
    }
    {
        LockKeeper_TryContainer busy;
        EXPECT_FALSE(busy.Held());
        EXPECT_EQ(busy.GetMask(), 0u);
    }
    // The draw section entered first is left again when the containers fail:
    // another thread can take it.
    EXPECT_FALSE(GetLockManager()->TryLock(LOCK_DRAW | LOCK_CONTAINER));
    std::thread drawer([] {
        EXPECT_TRUE(GetLockManager()->TryLock(LOCK_DRAW));
        GetLockManager()->Unlock(LOCK_DRAW);
    });
    drawer.join();
    {
        std::lock_guard<std::mutex> lock(gate);
        step = 2;
    }
    changed.notify_all();
    holder.join();
    {
        LockKeeper_Container own;
        LockKeeper_TryContainer again;  // recursive on the holding thread
        EXPECT_TRUE(again.Held());
    }
    LockManager::Destroy();
    LockKeeper_TryContainer without;  // no manager: nothing to wait for
    EXPECT_TRUE(without.Held());
}

TEST(AtomicCounter, ReturnsTheValueItProducedAndWraps) {
    int32_t counter = 5;
    EXPECT_EQ(vanta::AtomicAdd(counter, 1), 6);
    EXPECT_EQ(vanta::AtomicSub(counter, 6), 0);
    EXPECT_EQ(vanta::AtomicSub(counter, 1), -1);
    counter = INT32_MAX;
    EXPECT_EQ(vanta::AtomicAdd(counter, 1), INT32_MIN);
    EXPECT_EQ(counter, INT32_MIN);

    counter = 0;
    auto bump = [&counter] {
        for (int i = 0; i < 50000; ++i) {
            vanta::AtomicAdd(counter, 2);
            vanta::AtomicSub(counter, 1);
        }
    };
    std::thread a(bump), b(bump);
    a.join();
    b.join();
    EXPECT_EQ(counter, 100000);
}

}  // namespace
