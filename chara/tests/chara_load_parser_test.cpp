// The load parser over the sample character files and a few records of its
// own: the package index, mesh entries (visibility, toon contexts, textures),
// detail levels and motions.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "chara/chara_desc_record.h"
#include "chara/tests/chara_fixture.h"
#include "core/archive/archive_read_trace.h"
#include "core/archive/record_cache.h"
#include "engine3d/resource_cache.h"
#include "tools/texture_samples.h"

namespace {

// Writes small character archives, primes the load parser from their index and checks what a load
// leaves in a CToonModel. The fixture supplies descriptions with deliberate oddities, and the
// tests load them by name through LoadModel, LoadModelDesc or LoadMotion. The order matters:
// archives written, index loaded, parser primed, and only then lookups. The last test walks that
// order again to replace a record, emptying the record cache on the way.
constexpr ArchiveId kCharaTextureArchive = 30;

class LoadParserTest : public CharaTest {
protected:
    // Adds records only for the two archive ids tested here. SetUp calls it directly for the
    // texture archive.
    void AddFiles(ArchiveId id, tools::ArchiveWriter& writer) override {
        if (id == tools::kCharaDescArchive) {
            CharaDescRecord record = tools::SampleCharaDescRecord();
            record.effectNumber = 0;
            record.entries[0].textures[1] = "skin.png";
            // Copied after the texture name is set, so the copy names the same mesh as the first
            // entry and differs only in the two fields changed below.
            CharaDescEntry hidden = record.entries[0];
            hidden.visible = false;
            // With no textures of its own, this entry shows that a later entry's empty slot leaves
            // alone what an earlier one put there: the mesh still has "skin.png" after both are
            // applied.
            hidden.textures = {};
            record.entries.push_back(hidden);  // a second entry for the same mesh: applied after the first
            record.entries.push_back(CharaDescEntry{});  // names no mesh: skipped
            add(writer, "TEST_BODY.TXT", record);
            CharaDescRecord lod = tools::SampleCharaDescRecord();
            add(writer, "TEST_BODY_lod1.TXT", lod);
            // The description itself is sound; only the geometry file it names is in no archive.
            // That separates a missing mesh file from a damaged record.
            CharaDescRecord missing = tools::SampleCharaDescRecord();
            missing.model = "NOT_THERE.MRB";
            add(writer, "NO_GEOMETRY.TXT", missing);
            const std::vector<uint8_t> damaged = {7, 0, 0, 0, 1};
            writer.Add("DAMAGED.TXT", std::span<const uint8_t>(damaged));
        } else if (id == kCharaTextureArchive) {
            // The four equal pixels fill the 2 by 2 image exactly.
            const std::vector<uint8_t> png = tools::EncodePng(2, 2, std::vector<uint32_t>(4, 0xFF336699));
            writer.Add("skin.png", std::span<const uint8_t>(png));
        }
    }
    static void add(tools::ArchiveWriter& writer, const char* name, const CharaDescRecord& record) {
        const std::vector<uint8_t> bytes = tools::WriteCharaDescRecord(record);
        writer.Add(name, std::span<const uint8_t>(bytes));
    }
    void SetUp() override {
        CharaTest::SetUp();
        tools::ArchiveWriter textures;
        AddFiles(kCharaTextureArchive, textures);
        WritePair(kCharaTextureArchive, textures);
        ASSERT_TRUE(LoadArchiveIndex(kCharaTextureArchive));
        // Comes last, because priming reads the index and the texture archive's was loaded just
        // above. Here -1 means all archives instead of a single id.
        CCharaLoadParser::Client().PrimeFromIndex(-1);
    }
    CCharaLoadParser& parser_ = CCharaLoadParser::Client();
};

TEST_F(LoadParserTest, TheIndexFindsFilesByNameInAnyCaseAndForgetsAnArchive) {
    int32_t archive = -1;
    int32_t record = -1;
    EXPECT_TRUE(parser_.FindPackageFile("chr_sample.mrb", &archive, &record));
    EXPECT_EQ(archive, tools::kCharaGeometryArchive);
    EXPECT_GT(record, 0);
    EXPECT_FALSE(parser_.FindPackageFile("", &archive, &record));
    // A failed lookup overwrites the outputs: the archive found two calls earlier is replaced by
    // 0, so callers must go by the return value.
    EXPECT_EQ(archive, 0);
    parser_.ClearCache(tools::kCharaGeometryArchive);
    EXPECT_FALSE(parser_.FindPackageFile("CHR_SAMPLE.MRB", &archive, &record));
    // Clearing took out the geometry archive alone; a name from the description archive still
    // resolves.
    EXPECT_TRUE(parser_.FindPackageFile("2018_00_00_00.TXT", &archive, &record));
}

TEST_F(LoadParserTest, EntriesApplyInOrderToTheirMeshAndTheToonContextIsRecorded) {
    CToonModel model;
    ASSERT_TRUE(parser_.LoadModel(&model, "TEST_BODY.TXT", true, 0, 100, false));
    // Three entries give one part: two name the same mesh and the blank one is skipped.
    ASSERT_EQ(model.parts.size(), 1u);
    const dxModelPart& mesh = *model.parts[0];
    EXPECT_NE(mesh.flags & dxModelPart::kHidden, 0u) << "the second entry hides it";
    const dxLodMaterial& material = mesh.Lod(0)->material;
    EXPECT_EQ(material.contextName, "BLEND_TOON.CT");
    EXPECT_NE(material.textures[1].Get(), nullptr);
    // Set by the first entry and kept through the second, whose texture slots are all empty.
    EXPECT_EQ(material.textureNames[1], "skin.png");
    EXPECT_TRUE(parser_.ToonContextNames().contains("BLEND_TOON.CT"));
    EXPECT_EQ(model.channels[0].flags, 3u);
    // Detail level 1 from "TEST_BODY_lod1.TXT" at the table's distance; no level 2 file.
    ASSERT_NE(mesh.Lod(1), nullptr);
    EXPECT_FLOAT_EQ(mesh.Lod(1)->switchDistance, CCharaLoadParser::LodDistance(1));
    EXPECT_EQ(mesh.Lod(2), nullptr);
}

TEST_F(LoadParserTest, MissingDamagedOrUnknownDescriptionsLeaveTheModelAsItWas) {
    CToonModel model;
    ASSERT_TRUE(parser_.LoadModel(&model, "2018_00_00_00.TXT", false, 0, 0, false));
    EXPECT_FALSE(parser_.LoadModelDesc(&model, "DAMAGED.TXT", false, 0, 0, false));
    // The refused record is rejected before it costs the model the mesh loaded above.
    EXPECT_EQ(model.parts.size(), 1u);
    // A description whose geometry is missing keeps the meshes the model had.
    EXPECT_TRUE(parser_.LoadModelDesc(&model, "NO_GEOMETRY.TXT", false, 0, 0, false));
    EXPECT_EQ(model.parts.size(), 1u);
    CToonModel empty;
    // The same description succeeded just above. The result depends on whether the model has
    // meshes to fall back on: one kept part gives true, none gives false.
    EXPECT_FALSE(parser_.LoadModelDesc(&empty, "NO_GEOMETRY.TXT", false, 0, 0, false));
    EXPECT_FALSE(parser_.LoadModelDesc(&empty, "NOWHERE.TXT", false, 0, 0, false));
    EXPECT_TRUE(empty.parts.empty());
}

TEST_F(LoadParserTest, MotionsComeThroughTheMotionCacheAndAMissingOneIsRefused) {
    CToonModel model;
    ASSERT_TRUE(parser_.LoadModel(&model, "2018_00_00_00.TXT", true, 0, 0, false));
    EXPECT_TRUE(parser_.LoadMotion("2018_00_111", &model, 0.0f, false));
    const dxMotionCacheObj* first = model.channels[0].motion.Get();
    ASSERT_NE(first, nullptr);
    // The first model stays alive to the end, so its clip is still held when the two pointers are
    // compared.
    CToonModel other;
    ASSERT_TRUE(parser_.LoadModel(&other, "2018_00_00_00.TXT", true, 0, 0, false));
    EXPECT_TRUE(parser_.LoadMotion("2018_00_111", &other, 0.0f, false));
    EXPECT_EQ(other.channels[0].motion.Get(), first) << "one clip shared through the cache";
    EXPECT_FALSE(parser_.LoadMotion("2018_00_999", &other, 0.0f, false));
}

// The archive reads a load makes, by record.
struct RecordReads {
    std::vector<std::pair<ArchiveId, int32_t>> seen;
    // Static so that it can be passed as a plain function pointer; the collecting object travels
    // in the context argument. It appends without a lock, so it suits loads made on the test's own
    // thread.
    static void Note(void* context, ArchiveId id, int32_t record) {
        static_cast<RecordReads*>(context)->seen.emplace_back(id, record);
    }
    // Matches the archive and record together, so reads of the geometry or textures do not count
    // towards a description.
    size_t Of(ArchiveId id, int32_t record) const {
        return static_cast<size_t>(std::count(seen.begin(), seen.end(), std::make_pair(id, record)));
    }
};

TEST_F(LoadParserTest, ModelsOfOneDescriptionShareItsDecodingButNotTheirMeshes) {
    int32_t archive = 0;
    int32_t record = 0;
    ASSERT_TRUE(parser_.FindPackageFile("TEST_BODY.TXT", &archive, &record));
    RecordReads reads;
    // Installed after the lookup above, so only reads made by the two loads are noted.
    SetArchiveReadTrace(&RecordReads::Note, &reads);
    CToonModel first;
    CToonModel second;
    // The names differ only in case and must lead to the same decoded description. The result is
    // kept in a variable, not asserted here, because a failing ASSERT returns at once and would
    // leave the trace pointing at a dead local.
    const bool loaded = parser_.LoadModel(&first, "TEST_BODY.TXT", true, 0, 100, false) &&
                        parser_.LoadModel(&second, "test_body.txt", true, 0, 100, false);
    SetArchiveReadTrace(nullptr, nullptr);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(reads.Of(archive, record), 1u) << "the record is read and decoded once";
    EXPECT_EQ(parser_.FindDescription("TEST_BODY.TXT", archive, record),
              parser_.FindDescription("TEST_BODY.TXT", archive, record));

    // Each model got the whole description, on meshes of its own.
    ASSERT_EQ(first.parts.size(), 1u);
    ASSERT_EQ(second.parts.size(), 1u);
    EXPECT_NE(first.parts[0].get(), second.parts[0].get());
    for (const CToonModel* model : {&first, &second}) {
        const dxModelPart& mesh = *model->parts[0];
        EXPECT_NE(mesh.flags & dxModelPart::kHidden, 0u);
        EXPECT_EQ(mesh.Lod(0)->material.contextName, "BLEND_TOON.CT");
        EXPECT_EQ(mesh.Lod(0)->material.textureNames[1], "skin.png");
        ASSERT_NE(mesh.Lod(1), nullptr);
    }
    // Changes the first model's mesh and looks for the change in the second. A shared mesh would
    // show 0.123 and a cleared hidden bit in both.
    first.parts[0]->Lod(0)->material.material.diffuse.r = 0.123f;
    first.parts[0]->flags &= ~dxModelPart::kHidden;
    EXPECT_NE(second.parts[0]->Lod(0)->material.material.diffuse.r, 0.123f);
    EXPECT_NE(second.parts[0]->flags & dxModelPart::kHidden, 0u);
}

TEST_F(LoadParserTest, ARecordWrittenAgainIsDecodedAgainOnceItsArchiveIsIndexedAgain) {
    CToonModel before;
    ASSERT_TRUE(parser_.LoadModel(&before, "TEST_BODY.TXT", false, 0, 0, false));
    // The starting point: the fixture's second entry hides the mesh.
    EXPECT_NE(before.parts[0]->flags & dxModelPart::kHidden, 0u);
    EXPECT_GE(parser_.DescriptionCount(), 1u);

    // The same name, now shown and without the second entry.
    tools::ArchiveWriter writer;
    // This writer starts empty, so the sample records are added again beside the changed one.
    tools::AddSampleCharaRecords(tools::kCharaDescArchive, writer);
    CharaDescRecord shown = tools::SampleCharaDescRecord();
    shown.effectNumber = 0;
    add(writer, "TEST_BODY.TXT", shown);
    WritePair(tools::kCharaDescArchive, writer);
    ASSERT_TRUE(LoadArchiveIndex(tools::kCharaDescArchive));
    GetRecordCache().Clear();  // the archive layer keeps its own copies of records by number
    // Primed only after the new index is loaded and the old record copies are gone; otherwise the
    // description could be decoded from the earlier bytes.
    parser_.PrimeFromIndex(tools::kCharaDescArchive);

    CToonModel after;
    ASSERT_TRUE(parser_.LoadModel(&after, "TEST_BODY.TXT", false, 0, 0, false));
    // The hidden bit is gone, which only the rewritten record can explain.
    EXPECT_EQ(after.parts[0]->flags & dxModelPart::kHidden, 0u);
    parser_.ClearCache(-1);
    // The count falls to zero although both models are still alive.
    EXPECT_EQ(parser_.DescriptionCount(), 0u);
}

}  // namespace
