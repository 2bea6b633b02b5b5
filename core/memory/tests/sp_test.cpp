/*
 * Checks the reference counting of sp with a Counted object whose constructor and destructor move
 * a counter owned by the test, so a leaked or twice-deleted object shows up as a wrong total.
 * Assertions read the strong and weak counts from the control block or through the pointer. An
 * object obtained from Release belongs to the test, which deletes it; scopes, reassignment and
 * Clear destroy it through the pointer itself.
 */
#include "core/memory/sp.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Counted {
    explicit Counted(int* alive) : alive_(alive) { ++*alive_; }
    ~Counted() { --*alive_; }
    int* alive_;
};

TEST(sp, EmptyPointerCostsNothing) {
    sp<Counted> p;
    EXPECT_TRUE(p.IsEmpty());
    p.Reset(nullptr);
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.Release(), nullptr);
    sp<Counted> q;
    EXPECT_EQ(p.Block(), q.Block());  // the one sentinel
    p.AssignShared(q.Block());
    p.AssignWeak(q.Block());
    EXPECT_TRUE(p.IsEmpty());
    EXPECT_EQ(p.StrongCount(), 0);
}

TEST(sp, LastSharedReferenceReturnsObjectAndWeakKeepsBlock) {
    int alive = 0;
    sp<Counted> a;
    a.Reset(new Counted(&alive));
    sp<Counted> b;
    b.AssignShared(a.Block());
    sp<Counted> weak;
    weak.AssignWeak(a.Block());
    SpControlBlock* block = a.Block();
    EXPECT_EQ(block->strong.load(), 2);
    // Each strong holder also counts once as weak, so a, b and weak make 3, and 1 remains after
    // both strong holders release.
    EXPECT_EQ(block->weak.load(), 3);
    EXPECT_EQ(a.Release(), nullptr);
    Counted* last = b.Release();
    ASSERT_NE(last, nullptr);
    delete last;
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(weak.Get(), nullptr);  // block alive, object gone
    EXPECT_EQ(block->weak.load(), 1);
    weak.ReleaseWeak();
    EXPECT_TRUE(weak.IsEmpty());
}

TEST(sp, ForcedReleaseTakesObjectFromEveryOwner) {
    int alive = 0;
    sp<Counted> a(new Counted(&alive));
    sp<Counted> b = a;
    // Passing true hands out the object although b still shares it, so b must then read null.
    Counted* object = a.Release(true);
    ASSERT_NE(object, nullptr);
    delete object;
    EXPECT_EQ(b.Get(), nullptr);
    EXPECT_EQ(b.Release(), nullptr);  // nothing left to hand out; block freed
    EXPECT_EQ(alive, 0);
}

TEST(sp, ScopesAndReassignmentDropReferences) {
    int alive = 0;
    {
        sp<Counted> a(new Counted(&alive));
        sp<Counted> b = a;
        sp<Counted> w;
        w.AssignWeak(a.Block());
        sp<Counted> wcopy = w;
        EXPECT_TRUE(wcopy.IsWeak());
        a.Reset(new Counted(&alive));  // old object still held by b
        EXPECT_EQ(alive, 2);
        // This drops the last reference to the first object, so alive falls from 2 to 1.
        b = a;
        EXPECT_EQ(alive, 1);
        sp<char[]> bytes(new char[16]);
        EXPECT_EQ(bytes.StrongCount(), 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(sp, ThreadsShareAndDropSafely) {
    // A plain int is enough here: root keeps its reference until the joins, so no worker destroys
    // the object.
    int alive = 0;
    sp<Counted> root(new Counted(&alive));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&root] {
            for (int i = 0; i < 2000; ++i) {
                sp<Counted> shared = root;
                sp<Counted> weak;
                weak.AssignWeak(shared.Block());
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(root.StrongCount(), 1);
    EXPECT_EQ(root.WeakCount(), 1);
    root.Clear();
    EXPECT_EQ(alive, 0);
}

TEST(DoNothing, AcceptsAnything) {
    void (*easing)(float*) = DoNothing<float*>;
    float value = 0.25f;
    easing(&value);
    EXPECT_EQ(value, 0.25f);
}

}  // namespace
