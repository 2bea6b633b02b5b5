// The effect file readers: effect images (block chain, nodes, tracks),
// compiled definitions, ".spr" text and TGA images, the pack index and the
// skill effect table, each with damaged variants.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "services/log/log_lines.h"
#include "effect/efi_data.h"
#include "effect/effect_image.h"
#include "effect/effect_pack.h"
#include "effect/skill_records.h"
#include "tools/effect_samples.h"
#include "effect/tests/byte_view.h"

namespace {

using tools::EffectNodeDraft;
using tools::EffectTrackDraft;

using effect_test::Bytes;

// Overwrites four bytes in little-endian order: 0x7FFFFFF0 is stored as F0 FF FF 7F. Nothing is
// grown, so at + 4 must not exceed the size of b.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// Three nodes that read depth first as root 0, Flame 1, smoke 2. The mixed-case name and the
// lower-case file name of the child let a test tell which of the two is upper-cased.
EffectNodeDraft TwoLevelTree() {
    EffectNodeDraft child{"Flame", "fire.efi", 5, 20, 0, {1, 2, 3}, 0, 1, 2, {}, {}};
    child.tracks.push_back(EffectTrackDraft{1, 5, 20, {}, {}});
    EffectNodeDraft sibling{"smoke", "", 0, 10, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    return EffectNodeDraft{"root", "", 0, 30, 1, {0, 0, 0}, 4, 0, 0, {}, {child, sibling}};
}

TEST(EffectImageTest, ReadsTheTreeDepthFirstWithUpperCasedFileNames) {
    const std::vector<uint8_t> image = tools::BuildEffectImage(TwoLevelTree());
    EffectImageTree tree;
    ASSERT_EQ(ParseEffectImage(image, &tree, nullptr), EffectImageResult::kOk);
    ASSERT_EQ(tree.nodes.size(), 3u);
    EXPECT_EQ(tree.nodes[0].name, "root");
    EXPECT_EQ(tree.nodes[0].repeatMode, 1u);
    // Links are indexes into tree.nodes: the root's first child is node 1, and that node's sibling
    // is node 2.
    EXPECT_EQ(tree.nodes[0].child, 1);
    EXPECT_EQ(tree.nodes[1].name, "Flame");
    EXPECT_EQ(tree.nodes[1].fileName, "FIRE.EFI");
    EXPECT_EQ(tree.nodes[1].sibling, 2);
    EXPECT_EQ(tree.nodes[1].startFrame, 5);
    EXPECT_FLOAT_EQ(tree.nodes[1].offset[2], 3.0f);
    EXPECT_EQ(tree.nodes[1].detailLevel, 1);
    EXPECT_EQ(tree.nodes[1].flags, 2);
    ASSERT_EQ(tree.nodes[1].tracks.size(), 1u);
    EXPECT_EQ(tree.nodes[1].tracks[0].type, TRACK_COLOR);
    EXPECT_EQ(tree.nodes[2].name, "smoke");
}

TEST(EffectImageTest, BlockChainDecidesWhereTheRootIs) {
    // First word 0: the root at 4.
    std::vector<uint8_t> bare(4 + 124, 0);
    bool old = false;
    // The zero word ends the chain at once. The 124 bytes after it leave room for a node record,
    // whose track list offset sits at 120.
    EXPECT_EQ(FindEffectImageRoot(bare, &old), 4);
    // A version block of version 2 is skipped like any other block.
    const std::vector<uint8_t> v2 = tools::BuildEffectImage(TwoLevelTree(), 2);
    // The block fills bytes 0 to 11 and the zero word that ends the chain sits at 12, so the root
    // follows at 16.
    EXPECT_EQ(FindEffectImageRoot(v2, &old), 16);
    // Version 1 stops the search: kept, but no root.
    const std::vector<uint8_t> v1 = tools::BuildEffectImage(TwoLevelTree(), 1);
    EffectImageTree tree;
    std::string error;
    // Kept apart from kDamaged: the chain is sound but leads to no root. The tree stays empty and
    // the error text is still filled.
    EXPECT_EQ(ParseEffectImage(v1, &tree, &error), EffectImageResult::kNoRoot);
    EXPECT_TRUE(tree.nodes.empty());
    EXPECT_FALSE(error.empty());
}

TEST(EffectImageTest, DamagedImagesAreRefusedWhole) {
    // The patches below count from the root record at 16: name offset at +4, child at +112, track
    // list at +120. These offsets are measured from the start of the image, so the value 16 means
    // the root itself.
    const std::vector<uint8_t> good = tools::BuildEffectImage(TwoLevelTree());
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    // The root record runs from 16 to at least 140, so 60 bytes hold only its first 44.
    cases.push_back({"cut inside the root node", std::vector<uint8_t>(good.begin(), good.begin() + 60)});
    {
        std::vector<uint8_t> b = good;
        Put32(b, 0, 0x7FFFFFF0);  // a block running past the end
        cases.push_back({"block past the end", b});
    }
    {
        std::vector<uint8_t> b = good;
        Put32(b, 0, 2);  // a block too short to move the walk on
        cases.push_back({"block shorter than its header", b});
    }
    {
        std::vector<uint8_t> b = good;
        Put32(b, 16 + 4, static_cast<uint32_t>(b.size() + 10));  // name outside
        cases.push_back({"name offset outside", b});
    }
    {
        std::vector<uint8_t> b = good;
        // A walk that did not notice the repeat would follow this link without end.
        Put32(b, 16 + 112, 16);  // the root is its own child
        cases.push_back({"loop", b});
    }
    {
        std::vector<uint8_t> b = good;
        // The last byte of the image is the NUL of its last text, so a search for the end of that
        // text would run out of the buffer.
        b.back() = 'x';  // the last text loses its NUL
        b.resize(b.size());
        cases.push_back({"unterminated text", b});
    }
    {
        // The child's track list points at a track whose record runs past the end.
        std::vector<uint8_t> b = good;
        // The type at +36 fills the last four of the 40 added bytes. It can be read, while the
        // fields this track type keeps behind it lie past the end. The track hangs on the root, at
        // 16 + 120.
        b.resize(b.size() + 40, 0);
        const size_t track = b.size() - 40;
        Put32(b, track + 36, TRACK_PARTICLE_B);
        Put32(b, 16 + 120, static_cast<uint32_t>(track));
        cases.push_back({"track fields past the end", b});
    }
    for (const Case& c : cases) {
        EffectImageTree tree;
        EXPECT_EQ(ParseEffectImage(c.bytes, &tree, nullptr), EffectImageResult::kDamaged) << c.what;
        EXPECT_TRUE(tree.nodes.empty()) << c.what;
    }
}

TEST(EffectImageTest, DeepChainsAreRefused) {
    EffectNodeDraft node{"leaf", "", 0, 1, 0, {0, 0, 0}, 4, 0, 0, {}, {}};
    // The bound is inclusive: i from 0 to kMaxEffectDepth + 1 wraps the leaf kMaxEffectDepth + 2
    // times, a chain of kMaxEffectDepth + 3 levels.
    for (size_t i = 0; i <= kMaxEffectDepth + 1; ++i) {
        EffectNodeDraft parent{"n", "", 0, 1, 0, {0, 0, 0}, 4, 0, 0, {}, {node}};
        node = parent;
    }
    EffectImageTree tree;
    EXPECT_EQ(ParseEffectImage(tools::BuildEffectImage(node), &tree, nullptr), EffectImageResult::kDamaged);
}

std::vector<uint8_t> Pixels(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

TEST(EfiDataTest, ReadsImagesAndRefusesDamagedData) {
    // The first image is 2 x 2 in format 3, four bytes a pixel, 16 bytes; the second is 2 x 1 in
    // format 2, two bytes a pixel, 4 bytes.
    const std::vector<uint8_t> good =
        tools::BuildEfiDefinition(1, {{3, 3, 2, 2, Pixels(16, 7)}, {5, 2, 2, 1, Pixels(4, 9)}});
    EfiDefinitionData data;
    ASSERT_TRUE(ParseEfiData(good, &data, nullptr));
    EXPECT_EQ(data.blendMode, 1);
    ASSERT_EQ(data.images.size(), 2u);
    EXPECT_EQ(data.images[1].ticks, 5);
    EXPECT_EQ(data.images[1].format, 2);
    // A 4-byte head, two image records of 28 bytes and the 16 bytes of the first image come before
    // it: 76.
    EXPECT_EQ(data.images[1].pixelOffset, 4u + 56u + 16u);

    std::vector<uint8_t> negative = good;
    // The count is the signed 16-bit value at bytes 2 and 3, behind the blend mode.
    negative[3] = 0xFF;  // count -1 (high byte)
    negative[2] = 0xFF;
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<uint8_t> noFormat = good;
    noFormat[4 + 4] = 0;
    std::vector<uint8_t> farPixels = good;
    // 0xFFFFFFF0 plus the 16 bytes of this image is 0 in 32 bits, so a bounds check done in that
    // width would let it through.
    Put32(farPixels, 4 + 24, 0xFFFFFFF0);
    for (const auto* bad : {&negative, &cut, &noFormat, &farPixels}) {
        std::string error;
        EXPECT_FALSE(ParseEfiData(*bad, &data, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(ParseEfiData(std::vector<uint8_t>{1, 0}, &data, nullptr));
}

TEST(TgaTest, FormatsFromDepthAndAlphaBits) {
    struct Case {
        int depth;
        uint8_t alpha;
        int format;  // 0: refused
    };
    for (const Case& c : {Case{32, 8, 3}, Case{16, 4, 2}, Case{16, 1, 1}, Case{24, 8, 0}, Case{32, 0, 0}}) {
        // The pixel data has the right length for each depth, 12 bytes at 24 bits for instance, so
        // a refusal comes from the depth and alpha bits and not from the size.
        const auto bytes = tools::BuildTga(2, 2, c.depth, c.alpha, Pixels(static_cast<size_t>(2 * 2 * c.depth / 8), 1));
        TgaImage image;
        EXPECT_EQ(LoadTgaImage(bytes, &image, nullptr), c.format != 0) << c.depth << " " << int(c.alpha);
        if (c.format != 0) {
            EXPECT_EQ(image.format, c.format);
        }
    }
    std::vector<uint8_t> rle = tools::BuildTga(1, 1, 32, 8, Pixels(4, 1));
    // Byte 2 of a TGA header is the image type; 10 is run-length coded true colour.
    rle[2] = 10;
    TgaImage image;
    EXPECT_FALSE(LoadTgaImage(rle, &image, nullptr));
    std::vector<uint8_t> cut = tools::BuildTga(4, 4, 32, 8, Pixels(64, 1));
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(LoadTgaImage(cut, &image, nullptr));
}

TEST(TgaTest, BottomUpRowsComeOutTopDown) {
    const std::vector<uint8_t> topDown = {1, 1, 1, 1, 2, 2, 2, 2};  // row 0 then row 1 (1 x 2)
    // The same picture is stored once in each row order. Its two rows differ, so a flip left out
    // or done twice would show.
    for (bool storedTopDown : {false, true}) {
        TgaImage image;
        ASSERT_TRUE(LoadTgaImage(tools::BuildTga(1, 2, 32, 8, topDown, storedTopDown), &image, nullptr));
        EXPECT_EQ(image.pixels, topDown);
    }
}

TEST(SprTest, TokensNameImagesAndTheBlendMode) {
    // The names end at a space here, so the carriage return lands on the tick token, which still
    // reads as 3 and 5. 0x1A ends the text.
    const SprSource three = ParseSprText(Bytes("add\r\nfire01.tga 3\r\nfire02.tga 5\r\n\x1a"));
    EXPECT_EQ(three.blendMode, 1);
    ASSERT_EQ(three.images.size(), 2u);
    EXPECT_EQ(three.images[0], (std::pair<std::string, int32_t>{"fire01.tga", 3}));
    EXPECT_EQ(three.images[1].second, 5);

    // ".tga" is matched in lower case; a carriage return belongs to the token.
    const SprSource upper = ParseSprText(Bytes("Fire01.TGA 3\n"));
    EXPECT_TRUE(upper.images.empty());
    const SprSource cr = ParseSprText(Bytes("fire01.tga\r\n7\n"));
    ASSERT_EQ(cr.images.size(), 1u);
    EXPECT_EQ(cr.images[0].first, "fire01.tga\r");
    // A later keyword wins; keywords match by prefix.
    EXPECT_EQ(ParseSprText(Bytes("add mulx a.tga 1 \n")).blendMode, 3);
    // The last token without its tick number, and an open token at 0x1A.
    EXPECT_TRUE(ParseSprText(Bytes("a.tga")).images.empty());
    // The 0x1A comes before a separator has closed the token "4", so the number is dropped and the
    // image with it.
    EXPECT_TRUE(ParseSprText(Bytes("a.tga 4\x1a")).images.empty());
}

TEST(SprTest, CompilesImagesInOrderAndFailsOnAMissingOrRefusedOne) {
    const auto tga = tools::BuildTga(2, 1, 32, 8, {1, 2, 3, 4, 5, 6, 7, 8});
    // Gives the three outcomes a compile can meet: a readable image, a file that exists but is no
    // image, and a missing file.
    auto reader = [&](const std::string& name, std::vector<uint8_t>* out) {
        if (name == "bad.tga") {
            *out = {0};
            return true;
        }
        if (name != "a.tga") return false;
        *out = tga;
        return true;
    };
    std::vector<uint8_t> compiled;
    // The space before 0x1A closes the last tick token; without it the second image would be lost.
    ASSERT_TRUE(CompileSpr(Bytes("sub a.tga 2 a.tga 4 \x1a"), reader, &compiled, nullptr));
    EfiDefinitionData data;
    ASSERT_TRUE(ParseEfiData(compiled, &data, nullptr));
    EXPECT_EQ(data.blendMode, 2);
    ASSERT_EQ(data.images.size(), 2u);
    EXPECT_EQ(data.images[0].ticks + data.images[1].ticks, 6);
    // Four bytes on from the second image's start is its second pixel, which begins with 5. The
    // image named twice thus has its pixels at both entries.
    EXPECT_EQ(compiled[data.images[1].pixelOffset + 4], 5);
    std::string error;
    // A blend mode without an image is a failure too, not an empty definition.
    EXPECT_FALSE(CompileSpr(Bytes("add \x1a"), reader, &compiled, &error));
    EXPECT_FALSE(CompileSpr(Bytes("a.tga 1 missing.tga 1 \x1a"), reader, &compiled, &error));
    EXPECT_FALSE(CompileSpr(Bytes("bad.tga 1 \x1a"), reader, &compiled, &error));
}

TEST(PackIndexTest, EntriesWithASizeAndInsideTheFileAreIndexed) {
    std::map<int32_t, std::vector<uint8_t>> records{{6, {1, 2, 3}}, {32767, {9}}};
    std::vector<uint8_t> pack = tools::BuildIndexedPack(records);
    // Entry 7 claims a record past the end of the file.
    Put32(pack, 7 * 4, static_cast<uint32_t>(pack.size()));
    // The offsets of ids 0 to 32767 take 32768 * 4 = 0x20000 bytes, and the 16-bit sizes follow.
    // Entry 7 has its size at 7 * 2 = 14, which now claims 10 bytes.
    pack[0x20000 + 14] = 10;
    std::map<int32_t, PackEntry> index;
    ASSERT_TRUE(ParsePackIndex(pack, pack.size(), &index));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.count(5), 0u);  // size 0: absent
    EXPECT_EQ(index.at(6).size, 3u);
    EXPECT_EQ(index.count(7), 0u);
    EXPECT_EQ(index.count(32767), 1u);
    // 100 bytes cannot hold the two tables, whatever file size is passed beside them.
    EXPECT_FALSE(ParsePackIndex(std::span<const uint8_t>(pack).first(100), pack.size(), &index));
}

class SkillTableTest : public ::testing::Test {
protected:
    // The table is shared by the whole process, so records set by one test would be found by the
    // next.
    void TearDown() override { ClearSkillEffectTable(); }
};

TEST_F(SkillTableTest, RecordsInEntryOrderWithKindsUpTo25) {
    tools::SkillEffectDraft first{100, u"First", 1, 1, 2, 2, 4, 0x2000, 7, {0, 11, 12, 13, 14, 15, 16, 17, 18, 19}, 5, 6};
    tools::SkillEffectDraft dropped = first;
    dropped.kind = 26;
    tools::SkillEffectDraft last = first;
    last.kind = 25;
    last.name = u"Second";
    std::vector<uint8_t> shortRecord(100, 0);
    const auto table = tools::BuildIndexedPack({{6, tools::BuildSkillEffectRecord(first)},
                                                {7, tools::BuildSkillEffectRecord(dropped)},
                                                {8, tools::BuildSkillEffectRecord(last)},
                                                {9, shortRecord}});
    std::vector<SkillEffectRecord> records;
    ASSERT_TRUE(ParseSkillEffectTable(table, &records));
    // Of the entries 6 to 9 only 6 and 8 stay: 7 has kind 26 and 9 is too short. A bad entry is
    // left out without failing the table, while a table too short for its index fails as a whole.
    ASSERT_EQ(records.size(), 2u);
    const SkillEffectRecord& r = records[0];
    EXPECT_EQ(r.skillId, 100);
    EXPECT_EQ(r.name, u"First");
    EXPECT_EQ(r.kind, 7);
    EXPECT_EQ(r.targetFlags, 2);
    EXPECT_EQ(r.areaType, 2);
    EXPECT_EQ(r.areaSize, 4);
    EXPECT_EQ(r.flags, 0x2000u);
    EXPECT_EQ(r.slots[9], 19);
    EXPECT_EQ(r.startMotion, 5);
    EXPECT_EQ(r.resultMotion, 6);
    EXPECT_EQ(records[1].kind, 25);
    EXPECT_FALSE(ParseSkillEffectTable(std::vector<uint8_t>(10, 0), &records));
}

TEST_F(SkillTableTest, LookupsTakeTheFirstMatch) {
    SkillEffectRecord a;
    a.skillId = 5;
    a.key = 1;
    a.kind = 1;
    SkillEffectRecord b = a;
    b.kind = 2;
    b.name = u"Heal";
    // Both records answer to skill 5 and key 1, so their order decides. Only b has a name, which
    // is how the lookups by name reach it.
    SetSkillEffectRecords({a, b});
    ASSERT_NE(FindSkillEffectRecord(5, 1), nullptr);
    EXPECT_EQ(FindSkillEffectRecord(5, 1)->kind, 1);
    EXPECT_EQ(FindSkillEffectRecord(5, 2), nullptr);
    EXPECT_EQ(FindSkillEffectRecordByName(u"Heal", 1)->kind, 2);
    std::vector<const SkillEffectRecord*> found;
    EXPECT_EQ(CollectSkillEffectRecordsByName(u"Heal", 1, &found), 1);
    SkillEffectRecord copy;
    // Emptied first, so the line counts below belong to these lookups. Ids of zero or less fail
    // without a line.
    ClearChatLogLines();
    EXPECT_FALSE(CopySkillEffectRecord(0, 1, &copy));
    EXPECT_FALSE(CopySkillEffectRecord(-4, 1, &copy));
    EXPECT_TRUE(GetChatLogLines().empty());
    // A missing positive id: both lines, as error lines of the chat log.
    EXPECT_FALSE(GetSkillEffectRecord(3250, 1, &copy));
    ASSERT_EQ(GetChatLogLines().size(), 2u);
    EXPECT_EQ(GetChatLogLines()[0]->channel, -2);
    // rfind with position 0 finds a match at the start only, so this checks the beginning of the
    // line and leaves the rest open.
    EXPECT_EQ(std::u16string(GetChatLogLines()[0]->text).rfind(u"3250：スキルデータがありません", 0), 0u);
    EXPECT_EQ(std::u16string(GetChatLogLines()[1]->text).rfind(u"3250：EFFECT.SSPにデータがありません", 0), 0u);
    ClearChatLogLines();
}

}  // namespace
