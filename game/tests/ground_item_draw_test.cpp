// Ground items on the recording device: the item task draws each visible
// item's icon and then its badges as camera-facing quads of the icon
// manager's world list in the map-object pass, in batches that lose no quad;
// the hovered item's label panel stands above the item.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/frame_tick.h"
#include "core/task/task.h"
#include "game/ground_items.h"
#include "game/item_task.h"
#include "game/tests/game_fixture.h"
#include "ui/framework/tests/icon_fixture.h"

namespace {

using game_test::ItemRow;

constexpr uint32_t kJudged = 0x1;
constexpr uint32_t kMarked = 0x200;

class GroundItemDrawTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        WriteIcons(kIconItemArchive, {"7p.tga", "8p.tga", "10000001p.tga", "10000004p.TGA", "10000006p.tga"});
        // Item 4003's picture 9 is not in the archive.
        game_test::LoadItems({ItemRow{4001, "POTION", {{2, "7"}}}, ItemRow{4002, "HELM", {{2, "8"}}},
                              ItemRow{4003, "HELM", {{2, "9"}}}});
        GetGroundItemHooks() = GroundItemHooks{};
        GroundItemHooks& h = GetGroundItemHooks();
        h.tick = [] { return 1000u; };
        h.random = [] { return 50; };
        h.liveKindFlags = [](int32_t id) { return id == kLivePlayer ? 0x2u : 0u; };
        h.gridSize = [] { return std::pair<int32_t, int32_t>{10, 10}; };
        h.itemsHidden = [this] { return hidden_; };
        ClearGroundItems();
        ASSERT_TRUE(CIconManager::Instance().RestoreDeviceObjects());
        root_ = Task_CreateStarted(nullptr, kTagVyr, 1);
        ASSERT_NE(CreateItemTask(root_), nullptr);
    }
    void TearDown() override {
        Task_Destroy(root_);
        ClearGroundItems();
        GetGroundItemHooks() = GroundItemHooks{};
        CIconManager::Instance().InvalidateDeviceObjects();
        IconTest::TearDown();
    }

    platform::gfx::HeadlessDevice& Device() {
        return *dynamic_cast<platform::gfx::HeadlessDevice*>(GetEngineDevice());
    }
    static uint64_t TextureId(const CIconImage& picture) {
        const dxTexture* record = picture.Layer(0).Record();
        auto texture = record ? std::dynamic_pointer_cast<platform::gfx::HeadlessTexture>(record->GetTexture()) : nullptr;
        return texture ? texture->Id() : 0;
    }
    // The texture of stage 0 under each quad drawn in the pass, in order.
    std::vector<uint64_t> QuadTextures(int32_t pass) {
        Device().ClearCalls();
        Device().BeginScene();
        Task_DrawTree(root_, pass, 0);
        Device().EndScene();
        std::vector<uint64_t> textures;
        uint64_t bound = 0;
        for (const platform::gfx::RecordedCall& call : Device().Calls()) {
            if (call.name == "SetTexture" && call.args.at(0) == 0) bound = call.args.at(1);
            if (call.name == "DrawIndexedPrimitive" && call.result == platform::gfx::D3D_OK) {
                textures.insert(textures.end(), call.args.at(4) / 2, bound);
            }
        }
        last_bound_ = bound;
        return textures;
    }

    static constexpr int32_t kLivePlayer = 7;
    TaskNode* root_ = nullptr;
    bool hidden_ = false;
    uint64_t last_bound_ = 0;
};

TEST_F(GroundItemDrawTest, IconsThenBadgesOfVisibleItemsInTheMapObjectPass) {
    AddGroundItem(1, 4001, 2, 3, 1, 0, 0, kJudged | kMarked, u"", 1);  // rental, judged, marked
    AddGroundItem(2, 4002, 2, 3, 1, 0, 0, 0, u"", 0);                  // unjudged: no badge
    AddGroundItem(3, 4001, 2, 3, 1, kLivePlayer, 1, kJudged, u"", 0);   // its dropper's motion still runs
    AddGroundItem(4, 4003, 2, 3, 1, 0, 0, kJudged, u"", 0);             // no picture: not drawn
    UpdateGroundItems();
    EXPECT_EQ(FindGroundItem(3)->visible, 0);
    EXPECT_FALSE(FindGroundItem(4)->icon.HasPicture());
    const GroundItem& a = *FindGroundItem(1);
    EXPECT_EQ(QuadTextures(kPassMapObj),
              (std::vector<uint64_t>{TextureId(a.icon), TextureId(a.badges[0]), TextureId(a.badges[1]),
                                     TextureId(a.badges[3]), TextureId(FindGroundItem(2)->icon)}));
    EXPECT_EQ(last_bound_, 0u) << "the pass ends with the texture stages reset";
    EXPECT_TRUE(QuadTextures(kPassChar).empty()) << "other passes draw no ground item";
    hidden_ = true;
    EXPECT_TRUE(QuadTextures(kPassMapObj).empty()) << "hidden with the item logic";
}

// Four pictures each on 120 items: every quad reaches the device although
// one batch of the world list holds 100.
TEST_F(GroundItemDrawTest, ManyItemsLoseNoQuad) {
    for (int32_t id = 1; id <= 120; ++id) AddGroundItem(id, 4001, 2, 3, 1, 0, 0, kJudged | kMarked, u"", 1);
    UpdateGroundItems();
    EXPECT_EQ(QuadTextures(kPassMapObj).size(), 120u * 4u);
}

TEST(GroundItemLabelPanel, WidthIsClampedAndThePanelStandsAboveThePoint) {
    struct Case {
        platform::Size text;
        platform::Rect panel;
    };
    const Case cases[] = {
        {{40, 14}, {400 - 54 - 16, 300 - 24 - 10, 400 + 54 + 16, 310}},   // narrow: 108 wide
        {{150, 28}, {400 - 75 - 16, 300 - 38 - 10, 400 + 75 + 16, 310}},  // as wide as its widest line
        {{260, 42}, {400 - 90 - 16, 300 - 52 - 10, 400 + 90 + 16, 310}},  // at most 180
    };
    for (const Case& c : cases) {
        const platform::Rect r = GroundItemLabelPanel(400.0f, 300.0f, c.text);
        EXPECT_EQ(r.left, c.panel.left) << c.text.cx;
        EXPECT_EQ(r.top, c.panel.top) << c.text.cx;
        EXPECT_EQ(r.right, c.panel.right) << c.text.cx;
        EXPECT_EQ(r.bottom, c.panel.bottom) << c.text.cx;
    }
}

}  // namespace
