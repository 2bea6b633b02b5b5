// The sample tree's monsters and NPCs: each picture row of the sample tables
// names a body whose description, geometry and motions the sample archives
// hold, so that every monster the realm shows and its NPC stand on the field
// with a body, a collision box to click and their hit points.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chara/chara_furniture_looks.h"
#include "chara/tests/chara_fixture.h"
#include "core/fs/read_buffer.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "tools/farm_samples.h"
#include "tools/field_chara_samples.h"
#include "tools/realm/field_characters.h"
#include "tools/sample_tables.h"

namespace {

class FieldCharaModelsTest : public CharaTest {
protected:
    void AddFiles(ArchiveId id, tools::ArchiveWriter& writer) override {
        tools::AddFieldCharaRecords(id, writer);
        tools::AddFarmSampleRecords(id, writer);
    }

    void SetUp() override {
        CharaTest::SetUp();
        std::string pictures;
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "monster.csv") {
                ASSERT_TRUE(monsters_.Load(text.data(), text.size()));
            } else if (name == "npc.csv" || name == "npc2.csv") {
                ASSERT_TRUE(npcs_.Load(text.data(), text.size()));
            }
            if (name == "monsterpict.csv" || name == "npcpict.csv") pictures += text;
        }
        ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 65001, 0));
        CCharaMngForCli::Tables().monsterTable = &monsters_;
        CCharaMngForCli::Tables().pictureTable = &pictures_;
        CCharaMngForCli::Tables().npcTable = &npcs_;
        CGroundAttribute::SetGridSize(64, 64);
    }
    void TearDown() override {
        CCharaMngForCli::Tables() = CharaTableRefs{};
        CharaTest::TearDown();
    }

    // The sample "furniturepict.csv" as the picture table.
    void UseFurniturePictures() {
        for (const auto& [name, text] : tools::SampleGameTables()) {
            if (name == "furniturepict.csv") {
                ASSERT_TRUE(furniturePictures_.Load(text.data(), text.size(), 65001, 5));
            }
        }
        CCharaMngForCli::Tables().pictureTable = &furniturePictures_;
    }

    CMonsterContainer monsters_;
    CPictContainer pictures_;
    CPictContainer furniturePictures_;
    CNPCContainer npcs_;
};

TEST_F(FieldCharaModelsTest, EverySampleMonsterAndTheFieldNpcStandWithABody) {
    const std::pair<int32_t, std::string> monsters[] = {{40001, "rabbit_00"}, {40002, "cavebat_00"},
                                                        {40003, "trainpost_00"}};
    int32_t id = 10001;
    for (const auto& [kind, body] : monsters) {
        const MonsterRecord record{id, kind, 10 + id % 10, 12, 200, 2, 30, 50};
        ASSERT_TRUE(mng_->CreateMonster(record)) << kind;
        ++id;
    }
    const auto npcId = static_cast<int32_t>(realm::kFieldNpcId);
    EXPECT_EQ(ObjectIdToKindMask(npcId), kKindNpcs) << "the realm's NPC id is one of an NPC";
    ASSERT_TRUE(mng_->ShowNpcAt(npcId, 20, 20, 0, 0xFFFF)) << "the sample NPC appears";
    mng_->CommitLoadedModels();

    id = 10001;
    for (const auto& [kind, body] : monsters) {
        SCOPED_TRACE(body);
        auto* monster = dynamic_cast<CClientBaseChara*>(mng_->FindChara(id++));
        ASSERT_NE(monster, nullptr);
        EXPECT_EQ(monster->GetModelName(1), body) << "the picture row names the body";
        EXPECT_FALSE(monster->GetModel()->parts.empty()) << "the body is loaded";
        EXPECT_GT(monster->GetModel()->CollisionBoxCount(), 0u) << "a box to click";
        EXPECT_EQ(monster->GetHitPoints(), 30);
        EXPECT_EQ(monster->GetMaxHitPoints(), 50) << "the values its bar shows";
    }
    auto* npc = dynamic_cast<CClientBaseChara*>(mng_->FindChara(npcId));
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->GetModelName(1), "gatekeeper_00");
    EXPECT_FALSE(npc->GetModel()->parts.empty());
    EXPECT_EQ(npc->GetName(), u"Gatekeeper");
}

// Each body's motions are in the motion archive under its own prefix, and
// the player bodies' "113" is the sitting pose, not the standing one.
TEST_F(FieldCharaModelsTest, EveryBodyHasItsMotionsAndPlayersASittingPose) {
    for (const tools::FieldCharaModel& m : tools::FieldCharaModels()) {
        for (const std::string& name : tools::SampleCharaMotionNames()) {
            const std::string file = std::string(m.body) + "_" + name + ".MRB";
            EXPECT_TRUE(FileExists(tools::kCharaMotionArchive, file.c_str())) << file;
        }
    }
    uint32_t sitSize = 0, standSize = 0;
    ASSERT_TRUE(ReadArchiveFileToBuffer(tools::kCharaMotionArchive, "02_00_113.MRB", &sitSize));
    const std::vector<uint8_t> sit(GetReadBuffer(), GetReadBuffer() + sitSize);
    ASSERT_TRUE(ReadArchiveFileToBuffer(tools::kCharaMotionArchive, "02_00_111.MRB", &standSize));
    const std::vector<uint8_t> stand(GetReadBuffer(), GetReadBuffer() + standSize);
    EXPECT_EQ(sit, tools::SampleSitMotionMrb());
    EXPECT_NE(sit, stand);
}

// The furniture pieces: each furniture picture row names a body the sample
// archives hold, so the shop's lantern stand shows on the try-on seat and the
// garden's table and benches stand where the realm places them.
TEST_F(FieldCharaModelsTest, EveryFurniturePictureHasABody) {
    ASSERT_NO_FATAL_FAILURE(UseFurniturePictures());
    ASSERT_TRUE(mng_->CreateTryOnSeat());
    auto* seat = dynamic_cast<CClientBaseChara*>(mng_->FindChara(310001));
    ASSERT_NE(seat, nullptr);
    for (const auto& [picture, body] : {std::pair{60001, "table_model"}, std::pair{60002, "bench_model"},
                                        std::pair{60003, "lantern_00"}}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(FurnitureLookTables::ApplyPicture(*seat, picture));
        seat->ReloadModel(0xFFFFFFFFu);
        mng_->CommitLoadedModels();
        EXPECT_EQ(seat->GetModelName(1), body);
        EXPECT_FALSE(seat->GetModel()->parts.empty()) << "the body is loaded";
    }
}

// An empty farm bed (the table's picture) stands as a low box with a
// collision box of its own, so a click on the field reaches it.
TEST_F(FieldCharaModelsTest, AnEmptyFarmBedIsALowBodyWithACollisionBox) {
    ASSERT_NO_FATAL_FAILURE(UseFurniturePictures());
    ASSERT_TRUE(mng_->CreateFarmPlot(95003, tools::kFarmSampleBedPicture, 150, 0, 50, 0, 0));
    auto* bed = dynamic_cast<CClientBaseChara*>(mng_->FindFurniture(95003));
    ASSERT_NE(bed, nullptr);
    bed->ReloadModel(0xFFFFFFFFu);
    mng_->CommitLoadedModels();
    EXPECT_EQ(bed->GetModelName(1), "farmbed_00");
    EXPECT_FALSE(bed->GetModel()->parts.empty()) << "the body is loaded";
    dxOrientedBox box;
    ASSERT_EQ(bed->GetModel()->CollisionBoxCount(), 1u);
    ASSERT_TRUE(bed->GetModel()->GetCollisionBox(0, &box));
    EXPECT_LT(box.size.y, box.size.x) << "a low bed, wider than high";
}

}  // namespace
