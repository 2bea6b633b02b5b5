/*
 * Exercises the device wrapper's model cache, which keeps one prototype per name, hands out clones
 * and evicts to stay within a byte limit. The fixture builds one image in memory, and the tests
 * load it under various names. The last test runs loading, cloning and eviction from several
 * threads at once.
 */
#include "engine3d/model_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine3d/device_wrapper.h"
#include "engine3d/model.h"
#include "engine3d/tests/engine_fixture.h"
#include "tools/mrb_builder.h"

namespace {

using engine_test::EngineTest;

class ModelCacheTest : public EngineTest {
protected:
    ModelCacheTest() : image_(tools::MrbBuilder::SkinnedTriangle().Build()) {}
    dxModelCache& Cache() { return GetDeviceWrapper()->modelCache; }
    std::vector<uint8_t> image_;
};

TEST_F(ModelCacheTest, NamesShareOnePrototypeAndClonesAreIndependent) {
    dxModel* a = Cache().GetOrLoad("chara/a.mrb", image_.data(), image_.size());
    ASSERT_NE(a, nullptr);
    // No image is passed, so this succeeds only because the name is already cached. Lookup ignores
    // case and treats a backslash like a slash.
    EXPECT_EQ(Cache().GetOrLoad("CHARA\\A.MRB", nullptr, 0), a);
    EXPECT_EQ(Cache().Find("Chara/A.mrb"), a);
    EXPECT_EQ(a->name, "chara/a.mrb");  // the name the caller passed
    // The total counts the bytes of the images, not the memory of the built models.
    EXPECT_EQ(Cache().Total(), image_.size());

    dxModel clone;
    ASSERT_TRUE(Cache().CloneInto(clone, "chara/a.mrb", nullptr, 0));
    ASSERT_EQ(clone.parts.size(), a->parts.size());
    EXPECT_NE(clone.parts[0].get(), a->parts[0].get());
    EXPECT_EQ(clone.skeleton.BoneCount(), a->skeleton.BoneCount());
    EXPECT_TRUE(clone.IsSkinned());

    const std::vector<uint8_t> junk{1, 2, 3, 4};
    EXPECT_EQ(Cache().GetOrLoad("bad.mrb", junk.data(), junk.size()), nullptr);
    EXPECT_EQ(Cache().Total(), image_.size());  // a failed load changes nothing
    EXPECT_EQ(Cache().Count(), 1u);
    // The clone still holds parts from the earlier success, and a failed CloneInto leaves it
    // empty.
    EXPECT_FALSE(Cache().CloneInto(clone, "bad.mrb", junk.data(), junk.size()));
    EXPECT_TRUE(clone.parts.empty());
}

TEST_F(ModelCacheTest, BudgetEvictsTheOldestThatCoversTheNewcomer) {
    Cache().SetLimit(100);
    // Prototypes of 60 (older) and 30 bytes, then room for 50: the 60 goes.
    Cache().Insert("OLD", std::make_unique<dxModel>(), 60);
    Cache().Insert("NEW", std::make_unique<dxModel>(), 30);
    // 101 can never fit under a limit of 100, so the request is refused before anything is
    // evicted.
    EXPECT_FALSE(Cache().Reserve(101));
    EXPECT_EQ(Cache().Count(), 2u);
    // 60 + 30 + 50 is 140, so 40 bytes must go. Dropping the 30 would still leave 110, while
    // dropping the 60 leaves 80.
    EXPECT_TRUE(Cache().Reserve(50));
    EXPECT_EQ(Cache().Find("old"), nullptr);
    EXPECT_NE(Cache().Find("new"), nullptr);
    EXPECT_EQ(Cache().Total(), 30u);
    // An image larger than the limit is never cached.
    EXPECT_EQ(Cache().GetOrLoad("big.mrb", image_.data(), image_.size()), nullptr);
    Cache().Clear();
    EXPECT_EQ(Cache().Count(), 0u);
    EXPECT_EQ(Cache().Total(), 0u);
}

TEST_F(ModelCacheTest, ReleasedContextsComeBackFromTheirNames) {
    dxModel* a = Cache().GetOrLoad("a.mrb", image_.data(), image_.size());
    ASSERT_NE(a, nullptr);
    const dxModelLod* lod = a->parts[0]->Lod(0);
    ASSERT_NE(lod->material.context.Get(), nullptr);  // the default context
    // Invalidate empties the context handles but keeps the model and its levels, so lod stays
    // valid. RestoreContexts is called after the device is restored and fills the handles again.
    GetDeviceWrapper()->Invalidate();
    EXPECT_EQ(lod->material.context.Get(), nullptr);
    GetDeviceWrapper()->Restore();
    EXPECT_TRUE(a->RestoreContexts());
    EXPECT_NE(lod->material.context.Get(), nullptr);
}

TEST_F(ModelCacheTest, ConcurrentLoadersCloneWhileOthersEvict) {
    // Room for two prototypes: four names loaded from four threads keep
    // evicting each other while every thread clones what it loaded.
    Cache().SetLimit(image_.size() * 2);
    std::atomic<int> clones{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // At i = 0 the threads take m0 to m3, one each, then step on through the names, so
                // threads keep asking for names that others have pushed out.
                const std::string name = "m" + std::to_string((t + i) % 4) + ".mrb";
                dxModel clone;
                // The image goes along with each call, so an evicted name can be loaded again.
                if (Cache().CloneInto(clone, name, image_.data(), image_.size()) && !clone.parts.empty()) ++clones;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    // 4 threads times 25 rounds: no clone may fail, even when its prototype is evicted meanwhile.
    EXPECT_EQ(clones.load(), 100);
    EXPECT_LE(Cache().Total(), image_.size() * 2);
}

}  // namespace
