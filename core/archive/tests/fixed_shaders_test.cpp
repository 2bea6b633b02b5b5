/*
 * Writes four small shader texts into archive 17, loads its index and runs the fixed shader
 * loaders against a target that only records what it is handed. The recorded calls are then
 * compared, in call order, with a table of slots, texts and declaration sizes. The index has to be
 * loaded before the loaders run, since they are given just an archive number and a file name.
 */
#include "core/archive/fixed_shaders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/archive/tests/archive_fixture.h"

namespace {

struct Installed {
    bool vertex;
    int32_t slot;
    std::string text;
    // Stays 0 for pixel shaders, whose call carries no declaration.
    size_t elements;
};

class RecordingTarget : public ShaderTextTarget {
public:
    bool SetVertexShaderFromText(int32_t slot, const uint8_t* text, uint32_t size,
                                 std::span<const VertexElement> declaration) override {
        // The text arrives as pointer and length, so the string is built from both and needs no
        // terminating zero.
        installed.push_back({true, slot, std::string(reinterpret_cast<const char*>(text), size), declaration.size()});
        return true;
    }
    bool SetPixelShaderFromText(int32_t slot, const uint8_t* text, uint32_t size) override {
        installed.push_back({false, slot, std::string(reinterpret_cast<const char*>(text), size), 0});
        return true;
    }
    std::vector<Installed> installed;
};

using FixedShadersTest = ArchiveTest;

TEST_F(FixedShadersTest, EachLoaderFillsItsSlotWithItsDeclaration) {
    tools::ArchiveWriter w;
    w.Add("rigid.vsh", "vs rigid");
    w.Add("blend.vsh", "vs blend", true);
    w.Add("rigid_color.vsh", "vs colour");
    w.Add("blend.psh", "ps blend");
    WritePair(17, w);
    ASSERT_TRUE(LoadArchiveIndex(17));

    RecordingTarget target;
    EXPECT_TRUE(LoadFixedVertexShader0(17, "rigid.vsh", target));
    EXPECT_TRUE(LoadFixedVertexShader1(17, "blend.vsh", target));
    EXPECT_TRUE(LoadFixedVertexShader2(17, "rigid_color.vsh", target));
    EXPECT_TRUE(LoadFixedPixelShader0(17, "blend.psh", target));
    // The same file goes into both pixel slots, which shows that the slot comes from the loader
    // and not from the name.
    EXPECT_TRUE(LoadFixedPixelShader1(17, "blend.psh", target));
    // A missing file must fail without reaching the target: six loader calls leave five entries.
    EXPECT_FALSE(LoadFixedPixelShader1(17, "missing.psh", target));
    ASSERT_EQ(target.installed.size(), 5u);
    const Installed expected[] = {{true, 0, "vs rigid", 3},
                                  {true, 1, "vs blend", 5},
                                  {true, 2, "vs colour", 4},
                                  {false, 0, "ps blend", 0},
                                  {false, 1, "ps blend", 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(target.installed[i].vertex, expected[i].vertex);
        EXPECT_EQ(target.installed[i].slot, expected[i].slot);
        EXPECT_EQ(target.installed[i].text, expected[i].text);
        EXPECT_EQ(target.installed[i].elements, expected[i].elements);
    }
    // The blend declaration carries the colour in register 2.
    EXPECT_EQ(FixedVertexDeclaration(1)[2].reg, 2);
    EXPECT_EQ(FixedVertexDeclaration(1)[2].type, VertexElementType::Colour);
    EXPECT_EQ(FixedVertexDeclaration(2)[2].reg, 5);
}

}  // namespace
