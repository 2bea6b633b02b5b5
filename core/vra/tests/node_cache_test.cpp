/*
 * Checks which node the cache forgets, what it refuses and who keeps the nodes alive. Nodes start
 * with no references, so a count of 1 beside a test's own handle means that the cache holds none.
 * Find itself changes the order of use, so the sequence of calls in a test decides what is evicted
 * later.
 */
#include "core/vra/node_cache.h"

#include <gtest/gtest.h>

#include "core/vra/ui_vra.h"

namespace vanta {
namespace {

TEST(VraNodeCache, ForgetsTheLeastRecentlyUsed) {
    vntNodeCache cache;
    EXPECT_EQ(cache.GetCapacity(), 32u);
    cache.SetCapacity(2);
    vntTHandle<vntNode> a(new vntVRANode("a"));
    vntTHandle<vntNode> b(new vntVRANode("b"));
    vntTHandle<vntNode> c(new vntVRANode("c"));
    ASSERT_TRUE(cache.Add("a", a.Get()));
    ASSERT_TRUE(cache.Add("b", b.Get()));
    // The order was a, b; this lookup makes it b, a, so adding c evicts b. The lookups further
    // down turn a, c into c, a and back into a, c, which is why shrinking to one entry keeps c.
    EXPECT_EQ(cache.Find("a"), a.Get());
    ASSERT_TRUE(cache.Add("c", c.Get()));  // b is the oldest now
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.Find("b"), nullptr);
    EXPECT_EQ(b->RefCount(), 1);
    EXPECT_EQ(cache.Find("a"), a.Get());
    EXPECT_EQ(cache.Find("c"), c.Get());  // c most recent
    cache.SetCapacity(0);
    EXPECT_EQ(cache.GetCapacity(), 1u);
    EXPECT_EQ(cache.GetCount(), 1u);
    EXPECT_EQ(cache.Find("c"), c.Get());
    EXPECT_EQ(cache.Find("a"), nullptr);
}

TEST(VraNodeCache, AddRefusesATakenNameAndKeepsTheOldNode) {
    vntNodeCache cache;
    vntTHandle<vntNode> a(new vntVRANode("a"));
    vntTHandle<vntNode> other(new vntVRANode("other"));
    ASSERT_TRUE(cache.Add("a", a.Get()));
    EXPECT_FALSE(cache.Add("a", other.Get()));
    EXPECT_EQ(cache.Find("a"), a.Get());
    // A refused node must not keep a reference from the failed call.
    EXPECT_EQ(other->RefCount(), 1);
    EXPECT_FALSE(cache.Add("", other.Get()));
    EXPECT_FALSE(cache.Add(nullptr, other.Get()));
    EXPECT_FALSE(cache.Add("n", nullptr));
    EXPECT_EQ(cache.GetCount(), 1u);  // nothing left behind that could not be evicted
    cache.Remove("a");
    cache.Remove("a");
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(a->RefCount(), 1);
}

// The document is destroyed at the end of the inner block, so the cache's reference is then what
// keeps the node and its values readable.
TEST(VraNodeCache, CachedEntryOutlivesItsDocument) {
    vntNodeCache cache;
    {
        vntUILayoutDataVRA doc;
        const std::string text =
            "{header (name string[1] layout_data) (version int16[2] 1 0)} {layout (name string[1] main) (w int8[1] 7)}";
        ASSERT_TRUE(doc.LoadFromMemory(text.data(), static_cast<uint32_t>(text.size())));
        ASSERT_TRUE(cache.Add("main", doc.FindEntryNode("main")));
    }
    vntVRANode* node = AsVRANode(cache.Find("main"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(*static_cast<const int8_t*>(node->FindValue("w", kVraInt8)->Data()), 7);
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.Find("main"), nullptr);
}

// Of 600 names the last 500 stay, entry100 to entry599. The cache holds the sole reference to each
// node, so evicted ones are freed. The string passed as name dies with each round, so the index
// must keep its own copy.
TEST(VraNodeCache, ManyNamesStayFindable) {
    vntNodeCache cache;
    cache.SetCapacity(500);
    for (int i = 0; i < 600; ++i) {
        const std::string name = "entry" + std::to_string(i);
        ASSERT_TRUE(cache.Add(name.c_str(), new vntVRANode(name.c_str())));
    }
    EXPECT_EQ(cache.GetCount(), 500u);
    EXPECT_EQ(cache.Find("entry99"), nullptr);
    ASSERT_NE(cache.Find("entry100"), nullptr);
    EXPECT_STREQ(cache.Find("entry599")->Name().Text(), "entry599");
}

}  // namespace
}  // namespace vanta
