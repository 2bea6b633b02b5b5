// An NPC taking the picture of the own player's partner through the game
// receive table: the partner item in equipment slot 18 picks the picture
// (pet row for a robot ride pet, else the monster behind its stored item or
// its partner row); without a partner, a row or a picture the NPC stays as
// it was, and an NPC that is not there is dropped with a log line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/util/item_record.h"
#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/partner_tables.h"
#include "data/monster_npc_tables.h"
#include "data/pet_tables.h"
#include "data/picture_table.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "tools/realm/event_script_records.h"

namespace {

constexpr uint32_t kNpcId = 30001;
constexpr uint32_t kPartnerSerial = 7700;
constexpr int32_t kPartnerItem = 9001;     // a partner, model 501
constexpr int32_t kRobotItem = 9002;       // a robot ride pet, model 601
constexpr int32_t kMonsterStone = 9003;    // stands for monster 7001
constexpr int32_t kPicturelessPartner = 9004;  // a partner, model 502 whose picture is missing
constexpr int32_t kPlainStone = 9005;          // stands for no monster
constexpr int32_t kRowlessPartner = 9006;      // a partner, model 503 without a row

class NpcPartnerLookTest : public protocol_test::GameMessageTestOn<game_test::LogFixture> {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        ASSERT_NE(EnterOwnPlayer(), nullptr);
        game_test::LoadItems({{kPartnerItem, "PARTNER", {{1, "501"}}},
                              {kRobotItem, "RIDE_PET_ROBOT", {{1, "601"}}},
                              {kMonsterStone, "PETFOOD", {{168, "7001"}}},
                              {kPicturelessPartner, "PARTNER", {{1, "502"}}},
                              {kPlainStone, "PETFOOD", {{168, "7999"}}},
                              {kRowlessPartner, "PARTNER", {{1, "503"}}}});
        Load(pictures_, "4001,,,,,P4001.TXT\n4002,,,,,P4002.TXT\n4003,,,,,P4003.TXT\n");
        const std::string monsters = "7001,Slime,4003\n";
        ASSERT_TRUE(monsters_.Load(monsters.data(), monsters.size()));
        const std::string partners = "501,Fox,4001\n502,Owl,4999\n";
        ASSERT_TRUE(CPartnerTables::Instance().LoadPartnerTable(partners.data(), partners.size()));
        const std::string pets = "601,Robo,4002\n";
        ASSERT_TRUE(LoadPetTable(GetPetTable(), pets.data(), pets.size()));
        CCharaMngForCli::Tables().pictureTable = &pictures_;
        CCharaMngForCli::Tables().monsterTable = &monsters_;
        CCharaMngForCli* manager = CCharaMngForCli::Get();
        npc_ = manager->GetOrCreateNpc(manager->Map(CCharacterManager::kNpcs), static_cast<int32_t>(kNpcId));
        ASSERT_NE(npc_, nullptr);
        npc_->SetLive(true);
    }
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        CCharaMngForCli::Tables() = CharaTableRefs{};
        CPartnerTables::Instance().Clear();
        GetPetTable().clear();
        GameMessageTestOn::TearDown();
    }
    static void Load(CPictContainer& table, const std::string& rows) {
        ASSERT_TRUE(table.Load(rows.data(), rows.size(), 932, 0));
    }
    static void WearPartner(int32_t itemId, uint32_t storedItem) {
        CItemManager::Instance().ClearAll();
        if (itemId == 0) return;
        ItemRecord r{};
        r.Serial = kPartnerSerial;
        r.ItemId = static_cast<uint32_t>(itemId);
        r.Count = 1;
        r.Place = kEquipPet;
        r.ItemFlags = kItemRecordIdentified;
        r.Value0 = storedItem;
        ASSERT_NE(CItemManager::Instance().PutItemRecord(r), 0u);
        ASSERT_NE(CItemManager::Instance().GetEquipSlot(kEquipPet), nullptr);
    }

    CPictContainer pictures_;
    CMonsterContainer monsters_;
    CNPC* npc_ = nullptr;
};

TEST_F(NpcPartnerLookTest, ThePartnerItemPicksThePicture) {
    struct Case {
        int32_t item;
        uint32_t stored;
        const char* part;  // the NPC's first part afterwards
    };
    const Case cases[] = {
        {kPartnerItem, 0, "P4001.TXT"},
        {kPartnerItem, 0, "P4001.TXT"},  // again, while the NPC is hidden
        {kPartnerItem, kMonsterStone, "P4003.TXT"},   // the monster behind the stored item wins
        {kPartnerItem, kPlainStone, "P4001.TXT"},     // a stored item without a monster row
        {kPartnerItem, 123456, "P4001.TXT"},          // a stored item the table lacks
        {kRobotItem, 0, "P4002.TXT"},                 // the pet row by the model number
        {kRobotItem, kMonsterStone, "P4002.TXT"},
        {kRowlessPartner, 0, "BEFORE"},               // no partner row
        {kPicturelessPartner, 0, "BEFORE"},           // a row whose picture is missing
        {0, 0, "BEFORE"},                             // no partner worn
    };
    for (const Case& c : cases) {
        npc_->SetLive(&c != &cases[1]);
        WearPartner(c.item, c.stored);
        npc_->AssignPartName(0, "BEFORE");
        EXPECT_EQ(Parse(realm::NpcPartnerLookRecord(kNpcId)), 0);
        EXPECT_EQ(npc_->GetPartName(0), c.part) << c.item << " storing " << c.stored;
    }
}

TEST_F(NpcPartnerLookTest, AnNpcThatIsNotThereIsDroppedWithALogLine) {
    WearPartner(kPartnerItem, 0);
    npc_->AssignPartName(0, "BEFORE");
    for (uint32_t id : {kNpcId + 1, 0x80000000u}) {
        EXPECT_EQ(Parse(realm::NpcPartnerLookRecord(id)), 0);
        const std::string line = "partner look for NPC " + std::to_string(id);
        EXPECT_NE(ClientLogText().find(std::u16string(line.begin(), line.end())), std::u16string::npos);
    }
    std::vector<uint8_t> cut = realm::NpcPartnerLookRecord(kNpcId);
    cut.resize(cut.size() - 1);
    EXPECT_EQ(Parse(cut), 0);
    EXPECT_EQ(npc_->GetPartName(0), "BEFORE");
    EXPECT_EQ(Parse(realm::NpcPartnerLookRecord(kNpcId)), 0);
    EXPECT_EQ(npc_->GetPartName(0), "P4001.TXT") << "the connection goes on";
}

}  // namespace
