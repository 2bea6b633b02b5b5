/*
 * Checks the global list of draw objects through a subclass whose device callbacks append to one
 * shared log, so a test can compare the log with the order of calls it expects. The log is emptied
 * before a test body runs, and where a test clears it midway the next comparison covers only the
 * calls made since. Objects on the stack are marked as not owned before a release or the exit
 * clean-up can try to delete them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/draw_object.h"

namespace {

std::vector<std::string> g_log;

class Noted : public CDrawObject {
public:
    Noted(std::string name, bool failRestore = false, bool failInit = false)
        : name_(std::move(name)), failRestore_(failRestore), failInit_(failInit) {}
    ~Noted() override { g_log.push_back(name_ + " gone"); }
    bool InitDeviceObjects() override { return Note("init", !failInit_); }
    bool RestoreDeviceObjects() override { return Note("restore", !failRestore_); }
    bool InvalidateDeviceObjects() override { return Note("invalidate", true); }
    bool DeleteDeviceObjects() override { return Note("delete", true); }

private:
    // The entry is written whatever the result, so a callback told to fail still shows in the log.
    bool Note(const char* what, bool result) {
        g_log.push_back(name_ + " " + what);
        return result;
    }
    std::string name_;
    bool failRestore_, failInit_;
};

class DrawObjectTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
};

TEST_F(DrawObjectTest, BroadcastsVisitTheNewestFirstAndCarryOnPastAFailure) {
    // b fails in the middle of the walk c, b, a, so the entry for a proves that the walk went on.
    Noted a("a"), b("b", true), c("c");
    a.SetOwned(false), b.SetOwned(false), c.SetOwned(false);
    EXPECT_FALSE(RestoreAllDrawObjects());
    EXPECT_EQ(g_log, (std::vector<std::string>{"c restore", "b restore", "a restore"}));
    g_log.clear();
    EXPECT_TRUE(InvalidateAllDrawObjects());
    EXPECT_EQ(g_log.front(), "c invalidate");
}

TEST_F(DrawObjectTest, SetupTakesAReferenceAndRestoresOnlyAfterASuccessfulInit) {
    Noted ok("ok"), failing("failing", false, true);
    ok.SetOwned(false), failing.SetOwned(false);
    EXPECT_TRUE(ok.Setup(5));
    EXPECT_FALSE(failing.Setup(1));
    EXPECT_EQ(g_log, (std::vector<std::string>{"ok init", "ok restore", "failing init"}));
    EXPECT_EQ(ok.Kind(), 5);
    EXPECT_EQ(ok.References(), 1);
}

TEST_F(DrawObjectTest, TheLastReleaseDeletesOnlyOwnedObjects) {
    auto* owned = new Noted("owned");
    // The count goes 0, 1, 2 and back: the first Release leaves 1 and the object stays linked, the
    // second reaches 0 and deletes it.
    owned->AddRef();
    owned->AddRef();
    owned->Release();
    EXPECT_EQ(FirstDrawObject(), owned);
    owned->Release();
    EXPECT_EQ(g_log, (std::vector<std::string>{"owned gone"}));
    EXPECT_EQ(FirstDrawObject(), nullptr);  // unlinked

    Noted member("member");
    member.SetOwned(false);
    member.Release();
    member.Release();
    EXPECT_EQ(member.References(), -2);  // lowered below 0, never deleted
}

TEST_F(DrawObjectTest, ExitCleanUpDeletesTheOwnedAndDropsTheRest) {
    Noted member("member");
    member.SetOwned(false);
    // No pointer is kept here, as the list itself is what deletes these two.
    new Noted("first");
    new Noted("second");
    DestroyOwnedDrawObjects();
    EXPECT_EQ(FirstDrawObject(), nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"second gone", "first gone"}));
    g_log.clear();
    EXPECT_TRUE(RestoreAllDrawObjects());
    EXPECT_TRUE(g_log.empty());  // the member left the list and is not visited
}

}  // namespace
