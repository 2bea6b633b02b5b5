/*
 * Checks the task tree by what its callbacks write into a journal, so both the set of calls and
 * their order are compared. The fixture builds nodes whose five callbacks each add one line, and
 * taking the journal empties it, so a check sees only what happened since the last take. The
 * results the callbacks return are fields of a probe, which a test can change between walks to
 * stop a node or let it run again.
 */
#include "core/task/task.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test node records its callbacks into one shared journal, by name.
struct Probe {
    // Belongs to the fixture and is shared by all its nodes, which is what makes the order across
    // nodes visible.
    std::vector<std::string>* journal;
    std::string name;
    int32_t initResult = 0;
    int32_t execResult = 0;
    int32_t drawResult = 0;
    // Makes exec mark its own node dead in the middle of the walk.
    bool killSelfInExec = false;
};

// The work memory holds just a pointer to the probe. The node releases that memory with free(),
// which would not run the destructors of the strings in a Probe placed there.
Probe& P(TaskNode* t) { return **static_cast<Probe**>(t->work); }

int32_t Init(TaskNode* t) {
    P(t).journal->push_back("init " + P(t).name);
    return P(t).initResult;
}
int32_t Exec(TaskNode* t) {
    P(t).journal->push_back("exec " + P(t).name);
    // This only sets a flag, so t and its probe are still valid for the return below.
    if (P(t).killSelfInExec) Task_Kill(t);
    return P(t).execResult;
}
void Kill(TaskNode* t) { P(t).journal->push_back("kill " + P(t).name); }
int32_t Draw(TaskNode* t, int32_t pass, int32_t arg) {
    P(t).journal->push_back("draw " + P(t).name + " " + std::to_string(pass) + " " + std::to_string(arg));
    return P(t).drawResult;
}
int32_t Message(TaskNode* t, int32_t msg, intptr_t a, intptr_t b) {
    P(t).journal->push_back("msg " + P(t).name + " " + std::to_string(msg) + " " + std::to_string(a) + " " +
                            std::to_string(b));
    // Nonzero, so a test can tell the callback's answer from the 0 given when no callback ran.
    return 7;
}

class TaskTreeTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the kill callbacks still find their
    // probes and the journal. The root must still exist here; a test that destroys it has to clear
    // root_.
    ~TaskTreeTest() override {
        if (root_) {
            Task_Kill(root_);
            Task_RemoveDead(root_);
        }
    }

    // The first node made becomes the root that the destructor destroys. Later nodes must hang
    // somewhere below it, or nothing frees them. The result for init is passed in because init
    // already runs inside this call when start is true.
    TaskNode* Make(TaskNode* parent, const std::string& name, int32_t id = 0, bool start = true,
                   int32_t initResult = 0) {
        probes_.push_back(new Probe{&journal_, name, initResult});
        // Takes ownership of the probe, which therefore outlives its node. The node frees only the
        // slot that points to it.
        owned_.emplace_back(probes_.back());
        TaskDesc d;
        d.parent = parent;
        d.tag = kTagVyr;
        d.id = id;
        d.init = Init;
        d.exec = Exec;
        d.kill = Kill;
        d.draw = Draw;
        d.message = Message;
        auto** slot = static_cast<Probe**>(TaskAllocWork(sizeof(Probe*)));
        *slot = probes_.back();
        d.work = slot;
        TaskNode* n = Task_Create(d);
        if (start) Task_Start(n);
        if (!root_) root_ = n;
        return n;
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        // The swap hands over the lines and leaves the journal empty for the next step.
        out.swap(journal_);
        return out;
    }

    std::vector<std::string> journal_;
    std::vector<Probe*> probes_;
    std::vector<std::unique_ptr<Probe>> owned_;
    TaskNode* root_ = nullptr;
};

using V = std::vector<std::string>;

TEST(TaskTag, BytesSpellTheTagInMemoryOrder) {
    uint32_t tag = kTagVyr;
    char bytes[4];
    std::memcpy(bytes, &tag, 4);
    EXPECT_EQ(std::string(bytes, 4), "VYR ");
    // The first letter is the lowest byte: P is 50, E 45, L 4C and D 44, which read from the top
    // give 444C4550.
    EXPECT_EQ(MakeTaskTag("PELD"), 0x444C4550u);
}

TEST_F(TaskTreeTest, CreateLinksChildrenInOrderAndStartRunsInitOnce) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    TaskNode* b = Make(root, "b", 0, false);
    EXPECT_EQ(root->childCount, 2);
    EXPECT_EQ(root->firstChild, a);
    EXPECT_EQ(root->lastChild, b);
    EXPECT_EQ(a->nextSibling, b);
    EXPECT_EQ(b->prevSibling, a);
    EXPECT_EQ(b->flags, 0);
    // b was created but not started, so it has no init line and its flags are 0.
    EXPECT_EQ(Take(), (V{"init root", "init a"}));
    EXPECT_EQ(Task_Start(a), 0);
    EXPECT_TRUE(Take().empty()) << "a started node does not run init again";
}

TEST_F(TaskTreeTest, ExecWalkOrderAndStopRules) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    Make(a, "a1");
    // Left unstarted on purpose, with a started child below it.
    TaskNode* created = Make(root, "created", 0, false);
    Make(created, "c1");
    Make(root, "b");
    Take();

    Task_ExecTree(root);
    // A node that is only created does not run, but its children do.
    EXPECT_EQ(Take(), (V{"exec root", "exec a", "exec a1", "exec c1", "exec b"}));

    P(a).execResult = 1;  // stops a and hides its children from now on
    Task_ExecTree(root);
    // a still runs in the pass where it returns 1, but a1 is already missing from that same pass.
    EXPECT_EQ(Take(), (V{"exec root", "exec a", "exec c1", "exec b"}));
    Task_ExecTree(root);
    // From the next pass on a itself is silent too.
    EXPECT_EQ(Take(), (V{"exec root", "exec c1", "exec b"}));

    // Stopped nodes still receive messages.
    EXPECT_EQ(Task_SendMessage(a, 0, 273, 2, 9), 7);
    EXPECT_EQ(Take(), (V{"msg a 273 2 9"}));

    // Clearing the flag alone would not last: with a result of 1 the next exec would stop a again,
    // so the result is reset as well. No init line follows, as a is still started.
    Task_SetStopped(a, 0);
    P(a).execResult = 0;
    Task_ExecTree(root);
    EXPECT_EQ(Take(), (V{"exec root", "exec a", "exec a1", "exec c1", "exec b"}));
}

TEST_F(TaskTreeTest, InitReturningOneStopsAtOnce) {
    TaskNode* root = Make(nullptr, "root");
    // Made unstarted so that the result of Task_Start can be checked directly.
    TaskNode* s = Make(root, "s", 0, false, 1);
    EXPECT_EQ(Task_Start(s), 1);
    EXPECT_EQ(s->flags, kTaskStarted | kTaskStopped);
    Take();
    Task_ExecTree(root);
    EXPECT_EQ(Take(), (V{"exec root"}));
}

TEST_F(TaskTreeTest, DrawWalkPassesArgumentsAndDrawResultOneStopsExec) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    Make(a, "a1");
    Take();
    Task_DrawTree(root, 4, 2);
    EXPECT_EQ(Take(), (V{"draw root 4 2", "draw a 4 2", "draw a1 4 2"}));
    // Drawing sets the same flag as exec does, so the exec walk below reaches neither a nor a1.
    P(a).drawResult = 1;
    Task_DrawTree(root, 3, 0);
    Take();
    Task_ExecTree(root);
    EXPECT_EQ(Take(), (V{"exec root"}));
}

TEST_F(TaskTreeTest, NodeKillingItselfInExecStillRunsChildrenAndLeavesInSameFrame) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    Make(a, "a1");
    Make(root, "b");
    P(a).killSelfInExec = true;
    Take();
    Task_ExecTree(root);
    // A dead node does not hide its children; only a stopped one does. So a1 still runs after a
    // has killed itself.
    EXPECT_EQ(Take(), (V{"exec root", "exec a", "exec a1", "exec b"}));
    Task_DrawTree(root, 2, 0);
    // Before removal a is already skipped for drawing, while a1 is still drawn.
    EXPECT_EQ(Take(), (V{"draw root 2 0", "draw a1 2 0", "draw b 2 0"}));
    Task_RemoveDead(root);
    // The child was never marked itself; it goes with its parent, and the parent's callback comes
    // first.
    EXPECT_EQ(Take(), (V{"kill a", "kill a1"}));
    EXPECT_EQ(root->childCount, 1);
    // Only b is left, so it is both ends of the chain.
    EXPECT_EQ(root->firstChild, root->lastChild);
    Task_ExecTree(root);
    EXPECT_EQ(Take(), (V{"exec root", "exec b"}));
}

TEST_F(TaskTreeTest, RemoveDeadKillsParentBeforeChildrenOnceEachAndRelinks) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    TaskNode* b = Make(root, "b");
    TaskNode* b1 = Make(b, "b1");
    Make(b1, "b1x");
    Make(b, "b2");
    TaskNode* c = Make(root, "c");
    Take();
    // b1 is marked as well as its parent. The walk destroys b with everything below it and does
    // not search that subtree for dead nodes, so b1 is killed once, in its place after b.
    Task_Kill(b1);
    Task_Kill(b);
    Task_RemoveDead(root);
    EXPECT_EQ(Take(), (V{"kill b", "kill b1", "kill b1x", "kill b2"}));
    EXPECT_EQ(root->childCount, 2);
    // Removing the middle child must join its two neighbours in both directions.
    EXPECT_EQ(a->nextSibling, c);
    EXPECT_EQ(c->prevSibling, a);
    EXPECT_EQ(root->lastChild, c);

    // Now the first and the last child go in one walk, which must reach c after a has been freed
    // and leave the parent with no child pointers.
    Task_Kill(a);
    Task_Kill(c);
    Task_RemoveDead(root);
    EXPECT_EQ(root->childCount, 0);
    EXPECT_EQ(root->firstChild, nullptr);
    EXPECT_EQ(root->lastChild, nullptr);

    EXPECT_EQ(Task_Kill(nullptr), nullptr);
}

TEST_F(TaskTreeTest, RemoveDeadOnDeadRootDestroysIt) {
    TaskNode* root = Make(nullptr, "root");
    Make(root, "a");
    Take();
    Task_Kill(root);
    Task_RemoveDead(root);
    // Otherwise the destructor would use the freed node.
    root_ = nullptr;  // gone
    EXPECT_EQ(Take(), (V{"kill root", "kill a"}));
}

TEST_F(TaskTreeTest, FindWalkRules) {
    TaskNode* root = Make(nullptr, "root", 100);
    TaskNode* x = Make(root, "x", 3);
    TaskNode* deep = Make(x, "deep", 1);  // reached first
    TaskNode* later = Make(root, "later", 1);  // reached after deep: wins
    TaskNode* hidden = Make(root, "hidden", 1);  // after a match in the same chain: not looked at
    Make(later, "below", 1);  // below a match: not searched
    TaskNode* other = Make(x, "other", 7);
    // The search finds deep under x first, which ends only the chain of x's children. It goes on
    // to x's siblings, where later replaces the result and ends the chain before hidden.
    EXPECT_EQ(Task_Find(root, kTagVyr, 1), later);
    EXPECT_EQ(Task_Find(root, kTagVyr, 7), other);
    // Started inside x, the search never gets to later, so deep stays the result.
    EXPECT_EQ(Task_Find(x->firstChild, kTagVyr, 1), deep);
    EXPECT_EQ(Task_Find(root, kTagVyr, 100), root);
    // The id exists, but the tag has to match as well.
    EXPECT_EQ(Task_Find(root, kTagPeld, 1), nullptr);
    (void)hidden;
}

TEST_F(TaskTreeTest, MessagesByMode) {
    TaskNode* root = Make(nullptr, "root");
    TaskNode* a = Make(root, "a");
    // Not started, while its child below is, so the two rules of a broadcast can be told apart.
    Make(a, "a1", 0, false);
    Make(a->firstChild, "a1x");
    Make(root, "b");
    Take();
    TaskNode* a1 = a->firstChild;
    EXPECT_EQ(Task_SendMessage(a1, 0, 32768, 1110, 3), 0) << "not started: no callback";
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Task_SendMessage(a, 1, 273, 1, 0), 0);
    // The unstarted a1 is passed over without cutting off a1x. b is a sibling of a and gets
    // nothing. The result is 0 although the callbacks return 7.
    EXPECT_EQ(Take(), (V{"msg a 273 1 0", "msg a1x 273 1 0"}));
    // A mode other than 0 and 1 calls nobody.
    EXPECT_EQ(Task_SendMessage(a, 2, 273, 1, 0), 0);
    EXPECT_TRUE(Take().empty());
    Task_Kill(a);
    EXPECT_EQ(Task_SendMessage(a, 0, 273, 1, 0), 7) << "dead but started nodes still get messages";
}

}  // namespace
