/*
 * Loads short csv texts into the monster, group, NPC and picture containers and checks what their
 * lookups return. Feed fails the test when a load reports failure, and the lookups that follow
 * read the container it filled. The cells probe repeated ids, oversized numbers and blanks.
 */
#include "data/monster_npc_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "data/tests/table_feed.h"

namespace {

// A row of the monster table (124 columns) unless told otherwise.
std::string NpcRow(std::initializer_list<std::pair<int, std::string>> set, int columns = 124) {
    // A column in the set must be below the column count, because Row writes it by index into a
    // vector of that size.
    return data_test::Row(set, columns);
}

using data_test::Feed;

TEST(MonsterTable, KindsFlagsElementsAndDrops) {
    CMonsterContainer monsters;
    Feed([&](const char* t, size_t n) { return monsters.Load(t, n); },
         NpcRow({{0, "abc"}}) + NpcRow({{0, "0"}}) +
             NpcRow({{0, "5"}, {1, "First"}}) +
             NpcRow({{0, "5"}, {1, "Rabbit"}, {3, "UNDEAD_SPBOSS_NOHPVIEW"}, {6, "0.75"}, {10, "70000"}, {47, "5"},
                  {48, "9"}, {49, "9"}, {50, "3"}, {113, "P_1001"}, {114, "p1002"}, {115, "1001"}, {116, "null"},
                  {117, "0"}, {118, ""}, {119, "1005"}, {120, "1002"}, {122, "1"}}) +
             NpcRow({{0, "7"}, {1, "Twin"}, {118, "2001"}, {119, "2001"}, {122, "2"}}) +
             NpcRow({{0, "3"}, {1, "Twin"}, {122, "-1"}}) + NpcRow({{0, "4"}, {1, "Quiet"}}));
    EXPECT_EQ(monsters.Find(0), nullptr);
    const MonsterMasterRecord* m = monsters.Find(5);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, u"Rabbit") << "the later row of an id wins";
    EXPECT_EQ(m->kind, 17);
    EXPECT_EQ(m->flags, (1u << 19) | (1u << 27));
    EXPECT_FLOAT_EQ(m->scale, 0.75f);
    // The level keeps 16 bits of column 10: 70000 - 65536 = 4464.
    EXPECT_EQ(m->level, 4464);
    // Columns 47 to 50 hold 5, 9, 9 and 3; the first of the two highest wins, giving index 1.
    EXPECT_EQ(m->mainElement, 1);
    // P_1001 and p1002 lose their prefixes, the repeated 1001 is dropped, and null, 0 and blank
    // cells add no item, so the unused slots hold -1.
    const int32_t drops[6] = {1001, 1002, -1, -1, -1, -1};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m->dropItems[i], drops[i]) << i;
    EXPECT_EQ(m->rareDropItems[0], -1);
    EXPECT_EQ(m->rareDropItems[1], 1005);
    EXPECT_EQ(monsters.Find(7)->rareDropItems[1], -1);
    EXPECT_EQ(monsters.Find(4)->mainElement, 0);
    EXPECT_FLOAT_EQ(monsters.Find(4)->scale, 0.0f);
    EXPECT_EQ(monsters.FindByName(u"Twin")->id, 3);

    std::vector<int32_t> guide = {99};
    AppendMonsterGuideIds(monsters, guide);
    // Column 122 is positive for ids 5 and 7 only; -1 and a blank cell keep ids 3 and 4 out.
    EXPECT_EQ(guide, (std::vector<int32_t>{99, 5, 7})) << "appended in ascending id order";
}

TEST(MonsterTable, GroupsListBothWays) {
    CMonsterGroupContainer groups;
    Feed([&](const char* t, size_t n) { return groups.Load(t, n); }, "100,,,,,,5\n100,,,,,,6\n200,,,,,,5\n");
    EXPECT_EQ(groups.GetMonstersOfMap(100), (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(groups.GetMapsOfMonster(5), (std::vector<int32_t>{100, 200}));
    EXPECT_TRUE(groups.GetMapsOfMonster(9).empty());
}

TEST(NpcTables, LaterFilesWinAndPicturesHaveDefaultRows) {
    CNPCContainer npcs;
    Feed([&](const char* t, size_t n) { return npcs.Load(t, n); }, "5,Old,10023000\n6,Other,town\n");
    // A second load merges into the first: id 5 is replaced and id 6 stays.
    Feed([&](const char* t, size_t n) { return npcs.Load(t, n); }, "5,New,10023000,,,,1.5,,,,70000,300\n");
    const NpcMasterRecord* n = npcs.Find(5);
    EXPECT_EQ(n->name, u"New");
    EXPECT_EQ(n->mapId, 10023000);
    EXPECT_EQ(n->mapText, "10023000");
    EXPECT_EQ(n->idleMotion, 4464);
    EXPECT_EQ(n->value11, 44);
    EXPECT_EQ(npcs.Find(6)->mapId, 0);

    C2DNpcGrpContainer portraits;
    // Nothing was loaded, yet a positive id gets a default row, while 0 and negative ids get null.
    EXPECT_EQ(portraits.Find(7)->portraitName, u"");
    EXPECT_EQ(portraits.Find(0), nullptr);
    EXPECT_EQ(portraits.Find(-2), nullptr);
    CNpcFaceGrpContainer faces;
    Feed([&](const char* t, size_t n) { return faces.Load(t, n, 65001); }, "\xEF\xBB\xBF" "12,face\n0,zero\n");
    EXPECT_EQ(faces.Find(12)->pictureName, u"face");
    EXPECT_EQ(faces.Find(0)->pictureName, u"zero") << "a row with id 0 is kept";
}

}  // namespace
