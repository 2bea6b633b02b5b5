// Model description records in their three versions, and damaged ones.
#include <gtest/gtest.h>

#include <cstring>

#include "chara/chara_desc_record.h"
#include "tools/chara_samples.h"

namespace {

// Builds the sample record that both tests write. Entry a fills its fields with distinct values
// and leaves empty slots between the filled ones, so a name read into the wrong slot shows up.
// Entry b shares a's mesh name and keeps the defaults apart from its visible flag.
CharaDescRecord TwoEntries(uint32_t version) {
    CharaDescRecord record;
    record.version = version;
    record.contextKind = 5;
    record.model = "BODY.MRB";
    record.effectNumber = 321;
    CharaDescEntry a;
    a.mesh = "tri";
    a.context = "rigid.ct";
    a.textures = {"a.tga", "", "c.dds", ""};
    a.plugs = {"", "plug1", "", ""};
    a.extraTextureTypes = {"", "", "gloss", ""};
    a.diffuse = {0.25f, 0.5f, 0.75f, 1.0f};
    a.emissive = {0, 0, 1, 0};
    a.power = 12.5f;
    CharaDescEntry b;
    b.mesh = "tri";
    b.visible = false;
    record.entries = {a, b};
    return record;
}

TEST(CharaDescRecord, EachVersionReadsBackWhatWasWritten) {
    for (uint32_t version : {2u, 3u, 4u}) {
        const CharaDescRecord written = TwoEntries(version);
        const std::vector<uint8_t> bytes = tools::WriteCharaDescRecord(written);
        std::string error;
        const std::optional<CharaDescRecord> read = ParseCharaDescRecord(bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(read) << version << ": " << error;
        EXPECT_EQ(read->version, version);
        EXPECT_EQ(read->contextKind, 5u);
        // Context kind 5 is what makes the record answer as toon here.
        EXPECT_TRUE(read->IsToon());
        EXPECT_EQ(read->model, "BODY.MRB");
        EXPECT_EQ(read->effectNumber, 321);
        ASSERT_EQ(read->entries.size(), 2u);
        const CharaDescEntry& a = read->entries[0];
        EXPECT_EQ(a.context, "rigid.ct");
        EXPECT_EQ(a.textures[2], "c.dds");
        EXPECT_EQ(a.plugs[1], "plug1");
        // Only version 4 carries the extra texture types.
        EXPECT_EQ(a.extraTextureTypes[2], version == 4 ? "gloss" : "");
        EXPECT_FLOAT_EQ(a.diffuse.g, 0.5f);
        EXPECT_FLOAT_EQ(a.emissive.b, 1.0f);
        EXPECT_FLOAT_EQ(a.power, 12.5f);
        EXPECT_TRUE(a.visible);
        EXPECT_FALSE(read->entries[1].visible);
    }
}

TEST(CharaDescRecord, DamagedRecordsAreRefusedWithAReason) {
    const std::vector<uint8_t> good = tools::WriteCharaDescRecord(TwoEntries(4));
    // Demands both halves of a refusal: no record comes back and the error text is filled. A
    // parser that failed without a reason would fail these cases too.
    const auto refused = [](std::vector<uint8_t> bytes) {
        std::string error;
        const bool parsed = ParseCharaDescRecord(bytes.data(), bytes.size(), &error).has_value();
        return !parsed && !error.empty();
    };
    std::vector<uint8_t> version = good;
    // Byte 0 goes from 4 to 5, one past the newest version written above.
    version[0] = 5;
    EXPECT_TRUE(refused(version));
    std::vector<uint8_t> count = good;
    count[12] = 0xFF;  // more entries than the bytes hold
    EXPECT_TRUE(refused(count));
    std::vector<uint8_t> name = good;
    name[8] = 0xF0;  // the model name far past the end
    name[9] = 0xFF;
    EXPECT_TRUE(refused(name));
    std::vector<uint8_t> unended = good;
    unended.back() = 'x';  // the last name loses its zero byte
    EXPECT_TRUE(refused(unended));
    // Ten bytes end before byte 12, which the count case above changes, so the cut falls inside
    // the header.
    EXPECT_TRUE(refused(std::vector<uint8_t>(good.begin(), good.begin() + 10)));
    // An empty vector may hand over a null pointer with size 0, so the size has to be checked
    // before a byte is read.
    EXPECT_TRUE(refused({}));
}

}  // namespace
