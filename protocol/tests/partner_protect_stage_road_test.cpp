// The partner-protect stage's combat NPCs on the road a player takes: the
// realm's stage records come in through the receive table, the right-click
// menu of the wall the party placed offers to break it (the guarded gate
// stone, a fixed wall and any combat NPC off the stage map do not), the
// entry sends 9083 with the wall's id, and the wall's fall (the realm's
// answer, its death in the state words) plays its flash and hides it; the
// gate stone falls with its own look-change flash.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "chara/chara_world.h"
#include "data/partner_tables.h"
#include "game/partner_protect.h"
#include "game/right_menu_commands.h"
#include "game/right_menu_queries.h"
#include "game/right_menus.h"
#include "protocol/field_appearance.h"
#include "protocol/field_objects.h"
#include "protocol/tests/effect_messages_fixture.h"
#include "protocol/tests/game_message_fixture.h"
#include "session/game_msg_ids.h"
#include "session/tests/game_peer_connection.h"
#include "tools/partner_protect_samples.h"
#include "tools/realm/layout_records.h"
#include "tools/realm/own_states.h"
#include "tools/realm/partner_protect_realm.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;
using protocol_test::kOwnId;
using realm::LayoutRecord;

constexpr uint32_t kDeadBit = 0x200;  // state word 0
// The entry stands after command 100 in the menus below. The same number goes to
// RunRightMenuCommand, so the menu check and the send check cover one command.
constexpr int32_t kBreakCommand = 196;
constexpr int32_t kWallFlash = 8015;
constexpr int32_t kStoneFlash = 9235;

// The map kind is a plain field, so a test can leave the stage map between two steps by assigning
// it. Kind 17 is the stage map here and kind 1 stands for another map.
struct StageMapWorld : CharaWorld {
    int32_t kind = 17;
    int32_t GetMapKind() const override { return kind; }
};

// Opens the menu for the character and lists its commands in order. An empty result means no menu
// opened, so an expected {100} also proves that the menu did open.
std::vector<int32_t> MenuCommands(int32_t id) {
    std::vector<int32_t> out;
    if (!RightClickMenu(id)) return out;
    for (const RightMenuItem& item : GetRightMenuState().items) out.push_back(item.command);
    return out;
}

// All eleven state words travel in one record, so the ten others arrive as zero along with the
// dead bit in word 0.
std::vector<uint8_t> Dies(uint32_t objectId) {
    std::array<uint32_t, 11> words{};
    words[0] = kDeadBit;
    return realm::StateWordsRecord(objectId, words);
}

class PartnerProtectStageRoadTest : public protocol_test::GameMessageTestOn<protocol_test::EffectMessagesTest> {
protected:
    // The two sample tables and the stage entry id must be in place before the stage records
    // arrive, and the connection needs its client before the peer can send to it.
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseEffects({kWallFlash, kStoneFlash});
        SetCharaWorld(&world_);
        const std::string skills = tools::PartnerProtectSampleSkillRows();
        ASSERT_TRUE(CPartnerProtectSkillContainer::Instance().Load(skills.data(), skills.size()));
        const std::string stages = tools::PartnerProtectSampleStageRows();
        ASSERT_TRUE(CPartnerProtectContainer::Instance().Load(stages.data(), stages.size()));
        CPartnerProtectMng::Rooms().current.stageEntryId = 1;  // the gate stone's stage
        InstallRightMenuQueries();
        // Set after the install so that this callback is the one left in place. It shows nothing;
        // the tests read the opened menu from GetRightMenuState instead.
        GetMenuQueries().show = [](const RightMenuState&) {};
        connection_.Open();
        ASSERT_TRUE(PollUntil([this] { return connection_.Peer().HasClient(); }));
        ASSERT_NE(EnterOwnPlayer(), nullptr);
    }
    // The world is a member of this fixture, so the global pointer to it is cleared before the
    // fixture goes. The tables and the stage manager are singletons that outlive a test, so each
    // is put back to its empty state.
    void TearDown() override {
        connection_.Close();
        GetMenuQueries() = MenuQueries{};
        ClearRightMenu();
        SetCharaWorld(nullptr);
        CPartnerProtectMng::Reset();
        CPartnerProtectSkillContainer::Instance() = CPartnerProtectSkillContainer{};
        CPartnerProtectContainer::Instance() = CPartnerProtectContainer{};
        GameMessageTestOn::TearDown();
    }
    // The realm's stage start, over the connection.
    void StageStarts() {
        // A failed assertion in this loop leaves StageStarts and not the calling test, which then
        // goes on and fails at its own lookups.
        for (const std::vector<uint8_t>& record : realm::PartnerProtectRealm::StageStartRecords(kOwnId))
            ASSERT_TRUE(connection_.Peer().Send(record));
        // Sending does not mean handled. The partner turning up among the pets is the sign that
        // the stage records have reached the character manager.
        ASSERT_TRUE(PollUntil([] { return CCharaMngForCli::Get()->FindPet(realm::kRealmProtectPartnerId) != nullptr; }));
    }
    // Sends the record and waits until the combat NPC is no longer live.
    bool FallsAfter(const std::vector<uint8_t>& record, uint32_t id) {
        // Looked up before the record goes out, because a fallen NPC is no longer found as a live
        // character. The poll then watches this same object. With an unknown id the record is
        // still sent, but the result is false without any waiting.
        CCharacter* npc = CCharaMngForCli::Get()->FindByIdAndMask(static_cast<int32_t>(id), kKindCombatNpcs);
        return connection_.Peer().Send(record) && npc != nullptr &&
               PollUntil([npc] { return !static_cast<CClientBaseChara*>(npc)->IsLive(); });
    }
    StageMapWorld world_;
    game_peer_test::GamePeerConnection connection_;
};

TEST_F(PartnerProtectStageRoadTest, TheWallsMenuBreaksItAndItLeavesTheStageWithItsFlash) {
    StageStarts();
    const int32_t wall = static_cast<int32_t>(realm::kRealmProtectWallId);
    const int32_t stone = static_cast<int32_t>(realm::kRealmProtectTargetId);
    // Settles which of the two NPCs is the guarded one before their menus are compared.
    ASSERT_EQ(CPartnerProtectMng::ProtectedTargetId(), stone);

    EXPECT_EQ(MenuCommands(wall), (std::vector<int32_t>{100, kBreakCommand})) << "the party's wall";
    EXPECT_EQ(MenuCommands(stone), (std::vector<int32_t>{100})) << "the stage's guarded type stays";
    // Parse handles the record in place, so the next menu already sees the value and no polling is
    // needed. The 0 sent afterwards makes the wall breakable again, so that the following check
    // depends on the map kind alone.
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcValueMsg>(realm::kRealmProtectWallId, 1u)), 0);
    EXPECT_EQ(MenuCommands(wall), (std::vector<int32_t>{100})) << "a fixed wall (state value 1)";
    ASSERT_EQ(Parse(LayoutRecord<CombatNpcValueMsg>(realm::kRealmProtectWallId, 0u)), 0);
    world_.kind = 1;
    EXPECT_EQ(MenuCommands(wall), (std::vector<int32_t>{100})) << "off the stage map";
    world_.kind = 17;

    // Opened once more on the stage map, since the last menu was built off it and had no break
    // entry to run.
    ASSERT_EQ(MenuCommands(wall), (std::vector<int32_t>{100, kBreakCommand}));
    RunRightMenuCommand(kBreakCommand, wall);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(kGameMsgPartnerProtectBreak);
    ASSERT_NE(sent, nullptr);
    // Two bytes come before the wall's id, which is four bytes in big-endian order: 2 + 4 = 6.
    ASSERT_EQ(sent->size(), 6u);
    EXPECT_EQ(Be32(*sent, 2), realm::kRealmProtectWallId);

    CClientBaseChara* wallNpc = CCharaMngForCli::Get()->FindCombatNpc(wall);
    ASSERT_NE(wallNpc, nullptr);
    // Taken while the wall still stands, to compare with the place of the flash later.
    const Vector3 at = wallNpc->GetPosition();
    // The test plays the realm's part here: the dead bit in the state words brings the wall down.
    ASSERT_TRUE(FallsAfter(Dies(realm::kRealmProtectWallId), realm::kRealmProtectWallId));
    const std::vector<int32_t> flashes = LiveEffects(kWallFlash);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_TRUE(LiveEffects(kStoneFlash).empty());
    float x = 0, y = 0, z = 0;
    CEffectManager::Instance().FindEffect(flashes[0])->GetPosition(&x, &y, &z);
    // Height is read but not compared; the flash has to match the wall on x and z within 0.01.
    EXPECT_NEAR(x, at.x, 0.01f);
    EXPECT_NEAR(z, at.z, 0.01f);
    // The owner is -1 and not the wall's id, so the flash is not tied to the character being
    // hidden.
    EXPECT_EQ(CEffectManager::Instance().GetOwner(flashes[0]), -1);
    EXPECT_NE(wallNpc->GetModel()->flags & dxModel::kHidden, 0u) << "the wall is hidden";
    EXPECT_EQ(CCharaMngForCli::Get()->FindChara(wall), nullptr) << "and no longer found as a live character";

    // The stone falls by the same kind of record but shows its own effect. The wall's count
    // staying at 1 proves that the second fall added no second wall flash.
    ASSERT_TRUE(FallsAfter(Dies(realm::kRealmProtectTargetId), realm::kRealmProtectTargetId));
    EXPECT_EQ(LiveEffects(kStoneFlash).size(), 1u) << "the guarded stone's own flash";
    EXPECT_EQ(LiveEffects(kWallFlash).size(), 1u);
}

TEST_F(PartnerProtectStageRoadTest, OffTheStageMapAFallingCombatNpcStaysWithoutAFlash) {
    // Switched before the stage starts, so the NPCs are also created off the stage map.
    world_.kind = 1;
    StageStarts();
    // FallsAfter would not do here, as it waits for the NPC to stop being live, which must not
    // happen in this test. The record is sent directly and the poll waits for IsDead.
    ASSERT_TRUE(connection_.Peer().Send(Dies(realm::kRealmProtectWallId)));
    CClientBaseChara* wallNpc = CCharaMngForCli::Get()->FindCombatNpc(static_cast<int32_t>(realm::kRealmProtectWallId));
    ASSERT_NE(wallNpc, nullptr);
    ASSERT_TRUE(PollUntil([wallNpc] { return wallNpc->IsDead(); }));
    // Dead and live are separate states: the dead bit has arrived, yet the NPC keeps its place
    // because the map is not the stage map.
    EXPECT_TRUE(wallNpc->IsLive());
    EXPECT_TRUE(LiveEffects(kWallFlash).empty());
    EXPECT_TRUE(LiveEffects(kStoneFlash).empty());
}

}  // namespace
