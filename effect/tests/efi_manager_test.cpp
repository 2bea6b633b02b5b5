// Definitions shared by handle, their frames and their textures on the
// recording device.
#include <cstring>

#include "effect/base_efi.h"
#include "effect/tests/effect_fixture.h"

namespace efi_manager_tests {

using effect_test::EffectTest;
using effect_test::SolidDefinition;
using namespace platform::gfx;

// Checks how effect definitions are loaded by name, shared through counted handles and turned into
// textures on the recording device. A test first writes its files and then asks a manager or a
// single definition object for them, since a load reads what was written last. In the manager a
// load attempt uses up a handle, a repeated request for a loaded name raises its count, and the
// last release drops the definition. The power-of-two tests and the editor test follow the same
// path with another device limit and another source format.
class EfiManagerTest : public EffectTest {};

TEST_F(EfiManagerTest, HandlesAreSharedAndCountedAndNeverReused) {
    WriteDefinitions({{"FIRE.EFI", SolidDefinition(1, 0xFFFF0000)}});
    CEFIManager efi;
    const int32_t a = efi.GetDefinition("FIRE.EFI");
    const int32_t b = efi.GetDefinition("FIRE.EFI");
    ASSERT_GE(a, 0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(efi.GetRefCount(a), 2);
    EXPECT_EQ(efi.GetBlendMode(a), 1);
    efi.ReleaseDefinition(a);
    EXPECT_NE(efi.Find(a), nullptr);
    efi.ReleaseDefinition(a);
    EXPECT_EQ(efi.Find(a), nullptr);
    // The count fell to 0 above, so this is a new load under a new number; a handle kept from
    // before the release must not reach it.
    const int32_t c = efi.GetDefinition("FIRE.EFI");
    EXPECT_NE(c, a);
    // Missing and damaged definitions answer -1 and leave nothing behind;
    // every query of a handle without a definition answers 0.
    EXPECT_EQ(efi.GetDefinition("NONE.EFI"), -1);
    EXPECT_EQ(efi.DefinitionCount(), 1u);
    EXPECT_EQ(efi.GetFrameAtTick(-1, 5), 0);
    EXPECT_EQ(efi.GetWidth(99), 0);
    EXPECT_EQ(efi.GetTextureRecord(99, 0), nullptr);
}

TEST_F(EfiManagerTest, DamagedDefinitionsAreDropped) {
    std::vector<uint8_t> cut = SolidDefinition(0, 0xFFFFFFFF);
    // The start of the definition stays intact and only its end is missing, so the damage shows up
    // while the contents are being read.
    cut.erase(cut.end() - 3, cut.end());
    WriteDefinitions({{"CUT.EFI", cut}, {"GOOD.EFI", SolidDefinition(0, 0xFFFFFFFF)}});
    CEFIManager efi;
    EXPECT_EQ(efi.GetDefinition("CUT.EFI"), -1);
    EXPECT_EQ(efi.GetDefinition("NONE.EFI"), -1);
    // Failed loads use up their handles: the third name asked for gets 2.
    EXPECT_EQ(efi.GetDefinition("GOOD.EFI"), 2);
    EXPECT_EQ(efi.DefinitionCount(), 1u);
    // A failed name is tried again under a new handle.
    EXPECT_EQ(efi.GetDefinition("CUT.EFI"), -1);
    WriteDefinitions({{"CUT.EFI", cut},
                      {"GOOD.EFI", SolidDefinition(0, 0xFFFFFFFF)},
                      {"NONE.EFI", SolidDefinition(0, 0xFFFFFFFF)}});
    // The attempts so far took 0 for CUT, 1 for NONE, 2 for GOOD and 3 for CUT again, so this one
    // gets 4. It succeeds although the name failed before: a failure is not remembered.
    EXPECT_EQ(efi.GetDefinition("NONE.EFI"), 4);
    efi.Clear();
    EXPECT_EQ(efi.GetDefinition("GOOD.EFI"), 0) << "handles start again after a clear";
}

TEST_F(EfiManagerTest, FramesFollowTheirDisplayTicks) {
    // The first number of a draft is its display time in ticks, so a and b together last 3 + 5 =
    // 8.
    tools::EfiImageDraft a{3, 3, 1, 1, {1, 1, 1, 1}};
    tools::EfiImageDraft b{5, 3, 1, 1, {2, 2, 2, 2}};
    tools::EfiImageDraft c{1, 3, 1, 1, {3, 3, 3, 3}};
    WriteDefinitions({{"TWO.EFI", tools::BuildEfiDefinition(0, {a, b})}, {"THREE.EFI", tools::BuildEfiDefinition(0, {a, b, c})}});
    CBaseEFI two;
    ASSERT_TRUE(two.Load("TWO.EFI"));
    EXPECT_EQ(two.GetTotalTicks(), 8);
    // Frame 0 covers ticks 0 to 2 and frame 1 ticks 3 to 7. Both ends of each span are probed, and
    // ticks outside the total, 8 and -1, answer frame 0.
    for (int32_t tick : {0, 2}) EXPECT_EQ(two.GetFrameAtTick(tick), 0) << tick;
    for (int32_t tick : {3, 7}) EXPECT_EQ(two.GetFrameAtTick(tick), 1) << tick;
    EXPECT_EQ(two.GetFrameAtTick(8), 0);
    EXPECT_EQ(two.GetFrameAtTick(-1), 0);
    CBaseEFI three;
    ASSERT_TRUE(three.Load("THREE.EFI"));
    // An index past the end gives the last frame's texture, here that of frame 2, and not null.
    EXPECT_EQ(three.GetTexture(99), three.GetTexture(2));
    EXPECT_NE(three.GetTexture(1), three.GetTexture(2));
}

TEST_F(EfiManagerTest, AStoredBlendAboveThreeFollowsTheFirstFormat) {
    tools::EfiImageDraft image{1, 2, 1, 1, {0, 0}};
    // The stored 7 is above 3, so the mode comes from the first image instead; for this image with
    // two bytes to a pixel it is 3.
    WriteDefinitions({{"SEVEN.EFI", tools::BuildEfiDefinition(7, {image})}});
    CBaseEFI definition;
    ASSERT_TRUE(definition.Load("SEVEN.EFI"));
    EXPECT_EQ(definition.GetBlendMode(), 3);
}

// The same fixture on a device that takes only power-of-two textures. The configuration goes in
// through the base constructor, so the limit is set before the fixture's device is made.
class PowerOfTwoTest : public EffectTest {
protected:
    // Static because it is called while the base class is still to be built, when no member can be
    // used yet.
    static HeadlessConfig Pow2() {
        HeadlessConfig config = HeadlessConfig::Default();
        for (DeviceCaps& caps : config.adapters[0].devices) caps.textureCaps |= D3DPTEXTURECAPS_POW2;
        return config;
    }
    PowerOfTwoTest() : EffectTest(Pow2()) {}
};

TEST_F(PowerOfTwoTest, ImagesAreCopiedCentredInThePowerOfTwoTexture) {
    WriteDefinitions({{"WIDE.EFI", SolidDefinition(0, 0xFF00FF00, 1, 100, 60)}});
    CBaseEFI definition;
    ASSERT_TRUE(definition.Load("WIDE.EFI"));
    // The sizes reported are those of the texture, not of the image: 100 goes up to 128 and 60 to
    // 64.
    EXPECT_EQ(definition.GetWidth(), 128);
    EXPECT_EQ(definition.GetHeight(), 64);
    auto& texture = dynamic_cast<HeadlessTexture&>(*definition.GetTexture(0));
    LockedRect locked;
    ASSERT_EQ(texture.LockRect(0, &locked, nullptr, 0), D3D_OK);
    auto texel = [&](int x, int y) {
        uint32_t v = 0;
        // Rows are found by the locked pitch, which may be larger than the width times 4 bytes.
        std::memcpy(&v, static_cast<uint8_t*>(locked.bits) + y * locked.pitch + x * 4, 4);
        return v;
    };
    // The margins are (128 - 100) / 2 = 14 and (64 - 60) / 2 = 2, so the image ends at 14 + 99 =
    // 113 and 2 + 59 = 61.
    EXPECT_EQ(texel(14, 2), 0xFF00FF00u);   // the first copied texel: 14 in, 2 down
    EXPECT_EQ(texel(113, 61), 0xFF00FF00u);  // the last
    // One texel further left or up is already in the margin, which holds zero.
    EXPECT_EQ(texel(13, 2), 0u);
    EXPECT_EQ(texel(14, 1), 0u);
    texture.UnlockRect(0);
    // Device loss: the textures go and come back from the kept data.
    definition.ReleaseTextures();
    EXPECT_EQ(definition.GetTexture(0), nullptr);
    ASSERT_TRUE(definition.LoadTextures());
    EXPECT_NE(definition.GetTexture(0), nullptr);
}

TEST_F(EfiManagerTest, TheEditorCompilesSprTextFromTheEffectFolder) {
    // The text reads "add" and then "g.tga 2": the word becomes blend mode 1 and the number the
    // two ticks checked below. The image itself is looked for in the image folder.
    WriteFile("effect/glow.spr", std::vector<uint8_t>{'a', 'd', 'd', '\n', 'g', '.', 't', 'g', 'a', ' ', '2', '\n'});
    WriteFile("effect/image/g.tga", tools::BuildTga(1, 1, 32, 8, {1, 2, 3, 4}));
    CEditorEFIManager editor;
    const int32_t h = editor.GetDefinition("glow.spr");
    ASSERT_GE(h, 0);
    EXPECT_EQ(editor.GetBlendMode(h), 1);
    EXPECT_EQ(editor.GetTotalTicks(h), 2);
    EXPECT_EQ(editor.GetDefinition("glow.efi"), -1);  // only ".spr" text
}

}  // namespace efi_manager_tests
