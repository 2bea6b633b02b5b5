// Trying items on: the places an item covers and takes, the outfit that
// results and the DEM part slots.
#include <gtest/gtest.h>

#include "game/item_kinds.h"
#include "game/try_on.h"
#include "game/tests/game_fixture.h"

namespace {

using namespace game_test;

constexpr int kFullFace = 5001, kHeadAcc = 5002, kFace = 5003, kFaceAcc = 5004, kLongBoots = 5005, kSlacks = 5006,
              kArrow = 5007, kBow = 5008, kGun = 5009, kUnwearable = 5010, kSetForm = 5011, kSetForm2 = 5012,
              kHeadPart = 5013, kFurniture = 5014, kSword = 5015;

class TryOnTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadItems({{kFullFace, "FULLFACE", {}},     {kHeadAcc, "ACCESORY_HEAD", {}},
                   {kFace, "ACCESORY_FACE", {}},   {kFaceAcc, "ACCESORY_FACE2", {}},
                   {kLongBoots, "LONGBOOTS", {}},  {kSlacks, "SLACKS", {}},
                   {kArrow, "ARROW", {}},          {kBow, "BOW", {}},
                   {kGun, "GUN", {}},              {kUnwearable, "HELM", {}},
                   {kSetForm, "SETPARTS_BLOW", {}}, {kSetForm2, "SETPARTS_SLASH", {}},
                   {kHeadPart, "PARTS_HEAD", {}},  {kFurniture, "FURNITURE", {}},
                   {kSword, "SWORD", {{kColBothHands, "1"}}}});
        GetTryOnHooks() = TryOnHooks{};
        GetTryOnHooks().canWear = [](const ItemMasterRecord* e) { return e && e->id != kUnwearable; };
    }
    void TearDown() override {
        GetTryOnHooks() = TryOnHooks{};
        for (int32_t i = 0; i < 5; ++i) SetAppearanceSlot(nullptr, i);
    }
    static LookSet With(std::initializer_list<std::pair<int, int>> places) {
        LookSet set{};
        for (auto [place, id] : places) set[static_cast<size_t>(place)] = {id, 0};
        return set;
    }
};

TEST_F(TryOnTest, AFullFaceHelmetClearsTheFaceButDrawsOnlyAtTheHead) {
    const LookSet out = TryOnItem(kFullFace, 0, With({{1, kHeadAcc}, {2, kFace}, {3, kFaceAcc}}));
    EXPECT_EQ(out[0].itemId, kFullFace);
    EXPECT_EQ(out[1].itemId, 0);
    EXPECT_EQ(out[2].itemId, 0);
    EXPECT_EQ(out[3].itemId, 0);
}

TEST_F(TryOnTest, LongBootsTakeTheSlacksPlaceToo) {
    const LookSet out = TryOnItem(kLongBoots, 0, With({{6, kSlacks}}));
    EXPECT_EQ(out[10].itemId, kLongBoots);
    EXPECT_EQ(out[6].itemId, 0);
}

TEST_F(TryOnTest, ArrowsGoToTheRightHandUnlessABowIsHeld) {
    LookSet out{};
    ApplyItemToOutfit(kArrow, 0, LookSet{}, out, true);
    EXPECT_EQ(out[8].itemId, kArrow);
    LookSet withBow{};
    ApplyItemToOutfit(kArrow, 0, With({{9, kBow}}), withBow, true);
    EXPECT_EQ(withBow[8].itemId, 0);
    LookSet sword{};
    ApplyItemToLookSet(kSword, 0, sword);  // two-handed: both hands
    EXPECT_EQ(sword[9].itemId, kSword);
    LookSet gun{};
    ApplyItemToOutfit(kGun, kBow, LookSet{}, gun, true);  // the look id's entry decides: a bow
    EXPECT_EQ(gun[9], (LookPlace{kGun, kBow}));
    EXPECT_EQ(gun[8], (LookPlace{kGun, kBow}));
}

TEST_F(TryOnTest, AnItemThePlayerCannotWearLeavesTheOutfit) {
    const LookSet out = TryOnItem(kUnwearable, 0, With({{1, kHeadAcc}, {2, kFace}}));
    EXPECT_EQ(out[0].itemId, 0);
    EXPECT_EQ(out[1].itemId, 0);  // the helm's further place took it before the helm went
    EXPECT_EQ(out[2].itemId, kFace);
}

TEST_F(TryOnTest, SetFormsOfTheFirstKindClearTheOtherPartSlots) {
    SetAppearanceSlot(FindKnownItem(kHeadPart), 0);
    SetAppearanceSlot(FindKnownItem(kSetForm2), 4);
    EXPECT_NE(GetAppearanceSlot(0), nullptr);
    SetAppearanceSlot(FindKnownItem(kHeadPart), 0);  // a part after a set form clears slot 4
    EXPECT_EQ(GetAppearanceSlot(4), nullptr);
    SetAppearanceSlot(FindKnownItem(kSetForm), 4);
    EXPECT_EQ(GetAppearanceSlot(0), nullptr);
    EXPECT_EQ(GetAppearanceSlot(4)->id, kSetForm);
    SetAppearanceSlot(FindKnownItem(kHeadPart), 0);
    SetAppearanceSlot(FindKnownItem(kSetForm2), 4);
    EXPECT_NE(GetAppearanceSlot(0), nullptr);
}

TEST_F(TryOnTest, FurnitureOpensTheFurniturePreview) {
    EXPECT_EQ(GetPreviewKind(FindKnownItem(kFurniture), 0), 8);
    EXPECT_EQ(GetPreviewKind(nullptr, 0), 0);
    GetTryOnHooks().compactShopLayout = [] { return true; };
    EXPECT_EQ(GetPreviewKind(FindKnownItem(kFurniture), 0), 0);
}

}  // namespace
