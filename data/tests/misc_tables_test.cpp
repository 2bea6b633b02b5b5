/*
 * Runs small texts through the loading, mission, trap, partner, knight war, transformation and
 * icon tables and checks their lookups. The tables differ in how they treat a repeated key: some
 * keep the first row and others the last. A few also keep state between calls, such as the growing
 * trap result and the level flag set by the transformation lookup, so the order of calls in these
 * tests matters.
 */
#include "data/misc_tables.h"

#include <gtest/gtest.h>

#include <string>
#include "data/tests/table_feed.h"

namespace {

using data_test::Feed;

TEST(MiscTables, LoadingModelsMissionsAndTraps) {
    CLoadModelContainer models;
    Feed([&](const char* t, size_t n) { return models.Load(t, n); }, "0,1,\n1,1,0.5\n");
    // An empty scale becomes 1 and not 0. Id 0 is a valid key in this table.
    EXPECT_FLOAT_EQ(models.Find(0)->scale, 1.0f);
    EXPECT_FLOAT_EQ(models.Find(1)->scale, 0.5f);

    CMissionDetailContainer steps;
    Feed([&](const char* t, size_t n) { return steps.Load(t, n); }, "5,2,first,0,0,0,101,3,0,9,102,4\n5,2,second\n");
    const MissionStepEntry* s = steps.Find(5, 2);
    // Two rows share the key (5, 2), and the first is kept.
    EXPECT_EQ(s->instruction, u"first");
    EXPECT_EQ(s->targets[0].count, 3);
    // A target id of 0 ends the list. Its count becomes -1 although the file has 9, and the next
    // target stays at -1 although the file has 102.
    EXPECT_EQ(s->targets[1].id, 0);
    EXPECT_EQ(s->targets[1].count, -1);
    EXPECT_EQ(s->targets[2].id, -1);

    CTrapInfoContainer traps;
    Feed([&](const char* t, size_t n) { return traps.Load(t, n); },
         "1,10023000,1\n2,10024000,2\n3,10023000,3\n");
    traps.CollectTraps(0, 10023000);
    ASSERT_EQ(traps.Result().size(), 2u);
    EXPECT_EQ(traps.Result()[1].values[0], 3);
    traps.CollectTraps(-3, 10023000);
    // A negative first argument adds nothing, so the two earlier traps are still the whole result.
    EXPECT_EQ(traps.Result().size(), 2u);
    traps.CollectTraps(2, 0);
    EXPECT_EQ(traps.Result().size(), 3u) << "the result is added to, not replaced";
}

TEST(MiscTables, PartnerTablesKeepTheirNarrowIds) {
    CActcubeInfoContainer cubes;
    Feed([&](const char* t, size_t n) { return cubes.Load(t, n); }, "70000,1,0,A\n40000,2,0,B\n");
    // Ids are stored in signed 16 bits: 70000 becomes 4464 and 40000 becomes -25536. The argument
    // of Find is not cut the same way, so 70000 itself finds nothing.
    EXPECT_NE(cubes.Find(4464), nullptr);
    EXPECT_EQ(cubes.Find(70000), nullptr);
    EXPECT_EQ(cubes.Find(-25536)->name, u"B");
    CActcubeProcessContainer processes;
    Feed([&](const char* t, size_t n) { return processes.Load(t, n); }, "70000,40000\n");
    EXPECT_EQ(processes.Find(4464)->termsNumber, -25536);
    EXPECT_EQ(processes.Find(70000), nullptr);

    CUnionPetEquipContainer equipment;
    std::string row = "9";
    // Each column holds its own number, so a wrong offset shows at once. Column 38 holds 40
    // instead.
    for (int column = 1; column <= 38; ++column) row += "," + std::to_string(column == 38 ? 40 : column);
    Feed([&](const char* t, size_t n) { return equipment.Load(t, n); }, row + ",slash,2\n" + row + ",STAB,3\n");
    const PetEquipEntry* e = equipment.Find(9);
    EXPECT_EQ(e->weaponKind, 0);
    EXPECT_EQ(e->stats2to4[0], 2);
    EXPECT_EQ(e->stats6to21[15], 21);
    EXPECT_EQ(e->bytes29to38[9], 40);
    EXPECT_EQ(e->partnerType, 2) << "the first row of the item is found";

    CUnionPetTypeContainer types;
    Feed([&](const char* t, size_t n) { return types.Load(t, n); }, "1,A,1,0,1,0,0,0,0,0,0,1\n2,B,3\n");
    // The switch columns are shifted into bits from the third column on: 1 + 4 + 0x200 = 0x205.
    // They are not reduced to 0 or 1, so a 3 in the first of them gives 3.
    EXPECT_EQ(types.GetKindFlags(1), 0x205);
    EXPECT_EQ(types.GetKindFlags(2), 3);
    EXPECT_EQ(types.GetName(3), u"");

    CPetEquipChgContainer changes;
    Feed([&](const char* t, size_t n) { return changes.Load(t, n); }, "1,SWORD,2,3\n2,nothing\n");
    EXPECT_EQ(changes.Get(1).itemKind, 94);
    EXPECT_EQ(changes.Get(2).itemKind, 0);
    // An unknown id gives an empty record with id 0, not null.
    EXPECT_EQ(changes.Get(7).id, 0);
}

TEST(MiscTables, KnightWarColoursAndGroups) {
    CWorldKWarInfoContainer kwar;
    Feed([&](const char* t, size_t n) { return kwar.Load(t, n); }, "3,0,255,128,0,1\n3,1,300,0,0,2\n");
    // Red 255, green 128 and blue 0 fill the lower three bytes, and the top byte is 0x84. The
    // second row for group 3 is not used.
    EXPECT_EQ(kwar.Find(3).colour, 0x84FF8000u);
    EXPECT_EQ(kwar.Find(3).value5, 1);
    EXPECT_EQ(kwar.Find(7).groupId, -1);
    EXPECT_EQ(kwar.Find(7).colour, 0u);
    kwar.SetGroupIds(11, 12, 13, 14);
    EXPECT_EQ(kwar.GetGroupId(2), 13);
    // The four ids have indexes 0 to 3; an index past them gives 0.
    EXPECT_EQ(kwar.GetGroupId(4), 0);
}

TEST(MiscTables, TransformationsReadTheirLevelRows) {
    CItemTransContainer transforms;
    // A header row opens an entry with its transformation id and item id, and the numbered rows
    // after it are its levels, each with pairs of a stat name and a value.
    std::string text = "TRANSFORM,5,1001\n1,MAX_HP,10,ATK_MAX,3\n2,MAX_HP,20\nTRANSFORM,6,1002\n1,CRITICAL,1\n"
                       "TRANSFORM_01,7,1003\n1,HP_MAX,5,MAX_HP,1\n2\n3\n4\n5\n6\nTRANSFORMS,8,1004\n1,MAX_HP,1\n";
    Feed([&](const char* t, size_t n) { return transforms.Load(t, n); }, text);
    const TransformEntry* e = transforms.Find(5);
    ASSERT_NE(e, nullptr);
    // Describes the entry of the latest Find, so it has to be read before the next lookup. Entry 5
    // has two levels and gives 1; entry 6 has one and gives 0.
    EXPECT_EQ(transforms.LastMultiLevel(), 1);
    EXPECT_EQ(e->levels[0].bonuses[1].statIndex, 4);
    EXPECT_EQ(e->levels[0].bonuses[1].value, 3);
    // -1 marks the end of the pairs. Slots behind it keep their 0, which is also a valid stat
    // number, so a reader must stop at the -1.
    EXPECT_EQ(e->levels[0].bonuses[2].statIndex, -1);
    EXPECT_EQ(e->levels[0].bonuses[3].statIndex, 0);
    transforms.Find(6);
    EXPECT_EQ(transforms.LastMultiLevel(), 0);
    const TransformEntry* cut = transforms.Find(7);
    ASSERT_NE(cut, nullptr) << "a long header is cut to nine characters";
    EXPECT_EQ(cut->levels[0].bonuses[0].statIndex, -1);
    EXPECT_EQ(cut->levels[0].bonuses[1].value, 0) << "an unknown name ends the pairs";
    EXPECT_EQ(cut->levels[4].levelValue, 5) << "five levels; the sixth row is passed over";
    EXPECT_EQ(transforms.Find(8), nullptr);
    const auto one = transforms.ListByLevelValue(1);
    // Entries 5, 6 and 7 have a level with value 1. Each result pairs the item id with the
    // transformation id.
    ASSERT_EQ(one.size(), 3u);
    EXPECT_EQ(one.at(0), std::make_pair(1001, 5));
    EXPECT_EQ(transforms.ListByLevelValue(2).size(), 2u);

    CItemSpecContainer unlockable;
    Feed([&](const char* t, size_t n) { return unlockable.Load(t, n); }, "5002\n");
    EXPECT_NE(unlockable.Find(5002), nullptr);
    EXPECT_EQ(unlockable.Find(5003), nullptr);

    CMapObjIconContainer icons;
    Feed([&](const char* t, size_t n) { return icons.Load(t, n); }, "0,zero\n12,a,b,1\n12,c\n");
    EXPECT_EQ(icons.Find(0), nullptr);
    // The later row replaces the whole record, so the icon number 1 of the first row is gone as
    // well.
    EXPECT_EQ(icons.Find(12)->name, u"c");
    EXPECT_EQ(icons.Find(12)->iconId, 0);
}

}  // namespace

TEST(MiscTables, AReloadedFoodTableReplacesItsRows) {
    CUnionPetFoodContainer foods;
    const std::string first = "5654,1,30,1,5,0,0\r\n";
    const std::string second = "5654,10,60,1,8,0,0\r\n5655,5,60,1,8,0,0\r\n";
    ASSERT_TRUE(foods.Load(first.data(), first.size()));
    ASSERT_TRUE(foods.Load(second.data(), second.size()));
    ASSERT_NE(foods.Find(5654), nullptr);
    // value1 is the second column, which changes from 1 to 10 for the same food.
    EXPECT_EQ(foods.Find(5654)->value1, 10) << "the new row, not the old one in front of it";
    ASSERT_NE(foods.Find(5655), nullptr);
    const std::string empty = "# no rows\r\n";
    // Load reports failure when it finds no rows, and it must not empty the table before it knows
    // that.
    EXPECT_FALSE(foods.Load(empty.data(), empty.size()));
    EXPECT_NE(foods.Find(5655), nullptr) << "a table without rows keeps the stored ones";
}
