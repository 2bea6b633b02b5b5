// The character manager with players made from records and drawn on the
// recording device: kinds and finders, removal by kind mask, picking, the own
// player from its entry record, motions with blends and the character pass.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "chara/chara_field_pass.h"
#include "chara/chara_kinds.h"
#include "chara/chara_reload_job.h"
#include "chara/part_motion_prefix.h"
#include "chara/partner_tables.h"
#include "chara/player_party.h"
#include "game/member_manager.h"
#include "chara/chara_model_world.h"
#include "chara/tests/chara_fixture.h"
#include "effect/effect_manager.h"
#include "effect/model_effects.h"
#include "data/picture_table.h"
#include "engine3d/camera.h"
#include "engine3d/model_draw.h"
#include "engine3d/resource_cache.h"
#include "tools/model_samples.h"
#include "tools/mrb_builder.h"
#include "field/camera.h"

namespace {

TEST(ObjectKinds, IdRangesGiveTheirMapsKindMask) {
    const struct {
        int32_t id;
        uint32_t mask;
    } cases[] = {{1, 0x3},          {9999, 0x3},        {10000, 0x4},      {20000, 0x30}, {40000, 0xC0},
                 {89999, 0x100},    {90000, 0},         {110000, 0x200000}, {300000, 0x200}, {320018, 0x400},
                 {400000, 0x400000}, {449999, 0x800000}, {450000, 0},       {9999999, 0},  {10000000, 0x8},
                 {-1000, 0x100},    {-2000, 0x200000},  {0, 0},            {-5, 0}};
    for (const auto& c : cases) EXPECT_EQ(ObjectIdToKindMask(c.id), c.mask) << c.id;
}

using CharaManagerTest = CharaTest;

TEST_F(CharaManagerTest, PlayersAreFoundAddedAndRemovedByKindMask) {
    ASSERT_TRUE(mng_->AddPlayer(1, u"Ash", 0, 0, 0, 2, 50, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    ASSERT_TRUE(mng_->AddPlayer(2, u"Birch", 1, 0, 1, 2, 60, -1, 0xFF, 0, 0, 0, 2, -1, 0));
    EXPECT_FALSE(mng_->AddPlayer(10001, u"not a player", 0, 0, 0, 0, 0, -1, 0xFF, 0, 0, 0, 0, -1, 0));
    auto monster = std::make_unique<CClientBaseChara>();
    monster->SetLive(true);
    mng_->Map(CCharacterManager::kMonsters).emplace(10001, std::move(monster));

    CPlayer* birch = mng_->FindOtherPlayer(2);
    ASSERT_NE(birch, nullptr);
    EXPECT_EQ(birch->GetBaseInfo().name, u"Birch");
    EXPECT_FLOAT_EQ(birch->GetDirection(), 90.0f);  // direction code 2
    EXPECT_EQ(birch->GetFadeMode(), 1);             // fading in
    EXPECT_EQ(mng_->FindChara(10001), mng_->FindMonster(10001));
    EXPECT_EQ(mng_->FindPlayer(10001), nullptr);

    // A character that left the world is not found, though its map holds it.
    birch->SetLive(false);
    EXPECT_EQ(mng_->FindChara(2), nullptr);
    EXPECT_EQ(mng_->FindByIdAndMask(2, kKindPlayers), birch);
    birch->SetLive(true);

    mng_->RemoveChara(2, kKindMonsters);  // the wrong kind: nothing
    EXPECT_NE(mng_->FindPlayer(2), nullptr);
    mng_->RemoveChara(2, kKindPlayers);
    EXPECT_EQ(mng_->FindPlayer(2), nullptr);
    mng_->RemoveChara(10001, kKindAll);
    EXPECT_EQ(mng_->FindChara(10001), nullptr);

    // The own player survives the removal of every other player.
    ASSERT_TRUE(mng_->CreateMyPlayer(7, u"Me", {}, {}, 0, 0, 0, 0, 0));
    mng_->RemoveAllPlayers();
    EXPECT_EQ(mng_->FindPlayer(1), nullptr);
    EXPECT_EQ(mng_->FindPlayer(7), mng_->GetMyPlayerChara());
    EXPECT_EQ(mng_->FindOtherPlayer(7), nullptr);
}

TEST_F(CharaManagerTest, TheOwnPlayerIsMadeFromItsEntryRecordOnce) {
    CGroundAttribute::SetGridSize(20, 10);
    // Codes 1..12 in record order: A, B, C, E, F, G, H, D, the late look
    // word and the three trailing look bytes.
    const std::array<uint8_t, 12> c8 = {1, 0, 1, 0, 61, 0, 0xFF, 0, 0xFE, 4, 5, 6};
    const std::array<int16_t, 12> c16 = {0, 0, 0, 14, 0, -1, 0, 103, 0, 0, 0, 0};
    ASSERT_TRUE(mng_->CreateMyPlayer(42, u"Rowan", c8, c16, 0x11223344, 0x55667788, 9, 3, 4));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(CCharaMngForCli::GetMyPlayer(), me);
    EXPECT_EQ(mng_->GetMyPlayerId(), 42);
    const CharaBaseInfo& info = me->GetBaseInfo();
    EXPECT_EQ(info.name, u"Rowan");
    EXPECT_EQ(info.race, 1);
    EXPECT_EQ(info.sex, 1);
    EXPECT_EQ(info.hairStyle, 14);
    EXPECT_EQ(info.hairColour, 61);
    EXPECT_EQ(info.secondHairStyle, -1);
    EXPECT_EQ(info.face, 103);
    EXPECT_EQ(info.lateLook, -2);  // sign-extended from the byte
    EXPECT_EQ(info.privileges[2], 6);
    EXPECT_EQ(me->Look().d, 103);
    EXPECT_EQ(me->Look().e, 14);
    EXPECT_EQ(me->GetTypeId(), 3);  // code 1 x 2 + code 3
    EXPECT_EQ(me->GetEntryValueA(), 0x11223344u);
    EXPECT_EQ(me->GetEntryByte(), 9);
    EXPECT_EQ(me->GetCellX(), 3);
    EXPECT_EQ(me->GetLastSentCellY(), 4);
    // The centre of cell (3, 4) on a 20 x 10 grid centred on the origin.
    EXPECT_FLOAT_EQ(me->GetPosition().x, 3 * 100 + 50 - 20 * 50);
    EXPECT_FLOAT_EQ(me->GetPosition().z, 10 * 50 - (4 * 100 + 50));
    EXPECT_TRUE(me->IsLive());

    // A second entry record while the own player exists changes nothing.
    EXPECT_TRUE(mng_->CreateMyPlayer(43, u"Other", c8, c16, 0, 0, 0, 0, 0));
    EXPECT_EQ(mng_->GetMyPlayerId(), 42);
    EXPECT_EQ(mng_->FindPlayer(43), nullptr);

    mng_->MapChangeReset(0);
    EXPECT_EQ(mng_->GetMyPlayerChara(), me);
    mng_->DeleteMyPlayer();
    EXPECT_EQ(CCharaMngForCli::GetMyPlayer(), nullptr);
    EXPECT_EQ(mng_->FindPlayer(42), nullptr);
}

// The current-partner record lives and dies with the own player: a partner
// of the character that left never shows for the next one.
TEST_F(CharaManagerTest, ThePartnerRecordStartsAndEndsWithTheOwnPlayer) {
    const auto fill = [] {
        CurrentPartnerRecord& record = GetCurrentPartner();
        record.info.SetLevel(30);
        record.info.SetAiSetting(1, 2, 0);
        record.info.SetByte6(3);
        record.SetLinks(1, 2, 3, 4, 5, 6, 7);
        record.care.meal = 9;
    };
    const auto expectFresh = [](const char* when) {
        const CurrentPartnerRecord& record = GetCurrentPartner();
        EXPECT_EQ(record.info.Params().level, 255) << when;
        EXPECT_EQ(record.info.GetSerial(), -1) << when;
        EXPECT_EQ(record.info.GetAiSetting(1, 0), 5) << when;
        EXPECT_EQ(record.info.SimpleAIType(), -1) << when;
        EXPECT_EQ(record.links, (std::array<int32_t, 7>{-1, -1, -1, -1, -1, -1, -1})) << when;
        EXPECT_EQ(record.care.meal, -1) << when;
    };
    fill();
    ASSERT_TRUE(mng_->CreateMyPlayer(42, u"Rowan", {}, {}, 0, 0, 0, 0, 0));
    expectFresh("a new own player");
    fill();
    mng_->DeleteMyPlayer();
    expectFresh("the own player deleted");
    GetCurrentPartner().InitCurrent();
}

TEST_F(CharaManagerTest, APlayersLookBecomesTheSampleModelWithItsIdleMotion) {
    CPlayer* player = AddLoadedPlayer(1, 1, 1);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTypeId(), 3);
    EXPECT_EQ(player->GetModelFileName(), "00_00_00");  // "03_00_00_00.TXT" with the type prefix
    const CToonModel* body = player->GetModel();
    ASSERT_EQ(body->parts.size(), 2u);
    EXPECT_EQ(body->parts[0]->name, "body");
    EXPECT_EQ(body->parts[1]->name, "emblem") << "the players' badge";
    // The description's colours reach the mesh.
    EXPECT_FLOAT_EQ(body->parts[0]->Lod(0)->material.material.diffuse.r, 0.9f);
    ASSERT_TRUE(body->channels[0].HasMotion());
    EXPECT_EQ(body->channels[0].motion->name, NormalizeResourceName("03_00_111.MRB"));
    EXPECT_TRUE(player->IsDrawReady());
    // The default box of race 1 is not added: the geometry has its own.
    EXPECT_EQ(body->CollisionBoxCount(), 1u);
}

// A reload on a worker reads the motions of the weapon table's actions
// ahead: the clips the table names are cached, the model keeps its motion.
TEST_F(CharaManagerTest, ThePreloadCachesTheMotionsOfTheWeaponTablesActions) {
    CPlayer* player = AddLoadedPlayer(1, 1, 1);
    ASSERT_NE(player, nullptr);
    // Weapon table 0: motion 1 plays "111", motion 2 a missing "999", motion 3 "121".
    const std::string table = "-1,1,2,3\r\n0,111,999,121\r\n";
    mng_->MngTables().LoadActionTables(table.data(), table.size(), nullptr, 0);
    dxMotionCache& cache = GetDeviceWrapper()->motionCache;
    cache.Clear();
    EXPECT_EQ(PreloadActionMotions(*player), 2);
    EXPECT_NE(cache.Find("03_00_111.MRB").Get(), nullptr);
    EXPECT_NE(cache.Find("03_00_121.MRB").Get(), nullptr);
    EXPECT_EQ(player->GetModel()->channels[0].motion->name, NormalizeResourceName("03_00_111.MRB"))
        << "the character's own model is left as it was";
    mng_->MngTables().LoadActionTables(nullptr, 0, nullptr, 0);
    EXPECT_EQ(PreloadActionMotions(*player), 0) << "without a table nothing is read";
}

// A figure whose weapon part (slot 8, "wpn1_blade_01") is a skinned model
// with motion files of its own; the body carries the part's attachment bone.
class PartMotionPreloadTest : public CharaTest {
protected:
    void AddFiles(ArchiveId id, tools::ArchiveWriter& writer) override {
        using tools::MrbBuilder;
        if (id == tools::kCharaDescArchive) {
            CharaDescRecord body = tools::SampleCharaDescRecord();
            body.model = "PRELOAD_BODY.MRB";
            writer.Add("2019_00_00_00.TXT", std::span<const uint8_t>(tools::WriteCharaDescRecord(body)));
            CharaDescRecord blade = tools::SampleCharaDescRecord();
            blade.model = "PRELOAD_BLADE.MRB";
            blade.entries[0].mesh = "tri";
            writer.Add("wpn1_blade_01.TXT", std::span<const uint8_t>(tools::WriteCharaDescRecord(blade)));
        } else if (id == tools::kCharaGeometryArchive) {
            MrbBuilder figure = MrbBuilder::SkinnedFigure();
            MrbBuilder::Bone root{"root"}, arm{"arm"}, hold{"s08"};
            arm.parent = 0;
            hold.parent = 1;
            hold.flags = 1;  // an attachment point
            figure.chunks[0] = MrbBuilder::SkeletonChunk({root, arm, hold});
            writer.Add("PRELOAD_BODY.MRB", std::span<const uint8_t>(figure.Build()), true);
            writer.Add("PRELOAD_BLADE.MRB", std::span<const uint8_t>(MrbBuilder::SkinnedTriangle().Build()), true);
        } else if (id == tools::kCharaMotionArchive) {
            const std::vector<uint8_t> body = tools::MotionOnlyMrb(MrbBuilder::SkinnedFigure());
            const std::vector<uint8_t> blade = tools::MotionOnlyMrb(MrbBuilder::SkinnedTriangle());
            for (const char* name : {"111", "121"}) {
                writer.Add(std::string("2019_00_") + name + ".MRB", std::span<const uint8_t>(body));
                writer.Add(std::string("wpn1_blade_01_") + name + ".MRB", std::span<const uint8_t>(blade));
            }
        }
    }
};

// The read-ahead of a reload also reads the motions of the parts that can
// play them, so the action's first play on the main thread finds the part's
// clip in the cache.
TEST_F(PartMotionPreloadTest, ThePartMotionsAreCachedBeforeTheActionPlays) {
    auto made = std::make_unique<CClientBaseChara>();
    CClientBaseChara* npc = made.get();
    mng_->Map(CCharacterManager::kMonsters).emplace(10001, std::move(made));
    npc->SetLive(true);
    npc->SetTypeId(2019);
    npc->SetModelName(1, "2019_00_00_00");
    npc->SetPartName(8, "wpn1_blade_01", true);
    npc->LoadIntoStaging(0xFFFFFFFFu);
    npc->SetStagingReady(true);
    ASSERT_TRUE(npc->CommitLoadedModel());
    ASSERT_TRUE(npc->GetPartModel(8)->IsSkinned()) << "the blade hangs on its bone";

    // Weapon table 0: motion 1 plays "111", motion 2 a missing "999", motion 3 "121".
    const std::string table = "-1,1,2,3\r\n0,111,999,121\r\n";
    mng_->MngTables().LoadActionTables(table.data(), table.size(), nullptr, 0);
    dxMotionCache& cache = GetDeviceWrapper()->motionCache;
    cache.Clear();
    EXPECT_EQ(PreloadActionMotions(*npc), 2) << "without parts the body's alone";
    cache.Clear();
    EXPECT_EQ(PreloadActionMotions(*npc, {8}), 4) << "the body's and the blade's 111 and 121";
    const dxMHMotionCache walk = cache.Find("wpn1_blade_01_121.MRB");
    ASSERT_NE(walk.Get(), nullptr);
    EXPECT_NE(cache.Find("wpn1_blade_01_111.MRB").Get(), nullptr);
    EXPECT_EQ(npc->GetPartModel(8)->channels[0].motion->name, NormalizeResourceName("wpn1_blade_01_111.MRB"))
        << "the part model itself is left as it was";

    EXPECT_TRUE(npc->SetMotionName("121", 0.0f));
    EXPECT_EQ(npc->GetPartModel(8)->channels[0].motion.Get(), walk.Get()) << "the action plays the clip read ahead";
    mng_->MngTables().LoadActionTables(nullptr, 0, nullptr, 0);
}

// The part motion files' prefix by the part's name, the race and the type.
TEST(PartMotionPrefixes, TheNameTheRaceAndTheTypeMakeThePrefix) {
    constexpr uint8_t kNoRace = 0xFF;
    const struct {
        const char* part;
        uint8_t race;
        int32_t type;
        const char* prefix;
    } cases[] = {
        {"wpn1_blade_01", 1, 3, "wpn1_blade_01_"},       // a name of its own: all of it
        {"wpn1_blade_01_02", 1, 3, "wpn1_blade_01_"},    // up to its third underscore
        {"08_01_02", 1, 3, "03_08_01_"},                 // the type and up to the second underscore
        {"08_01_02_03", kNoRace, 3, "08_01_02_"},        // without a race: up to the third underscore
        {"08_01_02", kNoRace, 3, ""},                    // which it must have
        {"0801", 1, 3, ""},
        {"", 1, 3, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PartMotionPrefix(c.part, c.race, c.type), c.prefix) << c.part;
}

// A player's party entry is active when it is listed in the leader's slot.
TEST_F(CharaManagerTest, APlayersPartyEntryIsActiveInTheLeadersSlotOnly) {
    CPartyMng& party = CPartyMng::GetInstance();
    party.SetMember(0, 2, u"Brandt");
    party.SetMember(1, 3, u"Wren");
    struct Case {
        int32_t id;
        bool active;
        const char* why;
    } cases[] = {{2, true, "the leader's slot"}, {3, false, "another slot"}, {4, false, "not in the party"}};
    for (const Case& c : cases) {
        CPlayer* player = AddLoadedPlayer(c.id);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(IsPartyMemberActive(*player), c.active) << c.why;
    }
    party.SetMember(-1, 2, u"Brandt");
    EXPECT_FALSE(IsPartyMemberActive(*mng_->FindPlayer(2))) << "a member who left";
    party.Clear();
}

TEST_F(CharaManagerTest, AMotionChangeBlendsAndAMissingMotionKeepsTheCurrentOne) {
    CPlayer* player = AddLoadedPlayer(1, 1, 1);
    ASSERT_NE(player, nullptr);
    player->Update(0.4f);
    EXPECT_TRUE(player->SetMotionName("121", 200.0f));
    EXPECT_EQ(player->GetMotionName(), "121");
    EXPECT_FLOAT_EQ(player->GetMotionBlend(), 200.0f);
    const dxMotionChannel& channel = player->GetModel()->channels[0];
    EXPECT_EQ(channel.motion->name, NormalizeResourceName("03_00_121.MRB"));
    EXPECT_FALSE(channel.transition.Empty()) << "blends from the pose it had";

    EXPECT_TRUE(player->SetMotionName("999", 200.0f));  // no such file
    EXPECT_EQ(player->GetMotionName(), "121");
    EXPECT_EQ(player->GetRequestedMotionName(), "999");

    // A one-shot action and the looping idle action that follows it.
    player->PlayAction(137, 1, false, false, false);
    EXPECT_EQ(player->GetMotionName(), "137");
    EXPECT_EQ(player->GetMotionMode(), 1);
    player->PlayAction(111, 1, true, false, false);
    EXPECT_EQ(player->GetIdleOverride(), "111");
    EXPECT_EQ(player->GetMotionMode(), 3);
    EXPECT_EQ(channel.flags & 3u, 3u);
}

TEST_F(CharaManagerTest, TheEmptySlotPlaceholderLoadsItsOwnBodyAndMotions) {
    ASSERT_TRUE(mng_->AddPlayer(4, u"", 0xFF, 0xFF, 0xFF, -1, -1, -1, 0xFF, -1, 0, 0, 0, -1, 0));
    CPlayer* slot = mng_->FindOtherPlayer(4);
    ASSERT_NE(slot, nullptr);
    CharaPartsDesc desc;
    desc.modelName = "2018_00_00_00";
    EXPECT_EQ(slot->ApplyPartsDesc(desc, false), CCharacter::kModelNameBit);
    slot->SetScaleVec(0.8f, 0.8f, 0.8f);
    slot->ReloadModel(0xFFFFFFFFu);
    EXPECT_TRUE(slot->GetModel()->parts.empty()) << "shown only once committed";
    mng_->CommitLoadedModels();
    ASSERT_EQ(slot->GetModel()->parts.size(), 1u);
    EXPECT_FLOAT_EQ(slot->GetModel()->local.scale.x, 0.8f);
    EXPECT_TRUE(slot->SetMotionName("135", 300.0f));
    EXPECT_EQ(slot->GetModel()->channels[0].motion->name, NormalizeResourceName("2018_00_135.MRB"));
    // The commit is done: a second one has nothing to swap.
    EXPECT_FALSE(slot->CommitLoadedModel());
}

TEST_F(CharaManagerTest, PartsDescriptionsCopyWhatDiffersAndNullEmpties) {
    CClientBaseChara chara;
    CharaPartsDesc desc;
    desc.modelName = "00_00_00";
    desc.partNames[3] = "07_01_00";
    desc.bodyType = 5;
    EXPECT_EQ(chara.ApplyPartsDesc(desc, false), CCharacter::kModelNameBit | CCharacter::PartBit(3) |
                                                      CCharacter::kBodyIdBit);
    EXPECT_EQ(chara.ApplyPartsDesc(desc, false), 0u);  // nothing differs
    CharaPartsDesc clear;
    clear.partNames[3] = "null";
    EXPECT_EQ(chara.ApplyPartsDesc(clear, false), CCharacter::PartBit(3));
    EXPECT_EQ(chara.GetPartName(3), "");
    EXPECT_EQ(chara.ApplyPartsDesc(CharaPartsDesc{}, false), 0u);  // empty names without force: unchanged
    EXPECT_EQ(chara.GetModelFileName(), "00_00_00");
    chara.ClearPartNames();
    EXPECT_EQ(chara.GetModelFileName(), "");
    EXPECT_EQ(chara.GetBodyId(), 0);
}

TEST_F(CharaManagerTest, ModelAndPartFileNamesFollowTheTypeAndRace) {
    CClientBaseChara chara;
    chara.GetBaseInfo().race = 1;
    chara.GetBaseInfo().sex = 1;
    chara.SetTypeId(3);
    std::string out;
    EXPECT_TRUE(chara.MakeModelFileName("00_00_00", &out, true));
    EXPECT_EQ(out, "03_00_00_00.TXT");
    EXPECT_TRUE(chara.MakeModelFileName("00_00_00", &out, false));
    EXPECT_EQ(out, "01_00_00_00.TXT");
    EXPECT_TRUE(chara.MakeModelFileName("2018_00_00_00", &out, true));
    EXPECT_EQ(out, "2018_00_00_00.TXT");
    EXPECT_FALSE(chara.MakeModelFileName("nounderscore", &out, true));
    // A name whose first '_' is its fourth character is a whole file name.
    EXPECT_TRUE(chara.MakeModelFileName("mon_0001", &out, true));
    EXPECT_EQ(out, "mon_0001.TXT");
    bool female = false;
    chara.MakePartFileName("wpn_01_02", &out, &female);
    EXPECT_EQ(out, "wpn_01_02.TXT");
    EXPECT_FALSE(female);
    chara.MakePartFileName("03_02_50", &out, &female);
    EXPECT_EQ(out, "01_03_02_50.TXT");
    EXPECT_TRUE(female);

    std::string a = "01_00_00", b = "null", c;
    CClientBaseChara::ApplyBodyNumber(7, a, b, c);
    EXPECT_EQ(a, "01_00_07");
    EXPECT_EQ(b, "null");
    CClientBaseChara::ApplyBodyNumber(1000, a, b, c);
    EXPECT_EQ(a, "01_00_07");
    CClientBaseChara::ApplyBodyNumber(123, a, b, c);
    EXPECT_EQ(a, "01_00_123") << "three digits in full";
}

TEST_F(CharaManagerTest, FullEquipmentWithAZeroIdIsRefusedButStillDressesTheCharacter) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    const uint32_t ids[] = {0, 0, 0};
    EXPECT_FALSE(player->ApplyEquipment(ids, 3, true, true, 0, false));
    mng_->CommitLoadedModels();
    EXPECT_EQ(player->GetModelFileName(), "00_00_00");
    EXPECT_FALSE(player->GetModel()->parts.empty());
}

TEST_F(CharaManagerTest, ARayThroughAPlayerPicksItAndTheNearerOfTwoWins) {
    CPlayer* near = AddLoadedPlayer(1);
    CPlayer* far = AddLoadedPlayer(2);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    far->SetPosition(0, 0, 200);
    far->Update(0.0f);
    // The sample figure's box: centre (0, 82.5, 0), 62 x 165 x 22.
    const dxRay ray{{0.0f, 82.5f, -500.0f}, {0, 0, 1}};
    EXPECT_EQ(mng_->PickPlayer(ray), 1);
    uint32_t kind = 99;
    float distance = 0;
    EXPECT_EQ(mng_->PickChara(ray.origin, ray.direction, kKindPlayers, &kind, &distance), near);
    EXPECT_EQ(kind, kKindPlayers);
    EXPECT_NEAR(distance, 489.0f, 1e-2f);
    EXPECT_EQ(mng_->PickChara(ray.origin, ray.direction, kKindFurniture, &kind, nullptr), nullptr);
    EXPECT_EQ(kind, 0u);
    EXPECT_EQ(mng_->PickPlayer(dxRay{{200.0f, 82.5f, -500.0f}, {0, 0, 1}}), -1);
    near->SetPosition(0, 0, 400);
    near->Update(0.0f);
    EXPECT_EQ(mng_->PickPlayer(ray), 2);
}

TEST_F(CharaManagerTest, TheCharacterPassDrawsThePlayersModelWithItsBoneConstants) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    player->SetPosition(100, 0, 0);
    player->Update(0.0f);
    CCamera& camera = GetMainCamera();
    camera.Init();
    camera.SetMode(kCameraModeManual);
    camera.SetEyePosition(1, 0, -20);
    camera.SetOrientation(Quaternion{0, 0, 0, 1});
    camera.Apply();
    device_->ClearCalls();
    mng_->DrawCharacters(nullptr, nullptr);
    const auto draws = CallsNamed("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 2u);
    // The figure (six boxes, six faces of four corners each) and its badge (two boxes).
    std::vector<uint64_t> corners{static_cast<uint64_t>(draws[0].args[2]), static_cast<uint64_t>(draws[1].args[2])};
    std::sort(corners.begin(), corners.end());
    EXPECT_EQ(corners, (std::vector<uint64_t>{48u, 144u}));
    const auto shaders = CallsNamed("SetVertexShader");
    ASSERT_FALSE(shaders.empty());
    EXPECT_EQ(shaders.back().args[0], blendToon_->handle);
    // Bone slot 0 (the root, unmoved by the idle motion at its start): the
    // transposed world rows, the player's position in the fourth column.
    std::vector<float> bones(12);
    device_->GetVertexShaderConstant(48, bones.data(), 3);
    EXPECT_EQ(bones, (std::vector<float>{1, 0, 0, 100, 0, 1, 0, 0, 0, 0, 1, 0}));
    std::vector<float> diffuse(4);
    device_->GetVertexShaderConstant(15, diffuse.data(), 1);
    EXPECT_FLOAT_EQ(diffuse[0], 0.9f);  // the description's colour
    EXPECT_EQ(CharaModelDrawList().Count(), 0u);

    // Hidden other players are not queued.
    mng_->SetHiddenKindMask(0x4);
    device_->ClearCalls();
    mng_->DrawCharacters(nullptr, nullptr);
    EXPECT_TRUE(CallsNamed("DrawIndexedPrimitive").empty());
}

}  // namespace

namespace {

TEST(MotionEvents, TextsSplitIntoCommandsAtCommasAndTheLastCharacter) {
    using Commands = std::vector<std::vector<std::string>>;
    EXPECT_EQ(SplitMotionEvent("EFF 1001 1002,SE 12"), (Commands{{"EFF", "1001", "1002"}, {"SE", "12"}}));
    EXPECT_EQ(SplitMotionEvent("EFF 1001 "), Commands{});  // a trailing space drops the command
    EXPECT_EQ(SplitMotionEvent("HIT"), (Commands{{"HIT"}}));
    EXPECT_EQ(SplitMotionEvent("DELEFF,"), (Commands{{"DELEFF"}}));
    EXPECT_EQ(SplitMotionEvent(""), Commands{});
}

TEST_F(CharaManagerTest, EffectEventsPlayAtTheCharacterUntilDeleted) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    CEffectManager& effects = CEffectManager::Instance();
    const int32_t self = player->GetObjectIdSigned();
    player->DispatchMotionEvent(0.0f, "EFF 1001 1002,SE 12");
    ASSERT_EQ(player->EventEffects().size(), 2u);
    EXPECT_EQ(GetRunningEffectNumber(player->EventEffects()[1]), 1002);
    const int32_t first = player->EventEffects()[0];
    EXPECT_EQ(effects.GetOwner(first), self) << "the character owns its event effects";
    // "DELEFF" takes every effect of the character of that kind, also one an
    // event did not start; an effect of another kind stays until it goes.
    const Vector3 at = player->GetPosition();
    const int32_t secondary = effects.PlayEffectWithTarget(1003, at, self, self, 2, -1.0f, false, nullptr);
    const int32_t other = effects.PlayEffectWithTarget(1004, at, self, self, 1, -1.0f, false, nullptr);
    player->DispatchMotionEvent(0.0f, "DELEFF");
    EXPECT_TRUE(player->EventEffects().empty());
    EXPECT_EQ(GetRunningEffectNumber(first), -1);
    EXPECT_EQ(GetRunningEffectNumber(secondary), -1);
    EXPECT_EQ(GetRunningEffectNumber(other), 1004);
    player->RemoveAllEffects();
    EXPECT_EQ(GetRunningEffectNumber(other), -1) << "a character's own effects go with it";
    // The sample motion's event ("half" at 500 ms) is raised by the frame's
    // animation and popped and dropped by the next frame.
    player->FrameUpdate(0.6f);
    player->FrameUpdate(0.0f);
    CToonModel::Event event;
    EXPECT_FALSE(player->PopModelEvent(&event));
}

TEST_F(CharaManagerTest, TheOwnPlayerIsPlacedOnItsCellAfterAMapLoad) {
    EXPECT_FALSE(mng_->PlaceMyPlayer(1, 1, 0));
    ASSERT_TRUE(mng_->CreateMyPlayer(5, u"Me", {}, {}, 0, 0, 0, 0, 0));
    CMyPlayerChara* me = mng_->GetMyPlayerChara();
    me->SetActionState(3);
    me->SetHeightOffsetMode(1);  // rising away on a return warp
    me->FrameUpdate(0.5f);
    ASSERT_GT(me->GetHeightOffsetValue(), 0.0f);
    ASSERT_TRUE(mng_->PlaceMyPlayer(2, 3, 2));
    EXPECT_EQ(me->GetActionState(), 0);
    me->FrameUpdate(0.5f);
    EXPECT_FLOAT_EQ(me->GetHeightOffsetValue(), 0.0f);
    EXPECT_FLOAT_EQ(me->GetPosition().y, 0.0f);
    EXPECT_EQ(me->GetMotion(), 1);
    EXPECT_FLOAT_EQ(me->GetPosition().x, 250.0f);
    EXPECT_FLOAT_EQ(me->GetPosition().z, 350.0f);
    EXPECT_FLOAT_EQ(me->GetDirection(), 90.0f);
    EXPECT_NEAR(me->GetRotation().y, std::sin(3.14159265f / 4), 1e-5f);  // turned, not only told
    EXPECT_EQ(me->GetCellY(), 3);
    CGroundAttribute::SetGridSize(10, 10);
    ASSERT_TRUE(mng_->PlaceMyPlayer(2, 3, 0));
    EXPECT_FLOAT_EQ(me->GetPosition().x, 250.0f - 500.0f);
    EXPECT_FLOAT_EQ(me->GetPosition().z, 500.0f - 350.0f);
}

TEST_F(CharaManagerTest, TheGameModelsReachTheCharactersAndTheEffectsOnceInstalled) {
    InstallCharaModelWorld(true);
    InstallModelEffects(true);
    ASSERT_NE(GetModelWorld(), nullptr);
    mng_->SetShadowType(2);
    EXPECT_TRUE(GetModelWorld()->ShadowOptionOn());
    mng_->SetShadowType(1);  // blobs reach the ground through the texture as well
    EXPECT_TRUE(GetModelWorld()->ShadowOptionOn());
    mng_->SetShadowType(0);
    EXPECT_FALSE(GetModelWorld()->ShadowOptionOn());
    dxModelEffects* effects = GetEffectManager();
    ASSERT_NE(effects, nullptr);
    const int32_t instance = effects->PlayModelEffect(77, 1, 1, 0, 1.0f, {0, 0, 0});
    EXPECT_EQ(GetRunningEffectNumber(instance), 77);
    effects->StopInstance(instance);
    EXPECT_EQ(GetRunningEffectNumber(instance), -1);
    InstallCharaModelWorld(false);
    InstallModelEffects(false);
    EXPECT_EQ(GetModelWorld(), nullptr);
    EXPECT_EQ(GetEffectManager(), nullptr);
}

}  // namespace

namespace {

TEST_F(CharaManagerTest, AFadingPlayerIsDrawnInTheTranslucentPassDepthFirst) {
    CPlayer* player = AddLoadedPlayer(1);
    ASSERT_NE(player, nullptr);
    player->StartFade(1, 0.7f);
    EXPECT_FLOAT_EQ(player->GetAlpha(), 0.0f);
    player->UpdateFade(0.35f);
    EXPECT_NEAR(player->GetAlpha(), 0.5f, 1e-4f);
    device_->ClearCalls();
    mng_->DrawCharacters(nullptr, nullptr);
    EXPECT_TRUE(CallsNamed("DrawIndexedPrimitive").empty()) << "not in the opaque pass";
    DrawCharactersTranslucent();
    EXPECT_EQ(CallsNamed("DrawIndexedPrimitive").size(), 4u);  // depth, then colour, of the figure and its badge
    bool colourOff = false;
    bool depthWritesOff = false;
    for (const auto& c : CallsNamed("SetRenderState")) {
        if (c.args[0] == platform::gfx::D3DRS_COLORWRITEENABLE && c.args[1] == 0) colourOff = true;
        if (c.args[0] == platform::gfx::D3DRS_ZWRITEENABLE && c.args[1] == 0) depthWritesOff = true;
    }
    EXPECT_TRUE(colourOff);
    EXPECT_TRUE(depthWritesOff);
    EXPECT_EQ(CharaTranslucentDrawList().Count(), 0u);

    // Faded in: opaque again. A dead character that fades out leaves the world.
    player->UpdateFade(1.0f);
    EXPECT_EQ(player->GetFadeMode(), 0);
    EXPECT_FLOAT_EQ(player->GetAlpha(), 1.0f);
    player->SetDead(true);
    player->StartFade(2, 0.5f);
    player->UpdateFade(0.6f);
    EXPECT_FALSE(player->IsLive());
}

}  // namespace

namespace {

TEST(CharaRoot, ScaleChangesStartFromThePreviousTarget) {
    CCharacter chara;
    chara.StartScaleChange(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(chara.GetCurrentScale(), 2.0f);  // no duration: the target at once
    chara.StartScaleChange(4.0f, 1000.0f);
    chara.AdvanceScaleChange(0.25f);
    EXPECT_FLOAT_EQ(chara.GetCurrentScale(), 2.5f);
    chara.StartScaleChange(1.0f, 1000.0f);  // from the previous target (4), not the shown 2.5
    chara.AdvanceScaleChange(0.5f);
    EXPECT_FLOAT_EQ(chara.GetCurrentScale(), 2.5f);
    chara.AdvanceScaleChange(5.0f);  // capped at the duration
    EXPECT_FLOAT_EQ(chara.GetCurrentScale(), 1.0f);
}

TEST(CharaRoot, ASmoothTurnReachesItsTargetInAQuarterSecond) {
    CCharacter chara;
    chara.SetCharaRotation(YawQuaternion(90.0f), true);
    EXPECT_FLOAT_EQ(chara.GetCurrentRotation().w, 1.0f);  // not turned yet
    chara.AnimateBody(0.1f, false);
    EXPECT_GT(chara.GetCurrentRotation().y, 0.0f);
    EXPECT_LT(chara.GetCurrentRotation().y, YawQuaternion(90.0f).y);
    chara.AnimateBody(0.25f, false);
    EXPECT_NEAR(chara.GetCurrentRotation().y, YawQuaternion(90.0f).y, 1e-6f);
    EXPECT_NEAR(chara.GetModel()->local.rotation.w, YawQuaternion(90.0f).w, 1e-6f);
}

TEST(CharaRoot, TheDefaultBoxIsAddedOnceAndAnEmptyStagingSetIsNotCommitted) {
    CClientBaseChara chara;
    chara.AddCollisionBox(nullptr);
    chara.AddCollisionBox(nullptr);
    EXPECT_EQ(chara.GetModel()->CollisionBoxCount(), 1u);
    chara.SetStagingReady(true);
    EXPECT_FALSE(chara.CommitLoadedModel());
    // A mask of part bits alone, without a body, loads nothing.
    chara.AssignPartName(0, "02_00_01");
    chara.LoadIntoStaging(CCharacter::PartBit(0));
    EXPECT_TRUE(chara.GetStagingModel()->parts.empty());
}

}  // namespace

namespace {

TEST_F(CharaManagerTest, TheHoverListTakesWhatTheRayHitsNearestToTheCameraFirst) {
    CPlayer* near = AddLoadedPlayer(1);
    CPlayer* far = AddLoadedPlayer(2);
    CPlayer* hidden = AddLoadedPlayer(3);
    ASSERT_TRUE(near && far && hidden);
    far->SetPosition(0, 0, 300);
    hidden->SetPosition(0, 0, 150);
    hidden->SetStatusWord(1, CClientBaseChara::kStatusHidden);
    for (CPlayer* p : {near, far, hidden}) p->Update(0.0f);
    GetMainCamera().Init();
    GetMainCamera().SetEyePosition(0, 82.5f, -500);
    ASSERT_TRUE(mng_->CreateMyPlayer(9, u"Me", {}, {}, 0, 0, 0, 0, 0));

    const dxRay ray{{0.0f, 82.5f, -500.0f}, {0, 0, 1}};
    EXPECT_EQ(mng_->PickFirstUnderRay(ray), 1);
    EXPECT_EQ(mng_->GetHoverPickCount(), 2);  // the player hidden by its state is not listed
    EXPECT_EQ(mng_->GetHoverPickId(1), 2);
    EXPECT_EQ(mng_->GetHoverPickId(2), 0);
    EXPECT_EQ(mng_->GetHoverPick(64), nullptr);
    EXPECT_EQ(mng_->FindPickedByKinds(kKindOtherPlayer), 1);
    EXPECT_EQ(mng_->FindPickedByKinds(kKindOwnPlayer | kKindMonsters), 0);
    EXPECT_EQ(mng_->PickFirstUnderRay(dxRay{{900.0f, 35.0f, -500.0f}, {0, 0, 1}}), -1);

    // Placed furniture (and the farm plots among it) is offered too.
    auto made = std::make_unique<CFurniture>();
    CFurniture* piece = made.get();
    mng_->Map(CCharacterManager::kFurniture)[60001] = std::move(made);
    piece->SetObjectId(60001);
    piece->SetLive(true);
    piece->GetBaseInfo() = far->GetBaseInfo();
    piece->StartFade(0, 0.7f);
    piece->RebuildParts();
    piece->ReloadModel(0xFFFFFFFFu);
    mng_->CommitLoadedModels();
    piece->SetPosition(600, 0, 0);
    piece->Update(0.0f);
    piece->SetRangeFlags(true, true, true);
    ASSERT_TRUE(piece->IsDrawReady());
    EXPECT_EQ(mng_->PickFirstUnderRay(dxRay{{600.0f, 82.5f, -500.0f}, {0, 0, 1}}), 60001);
    mng_->ClearHoverPick();

    // The list holds 64 distinct characters at most.
    std::vector<std::unique_ptr<CCharacter>> many;
    for (int i = 0; i < 70; ++i) many.push_back(std::make_unique<CCharacter>());
    for (auto& c : many) mng_->AddToHoverPick(c.get());
    mng_->AddToHoverPick(many[0].get());
    EXPECT_EQ(mng_->GetHoverPickCount(), CCharaMngForCli::kHoverMax);
    EXPECT_EQ(mng_->GetHoverPick(63), many[63].get());
    mng_->ClearHoverPick();
}

// The task's preparation of the display leaves the ten preview slots with
// their rows, so a window figure is found by its slot before any window
// attached to it, and the hover highlight starts over.
TEST_F(CharaManagerTest, DisplayPreparationBuildsThePreviewSlotsAndResetsTheHover) {
    GetCharaHoverPulse() = CharaHoverPulse{7, 0.6f, -1, 3.0f};
    mng_->InitDisplayResources();
    for (int32_t slot = 0; slot < CCharaMngForCli::kPreviewSlots; ++slot) {
        const CCharaMngForCli::PreviewSlot* entry = mng_->GetPreviewSlot(slot);
        ASSERT_NE(entry, nullptr) << slot;
        EXPECT_GE(entry->objectId, 320020) << slot;
    }
    EXPECT_EQ(mng_->GetPreviewSlot(0)->objectId, 320020);
    EXPECT_EQ(mng_->GetPreviewSlot(9)->objectId, 320032);
    const CharaHoverPulse& hover = GetCharaHoverPulse();
    EXPECT_EQ(hover.targetId, 0);
    EXPECT_FLOAT_EQ(hover.pulse, 0.0f);
    EXPECT_EQ(hover.direction, 0);
    EXPECT_FLOAT_EQ(hover.speed, 0.0f);
    EXPECT_EQ(mng_->GetHoverTargetId(), -1);
}

// Logging out leaves nothing of the character for the next one: its sign
// board's text goes with it.
TEST_F(CharaManagerTest, LoggingOutForgetsTheOwnSignBoardText) {
    CCharaMngForCli::OwnSignBoardText() = u"Selling apples";
    mng_->ResetForLogout();
    EXPECT_EQ(CCharaMngForCli::OwnSignBoardText(), u"");
    EXPECT_EQ(mng_->GetMyPlayerId(), -1);
}

}  // namespace
