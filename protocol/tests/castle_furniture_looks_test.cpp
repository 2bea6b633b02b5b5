// The castle's furniture characters as the messages make them: booths with
// the clerk beside them, attraction units, the castle and farm plots, their
// look changes and the castle taken away, read off the furniture map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chara/chara_kinds.h"
#include "chara/chara_manager.h"
#include "data/castle_tables.h"
#include "data/guide_farm_tables.h"
#include "data/monster_npc_tables.h"
#include "data/picture_table.h"
#include "field/castle_lists.h"
#include "game/castle_state.h"
#include "game/tests/game_fixture.h"
#include "protocol/castle_objects.h"
#include "protocol/expansions.h"
#include "protocol/farm.h"
#include "protocol/tests/housing_fixture.h"
#include "tools/realm/layout_records.h"
#include "windows/castle/castle_windows.h"
#include "windows/item/set_expansion_window.h"

namespace {

using realm::ByteList;
using realm::LayoutRecord;
using realm::U16List;

// These ids join three sources: the item type from LoadItems, the furniture row from FurnitureRow,
// and the item field of the messages. An id missing from one of them leaves its piece without that
// part of its data.
constexpr int32_t kCastleItem = 800;
constexpr int32_t kBoothItem = 802;
constexpr int32_t kUnitItem = 803;
// A booth's companion object has the booth's id plus 10000, so the clerk of 80001 is 90001. Keep
// new object ids clear of that second range.
constexpr int32_t kBooth = 80001;
constexpr int32_t kBareBooth = 80002;
constexpr int32_t kUnit = 85001;

// A furniture.csv row of the item: its picture, scale 1, no frame, no free
// rotation, row bytes (0, 0, 0).
std::string FurnitureRow(int32_t itemId, int32_t picture) {
    // Writes six fields, then fourteen zeros from the loop, so a row has 20 columns.
    // FurnitureRow(800, 9001) starts "800,Piece,9001,,,1".
    std::string row = std::to_string(itemId) + ",Piece," + std::to_string(picture) + ",,,1";
    for (int k = 6; k < 20; ++k) row += ",0";
    return row + "\n";
}

// Loads small item, picture, furniture, NPC and farm tables and points the character manager at
// them. The messages then build real furniture characters, whose pictures can be traced back to a
// table row or a message field.
class CastleFurnitureLooksTest : public housing_test::HousingTest {
protected:
    CastleFurnitureLooksTest() : HousingTest("GAME_FCASTLE_DELCASTLE_MSG,\"%s removed\"\n") {}
    void SetUp() override {
        HousingTest::SetUp();
        game_test::LoadItems(
            {{kCastleItem, "FF_CASTLE", {}}, {kBoothItem, "FF_BOOTH", {}}, {kUnitItem, "FF_ATTRACTION_UNIT", {}}});
        // All three furniture rows below use picture 9001. A booth or unit showing another number
        // must therefore have taken it from its message or from a built-in default, such as
        // 40250100 for a booth and 40260000 for a level 1 unit.
        const std::string pictures =
            "9001,,,,,ROW.TXT\n5001,,,,,BOOTH1.TXT\n5002,,,,,BOOTH2.TXT\n5004,,,,,UNIT4.TXT\n5005,,,,,BED.TXT\n"
            "6001,,,,,CLERK1.TXT\n6002,,,,,CLERK2.TXT\n40250100,,,,,BOOTH.TXT\n40260000,,,,,UNIT1.TXT\n";
        ASSERT_TRUE(pictures_.Load(pictures.data(), pictures.size(), 932, 0));
        const std::string rows =
            FurnitureRow(kCastleItem, 9001) + FurnitureRow(kBoothItem, 9001) + FurnitureRow(kUnitItem, 9001);
        ASSERT_TRUE(rows_.Load(rows.data(), rows.size()));
        // Clerks are given by NPC id and not by picture: 7001 leads to picture 6001 and 7002 to
        // 6002.
        const std::string npcs = "7001,Clerk,,,,,1.5,,,6001,3\n7002,Porter,,,,,1,,,6002,4\n";
        ASSERT_TRUE(npcs_.Load(npcs.data(), npcs.size()));
        // The reference is to shared tables that keep plain pointers to this fixture's members, so
        // they must be unset before the fixture is destroyed.
        CharaTableRefs& t = CCharaMngForCli::Tables();
        t.pictureTable = &pictures_;
        t.furnitureTable = &rows_;
        t.npcTable = &npcs_;
        // The container is shared by the whole process, so a fresh one is assigned before the bed
        // row is loaded. Its picture 5005 is what the empty plot shows later.
        CFarmContainer::Instance() = CFarmContainer{};
        const std::string beds = "1,1,0,5005,200,100\n";
        ASSERT_TRUE(CFarmContainer::Instance().Load(beds.data(), beds.size(), 932));
        FarmUnitList::Instance().Clear();
        CastleExpansionList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        CloseSetExpansionWnd();
        ResetFCastleInfo();
        Manager();
    }
    void TearDown() override {
        // Has to happen while pictures_, rows_ and npcs_ still exist, or the shared tables would
        // be left pointing at destroyed members.
        CCharaMngForCli::Tables() = CharaTableRefs{};
        CastleExpansionList::Instance().Clear();
        CastleUnitStateList::Instance().Clear();
        FarmUnitList::Instance().Clear();
        CFarmContainer::Instance() = CFarmContainer{};
        HousingTest::TearDown();
    }
    // Null means either that no object has the id or that the object is not a CFurniture.
    CFurniture* Piece(int32_t id) { return dynamic_cast<CFurniture*>(Manager().FindFurniture(id)); }

    // Owned by the fixture; the character manager's tables only borrow them from SetUp to
    // TearDown.
    CPictContainer pictures_;
    CFurnitureContainer rows_;
    CNPCContainer npcs_;
};

// Each message, then what one furniture character shows: present in the
// furniture map, live (active), hidden, its picture and whether it is a booth.
TEST_F(CastleFurnitureLooksTest, MessagesMakeLookAndHideTheFurnitureCharacters) {
    // A step with empty bytes sends nothing and looks at a second object touched by the message
    // before it. When found is false the remaining expectations are not read.
    struct Step {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t id;
        bool found, live, hidden;
        int32_t picture;
    };
    // Result codes travel as unsigned words, so -2 is sent as 0xFFFFFFFE.
    const auto neg = [](int32_t v) { return static_cast<uint32_t>(v); };
    // Only the id, model, NPC and hidden flag vary; the item is the booth, and both expansion
    // lists are empty.
    const auto appear = [](uint32_t id, uint32_t model, uint32_t npc, uint8_t hidden) {
        return LayoutRecord<FCastleFurnitureAppearMsg>(id, uint32_t{kBoothItem}, 0u, model, npc, 100, 200, 90, hidden,
                                                        0u, 0, U16List{}, ByteList{});
    };
    // The steps share one manager and depend on their order. Booth 80001 starts with picture 5001,
    // result 0 changes it to 5002, and the later error leaves 5002 although its record carries
    // 5001. Its clerk goes from 6001 to 6002 and keeps 6002 when NPC 0 makes it inactive.
    const Step steps[] = {
        {"8320: the booth shows its list entry's picture", appear(kBooth, 5001, 7001, 0), kBooth, true, true, false,
         5001},
        {"8320: beside it the clerk of NPC 7001", {}, kBooth + 10000, true, true, false, 6001},
        {"8322: a booth set without a picture shows the default booth",
         LayoutRecord<FCastleFurnitureSetResultMsg>(0u, uint32_t{kBareBooth}, uint32_t{kBoothItem}, 0u, 300, 300, 0),
         kBareBooth, true, true, false, 40250100},
        {"8322: its companion object is inactive but findable", {}, kBareBooth + 10000, true, false, false, 0},
        {"8367: the fitted booth takes the new picture",
         LayoutRecord<SetExpansionResultMsg>(0u, uint32_t{kBooth}, 3, 5002u, 7002u), kBooth, true, true, false, 5002},
        {"8367: and its clerk the new NPC's", {}, kBooth + 10000, true, true, false, 6002},
        {"8367 result 1 with NPC 0: the clerk goes inactive",
         LayoutRecord<SetExpansionResultMsg>(1u, uint32_t{kBooth}, 0, 5002u, 0u), kBooth + 10000, true, false, false,
         6002},
        {"8367 error: nothing changes", LayoutRecord<SetExpansionResultMsg>(neg(-2), uint32_t{kBooth}, 0, 5001u, 7001u),
         kBooth, true, true, false, 5002},
        {"8415: an attraction unit of level 1 shows the level's picture",
         LayoutRecord<AttractionSetResultMsg>(0u, uint32_t{kUnit}, uint32_t{kUnitItem}, 0u, 0, 0, 0, 1), kUnit, true,
         true, false, 40260000},
        {"8402: the attraction takes its model", LayoutRecord<AttractionModelMsg>(uint32_t{kUnit}, 5004u), kUnit, true,
         true, false, 5004},
        {"8402 for an absent object changes nothing", LayoutRecord<AttractionModelMsg>(85999u, 5004u), 85999, false,
         false, false, 0},
        {"8320 hidden: the booth is made out of sight", appear(80003, 5001, 7001, 1), 80003, true, true, true, 5001},
        {"8320 hidden: so is its clerk", {}, 80003 + 10000, true, true, true, 6001},
        {"8501: a plot without a crop shows its bed",
         LayoutRecord<FarmPlotMsg>(1u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u), kFarmPlotObjectBase + 1, true, true, false,
         5005},
        {"8253: the castle stands", LayoutRecord<FCastleSetResultMsg>(0u, uint32_t{kCastleItem}, 10, 20, 0),
         kCastleObjectId, true, true, false, 9001},
        {"8253 result 2: every piece of the castle item goes",
         LayoutRecord<FCastleSetResultMsg>(2u, uint32_t{kCastleItem}, 0, 0, 0), kCastleObjectId, false, false, false,
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (!s.bytes.empty()) {
            ASSERT_EQ(Parse(s.bytes), 0);
        }
        // Looked up afresh in each step, because a message may have made or removed the object.
        CFurniture* piece = Piece(s.id);
        // Stops the whole test on a mismatch, since later steps build on this object and the lines
        // after the loop dereference two of them.
        ASSERT_EQ(piece != nullptr, s.found);
        if (piece == nullptr) continue;
        // Live and hidden are separate: a hidden booth is still live, while a clerk without an NPC
        // is inactive but not hidden.
        EXPECT_EQ(piece->IsLive(), s.live);
        EXPECT_EQ(piece->IsHidden(), s.hidden);
        // A furniture character keeps its picture in equipment slot 0.
        EXPECT_EQ(static_cast<int32_t>(piece->GetCurrentEquipment()[0]), s.picture);
    }
    // Both objects outlast the castle's removal, as they were made from the booth item and not the
    // castle item. The clerk carries the booth flag too, even while inactive.
    EXPECT_EQ(Piece(kBooth + 10000)->GetValues().boothFlag, 1);
    EXPECT_EQ(Piece(kBooth)->GetValues().cardId, 0) << "the list's model is no monster id";
    EXPECT_EQ(Manager().GetCastleMemory().itemId, 0) << "the castle's memory goes with it";
}

}  // namespace
