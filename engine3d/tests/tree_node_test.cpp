/*
 * Checks a tree of heap-allocated nodes linked through parent and sibling pointers: appending and
 * inserting chains, taking a node out, deleting, and masked flags. Each structural test builds a
 * small tree from named nodes, changes it, and reads the result back through Children, which also
 * checks the back links. A counter in the test node's destructor shows how many nodes a delete
 * took.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine3d/tree_node.h"

namespace {

// Shared by the tests in this program, so a test that counts sets it to 0 right before the delete
// it measures.
int g_deleted = 0;

struct Named : dxNode {
    explicit Named(const char* n) { name = n; }
    ~Named() override { ++g_deleted; }
};

std::vector<std::string> Children(const dxNode& parent) {
    std::vector<std::string> names;
    for (const dxNode* n = parent.FirstChild(); n; n = n->NextSibling()) {
        EXPECT_EQ(n->Parent(), &parent) << n->name;
        if (n->NextSibling()) {
            EXPECT_EQ(n->NextSibling()->PreviousSibling(), n);
        }
        names.push_back(n->name);
    }
    return names;
}

TEST(TreeNode, ChainsAreAppendedAndInsertedInOrderAndBoundNodesRefused) {
    Named root("root");
    auto* a = new Named("a");
    auto* b = new Named("b");
    auto* c = new Named("c");
    ASSERT_TRUE(b->InsertAfter(c));  // a free chain b, c
    EXPECT_FALSE(b->Parent());
    ASSERT_TRUE(a->InsertAfter(b));  // a, b, c: still free
    ASSERT_TRUE(root.AppendChild(a));
    EXPECT_EQ(Children(root), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(root.AppendChild(b));        // has a parent
    EXPECT_FALSE(root.AppendChild(nullptr));
    auto* first = new Named("first");
    ASSERT_TRUE(a->InsertBefore(first));
    EXPECT_EQ(root.FirstChild(), first);
    auto* d = new Named("d");
    ASSERT_TRUE(root.AppendChild(d));
    EXPECT_EQ(Children(root), (std::vector<std::string>{"first", "a", "b", "c", "d"}));
    Named loose("loose");
    auto* chained = new Named("chained");
    ASSERT_TRUE(loose.InsertAfter(chained));
    EXPECT_FALSE(root.AppendChild(chained));  // has a previous sibling
    loose.DeleteNextSiblings();
}

TEST(TreeNode, UnlinkMovesTheChildrenToTheFormerParent) {
    Named root("root");
    auto* a = new Named("a");
    auto* x = new Named("x");
    ASSERT_TRUE(root.AppendChild(a));
    ASSERT_TRUE(root.AppendChild(x));
    ASSERT_TRUE(a->AppendChild(new Named("a1")));
    ASSERT_TRUE(a->AppendChild(new Named("a2")));
    // The root has no parent that could take over its children, so it is refused.
    EXPECT_FALSE(root.Unlink());
    ASSERT_TRUE(a->Unlink());
    EXPECT_EQ(Children(root), (std::vector<std::string>{"x", "a1", "a2"}));
    EXPECT_EQ(a->FirstChild(), nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    // Once unlinked, a is no longer reached by the root's destructor and has to be deleted here.
    delete a;
}

TEST(TreeNode, DeletingANodeTakesItsSubtreeAndFollowingSiblings) {
    g_deleted = 0;
    auto* root = new Named("root");
    auto* first = new Named("first");
    auto* second = new Named("second");
    ASSERT_TRUE(root->AppendChild(first));
    ASSERT_TRUE(root->AppendChild(second));
    ASSERT_TRUE(root->AppendChild(new Named("third")));
    ASSERT_TRUE(second->AppendChild(new Named("inner")));
    delete second;
    EXPECT_EQ(g_deleted, 3);  // second, its child and third
    EXPECT_EQ(first->NextSibling(), nullptr);
    EXPECT_EQ(Children(*root), (std::vector<std::string>{"first"}));
    // A long sibling list goes without one nested destructor per sibling.
    for (int i = 0; i < 200000; ++i) ASSERT_TRUE(first->InsertAfter(new Named("n")));
    g_deleted = 0;
    delete root;
    // The 200000 inserted nodes, plus first and root.
    EXPECT_EQ(g_deleted, 200002);
}

TEST(TreeNode, FlagsChangeOnlyUnderTheMask) {
    Named node("n");
    node.SetFlags(0x3, 0xFFFFFFFF);
    // Only bit 2 is under the mask: it is set from 0x5, while bits 0 and 1 keep their earlier 0x3,
    // which gives 0x7.
    node.SetFlags(0x5, 0x4);
    EXPECT_EQ(node.Flags(), 0x7u);
}

}  // namespace
