/*
 * Checks the order in which queued model levels are drawn and what happens once a queue is full.
 * Flush sorts the entries, unless the insertion-order flag is set, and draws them. The tests read
 * the order back from the entries, which stay in the queue, and from the vertex counts of the
 * recorded draws, so levels get different vertex counts to be told apart. dxModelDrawList is
 * checked in the same way with whole models ordered by distance.
 */
#include "engine3d/render_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/model_draw.h"
#include "engine3d/tests/model_fixture.h"
#include "tools/texture_samples.h"

namespace {

using engine_test::ModelTest;

class RenderQueueTest : public ModelTest {
protected:
    RenderQueueTest() { queue_.Reserve(8); }
    dxModelLod* Part(uint32_t value, uint32_t vertices) {
        // Each level gets a part of its own, because extra, the first sort key, belongs to the
        // part.
        dxModelPart* part = model_.AddPart("p" + std::to_string(model_.parts.size()));
        part->extra = value;
        return AddLod(part, 0, 0.0f, vertices, "q" + std::to_string(vertices));
    }
    static std::vector<const dxModelLod*> Order(const dxRenderQueue& q) {
        std::vector<const dxModelLod*> out;
        for (const auto& e : q.Entries()) out.push_back(e.lod);
        return out;
    }

    dxModel model_;
    dxRenderQueue queue_;
};

TEST_F(RenderQueueTest, SortsByPartValueContextThenTextureBytes) {
    dxModelLod* late = Part(2, 3);
    dxModelLod* early = Part(1, 6);
    dxModelLod* t1 = Part(1, 9);
    dxModelLod* t2 = Part(1, 12);
    // Same part value and context: the texture records decide, by the bytes
    // of their pointers.
    const auto png = tools::EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF00FF00));
    ASSERT_TRUE(t1->material.SetTextureFromMemory(1, "one.png", png.data(), static_cast<uint32_t>(png.size())));
    ASSERT_TRUE(t2->material.SetTextureFromMemory(1, "two.png", png.data(), static_cast<uint32_t>(png.size())));
    for (dxModelLod* lod : {late, early, t1, t2}) ASSERT_TRUE(queue_.Add(lod));
    queue_.Flush(nullptr);
    const std::vector<const dxModelLod*> order = Order(queue_);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], early);  // no textures: all-zero bytes sort first
    EXPECT_EQ(order[3], late);   // the higher part value last
    const dxTexCacheObj* a = t1->material.textures[1].Get();
    const dxTexCacheObj* b = t2->material.textures[1].Get();
    // The expected order is worked out at run time, since addresses differ from run to run. Byte
    // order is not numeric order: on a little-endian machine 0x0200 is stored as 00 02 and sorts
    // before 0x0103, stored as 03 01.
    const bool aFirst = std::memcmp(&a, &b, sizeof a) < 0;
    EXPECT_EQ(order[1], aFirst ? t1 : t2);
    EXPECT_EQ(order[2], aFirst ? t2 : t1);
    EXPECT_EQ(DrawnVertexCounts().size(), 4u);
}

TEST_F(RenderQueueTest, InsertionOrderRunsAndPassCallback) {
    dxModelLod* a = Part(3, 3);
    dxModelLod* b = Part(1, 6);
    dxModelLod* c = Part(2, 9);
    // Sorted by their part values 3, 1, 2 the levels would come out as b, c, a, so a, b, c proves
    // that no sorting took place.
    queue_.flags = dxRenderQueue::kInsertionOrder;
    // Static so that the callback can reach it without a capture. It therefore outlives the test
    // body and has to be cleared first.
    static std::vector<uint32_t> counts;
    counts.clear();
    queue_.callback = [](const dxContextPasses&, uint32_t pass, uint32_t count) { counts.push_back(pass * 100 + count); };
    for (dxModelLod* lod : {a, b, c}) ASSERT_TRUE(queue_.Add(lod));
    queue_.Flush(nullptr);
    EXPECT_EQ(Order(queue_), (std::vector<const dxModelLod*>{a, b, c}));
    EXPECT_EQ(DrawnVertexCounts(), (std::vector<uint64_t>{3, 6, 9}));
    EXPECT_EQ(counts, (std::vector<uint32_t>{3}));  // one run, pass 0, three entries

    // Entries stay until cleared; a level without a context is refused.
    EXPECT_EQ(queue_.Count(), 3u);
    queue_.Clear();
    c->material.context.Release();
    EXPECT_FALSE(queue_.Add(c));
    EXPECT_EQ(queue_.Count(), 0u);
    EXPECT_EQ(queue_.flags, dxRenderQueue::kInsertionOrder);  // kept by Clear
    // Unlike Clear, Reserve also resets the flags, so a caller must set them after it.
    queue_.Reserve(1);
    EXPECT_EQ(queue_.flags, 0u);
    EXPECT_TRUE(queue_.Add(a));
    // Add returns true even for an entry it drops; only the count tells whether it was stored.
    EXPECT_TRUE(queue_.Add(b));  // past the room: dropped
    EXPECT_EQ(queue_.Count(), 1u);
}

TEST_F(RenderQueueTest, DrawListDrawsNearestFirstAndDropsPastItsRoom) {
    dxModel near, far;
    AddLod(near.AddPart("n"), 0, 0.0f, 3, "near");
    AddLod(far.AddPart("f"), 0, 0.0f, 6, "far");
    dxModelDrawList list;
    ASSERT_TRUE(list.Reserve(100, 1000));
    list.Add(&far, 50.0f);
    list.Add(&near, 5.0f);
    // 2 + 99 = 101 entries for a room of 100.
    for (int i = 0; i < 99; ++i) list.Add(&far, 1000.0f + static_cast<float>(i));
    EXPECT_EQ(list.Count(), 100u);  // the 101st was dropped
    list.Clear();
    list.Add(&far, 50.0f);
    list.Add(&near, 5.0f);
    list.Flush(nullptr);
    EXPECT_EQ(DrawnVertexCounts(), (std::vector<uint64_t>{3, 6}));
    // Without this the second check would also see the draws of the first flush.
    device_->ClearCalls();
    list.flags = dxModelDrawList::kInsertionOrder;
    list.Clear();
    list.Add(&far, 50.0f);
    list.Add(&near, 5.0f);
    list.Flush(nullptr);
    EXPECT_EQ(DrawnVertexCounts(), (std::vector<uint64_t>{6, 3}));
}

}  // namespace
