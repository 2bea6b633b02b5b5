// The ribbon store: slots opened by trail tracks, texture corners, fading
// by steps, and ribbons that outlive their instance.
#include <gtest/gtest.h>

#include <cstring>

#include "effect/effect.h"
#include "effect/effect_ribbons.h"
#include "tools/effect_samples.h"

namespace {

// An instance whose owner has two bones, "hand" and "tip".
class BonedEffect : public CEffect {
public:
    // The instance number is ignored. An unknown bone returns false with the position left
    // unwritten, though the rotation has already been set to the default.
    bool GetBonePosition(int32_t, const std::string& bone, Vector3* p, Quaternion* q) override {
        *q = Quaternion{};
        if (bone == "hand") *p = {0, 0, 0};
        else if (bone == "tip") *p = {0, 10, 0};
        else return false;
        return true;
    }
};

// The words used by the tests are the delay in frames at 44, the colour from 166 to 178, the fade
// step at 202 and the step for a ribbon without its instance at 206.
EffectTrackRecord Trail(int32_t kind, const char* bone0, const char* bone1) {
    tools::EffectTrackDraft draft{TRACK_TRAIL, 0, 30, {}, {}};
    draft.I(40, kind).I(44, 10).F(138, 1.0f).I(142, 4).I(146, 4).I(150, 1).I(154, 1).I(158, 4).I(162, 2);
    draft.I(166, 200).I(170, 255).I(174, 0x180).I(178, 7).F(202, 0.1f).F(206, 0.5f);
    EffectTrackRecord r;
    r.type = TRACK_TRAIL;
    for (const auto& [at, v] : draft.words)
        for (int b = 0; b < 4; ++b) r.bytes[at + static_cast<size_t>(b)] = static_cast<uint8_t>(v >> (8 * b));
    // The names start 33 bytes apart and the next word is at 138, so each has room for 32
    // characters and the terminator, which the + 1 copies.
    std::memcpy(r.bytes.data() + 72, bone0, std::strlen(bone0) + 1);
    std::memcpy(r.bytes.data() + 105, bone1, std::strlen(bone1) + 1);
    return r;
}

class RibbonStoreTest : public ::testing::Test {
protected:
    void SetUp() override { effect_.SetLoaded(true); }
    // The last slot in use, or null.
    const RibbonSlot* OpenSlot() const {
        // The result points into the store itself, so a test can keep it across later calls and
        // watch the same slot change.
        const RibbonSlot* slot = nullptr;
        for (size_t i = 0; i < EffectRibbonStore::kSlots; ++i)
            if (store_.Slot(i).inUse) slot = &store_.Slot(i);
        return slot;
    }
    // Members are destroyed in reverse order, so the store goes first, while the instance its
    // slots point to still exists.
    BonedEffect effect_;
    EffectNode node_;
    EffectRibbonStore store_;
};

TEST_F(RibbonStoreTest, AMissingSecondBoneNeverOpensASlot) {
    // The first bone is found and the second is not; the emission must fail as a whole, with no
    // slot left half open.
    store_.Emit(Trail(0, "hand", "none"), node_, &effect_, 0.1f);
    EXPECT_EQ(OpenSlot(), nullptr);
}

TEST_F(RibbonStoreTest, CornersColoursAndSectionsOfAnOpenedSlot) {
    store_.Emit(Trail(0, "hand", "tip"), node_, &effect_, 0.1f);
    const RibbonSlot* slot = OpenSlot();
    ASSERT_NE(slot, nullptr);
    EXPECT_FLOAT_EQ(slot->u[0], 0.0f);
    EXPECT_FLOAT_EQ(slot->u[1], 1.0f);
    EXPECT_FLOAT_EQ(slot->v[0], 0.0f);
    EXPECT_FLOAT_EQ(slot->v[1], 1.0f / 3.0f);
    // The emission that opens the slot also adds its first section.
    ASSERT_EQ(slot->sections.size(), 1u);
    EXPECT_FLOAT_EQ(slot->sections[0].point[1].y, 10.0f);
    // The four values 200, 255, 0x180 and 7 give the bytes C8, FF, 80 and 07; 0x180 loses its high
    // part.
    EXPECT_EQ(slot->sections[0].colour[0], 0xC8FF8007u);  // alpha 200 x life 1, the low byte of each colour value
    // The same node and instance continue the open slot instead of taking another. Elapsed is then
    // 0.1, not 0.2, because the time passed with the opening emission is not counted.
    store_.Emit(Trail(0, "hand", "tip"), node_, &effect_, 0.1f);
    EXPECT_EQ(slot->sections.size(), 2u);
    EXPECT_FLOAT_EQ(slot->elapsed, 0.1f);
}

TEST_F(RibbonStoreTest, SectionsHoldTheirDelayThenFadeAStepAnUpdate) {
    store_.Emit(Trail(0, "hand", "tip"), node_, &effect_, 0.0f);
    const RibbonSlot* slot = OpenSlot();
    ASSERT_NE(slot, nullptr);
    // The delay of 10 frames (1/3 s) holds the full life; then one step an update.
    int updates = 0;
    // The exact comparison works because life is left untouched during the delay; the limit of 20
    // ends the loop if fading never starts.
    while (slot->sections[0].life == 1.0f && updates < 20) {
        store_.Update(1.0f / 30.0f);
        ++updates;
    }
    // Ten updates use up the 1/3 s and the eleventh fades; rounding in the summed time can cost
    // one more.
    EXPECT_GE(updates, 11);
    EXPECT_LE(updates, 12);
    EXPECT_NEAR(slot->sections[0].life, 0.9f, 1e-5);
    store_.Update(5.0f);  // whatever the frame time: one step
    EXPECT_NEAR(slot->sections[0].life, 0.8f, 1e-5);
    // Eight steps of 0.1 take the life from 0.8 to 0, but the slot is not released in that same
    // update.
    for (int i = 0; i < 8; ++i) store_.Update(1.0f / 30.0f);
    EXPECT_NEAR(slot->sections[0].life, 0.0f, 1e-5);
    EXPECT_TRUE(slot->inUse);
    store_.Update(1.0f / 30.0f);  // the first update that finds its life at 0
    EXPECT_FALSE(slot->inUse);
}

TEST_F(RibbonStoreTest, AStoppedInstancesRibbonFadesWithItsSecondStep) {
    // Kind 1 opens a slot although this instance knows neither "0" nor an empty bone name.
    store_.Emit(Trail(1, "0", ""), node_, &effect_, 0.0f);
    const RibbonSlot* slot = OpenSlot();
    ASSERT_NE(slot, nullptr);
    // Removing the instance clears the slot's pointer and changes its fade step from 0.1 to 0.5,
    // but keeps the sections already laid.
    store_.RemoveInstance(&effect_);
    EXPECT_EQ(slot->instance, nullptr);
    EXPECT_FLOAT_EQ(slot->fadeStep, 0.5f);
    store_.Update(1.0f / 30.0f);  // no instance: no delay
    EXPECT_NEAR(slot->sections[0].life, 0.5f, 1e-5);
    // This update brings the life from 0.5 to 0, and the next one frees the slot.
    store_.Update(1.0f / 30.0f);
    store_.Update(1.0f / 30.0f);
    EXPECT_FALSE(slot->inUse);
}

TEST_F(RibbonStoreTest, NoFreeSlotDropsTheEmission) {
    std::vector<EffectNode> nodes(EffectRibbonStore::kSlots + 1);
    // Each node gets a slot of its own even under one instance, so the last of them finds none
    // free.
    for (EffectNode& n : nodes) store_.Emit(Trail(1, "0", ""), n, &effect_, 0.0f);
    size_t used = 0;
    for (size_t i = 0; i < EffectRibbonStore::kSlots; ++i) used += store_.Slot(i).inUse ? 1 : 0;
    EXPECT_EQ(used, EffectRibbonStore::kSlots);
    // Clearing frees the slots at once, without any fading, even though their instance is still
    // there.
    store_.Clear();
    EXPECT_EQ(OpenSlot(), nullptr);
}

}  // namespace
