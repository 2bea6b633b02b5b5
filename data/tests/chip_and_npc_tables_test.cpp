/*
 * Loads chip, shape, gauge and combat npc tables from literal texts and checks the stored records.
 * The cases concentrate on which row wins for a shared id, on what a lookup returns for an absent
 * one, and on values that are cut, narrowed or derived while loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/chip_tables.h"
#include "data/combat_npc_table.h"

namespace {

TEST(ChipTables, ChipsAreKeyedByNumberAndFoundByTheLowBitsOfTheChipId) {
    CChipContainer chips;
    const std::string text =
        "1,20,Second by number\n"
        "1,10,First by number\n"
        "2,30,Replaced\n"
        "2,30,Replacement\n"
        "0,40,no chip id\n"
        "65536,50,chip id 0 in the low bits\n"
        "3,-1,negative number\n"
        "4,60,Name of more than thirty two characters is cut here\n";
    ASSERT_TRUE(chips.Load(text.data(), text.size(), 932));
    ASSERT_NE(chips.Find(1), nullptr);
    // Numbers 20 and 10 share chip id 1; the lower number is found although its row comes later.
    EXPECT_EQ(chips.Find(1)->number, 10);
    // 65537 is 65536 + 1, so its low 16 bits are chip id 1.
    EXPECT_EQ(chips.Find(65537)->number, 10);
    EXPECT_EQ(chips.Find(2)->name, u"Replacement");
    EXPECT_EQ(chips.Find(3), nullptr);
    EXPECT_EQ(chips.Find(4)->name.size(), 32u);
    // Numbers 10, 20, 30 and 60 remain: 30 was replaced in place, and 40, 50 and -1 were refused.
    EXPECT_EQ(chips.Rows().size(), 4u);
}

TEST(ChipTables, ShapesAreReadInTenLineBlocksMovedToTheTopLeft) {
    CChipModelContainer models;
    std::string text = "model,7\n";
    const char* rows[9] = {"0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0",
                           "0,0,1,1,1,1,1,0,0", "0,0,1,101,1,1,1,0,0", "0,0,1,1,1,1,102,0,0",
                           "0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0", "0,0,0,0,0,0,0,0,0"};
    for (const char* row : rows) text += std::string(row) + "\n";
    text += "model,0\nmodel,8\n0,0,1\n";  // a shape without id, then one cut short
    // The result is false for this text, yet shape 7, complete before the bad blocks, must still
    // be stored.
    EXPECT_FALSE(models.Load(text.data(), text.size(), 932));
    const ChipModelRecord* m = models.Find(7);
    ASSERT_NE(m, nullptr);
    // The filled area starts at row 3, column 2, and moves to 0, 0. The 101 at row 4, column 3
    // lands in [1][1], and the 102 at row 5, column 6 in [2][4].
    EXPECT_EQ(m->cells[0][0], 1);
    EXPECT_EQ(m->cells[1][1], 101);
    EXPECT_EQ(m->cells[2][4], 102);
    EXPECT_EQ(m->cells[3][0], 0);
    EXPECT_EQ(m->centreColumn, 4) << "the later anchor in row-major order wins";
    EXPECT_EQ(m->centreRow, 2);
    // Absent shapes: null for ids of 0 or less, the all-zero shape above 0.
    EXPECT_EQ(models.Find(0), nullptr);
    EXPECT_EQ(models.Find(-5), nullptr);
    ASSERT_NE(models.Find(12345), nullptr);
    EXPECT_EQ(models.Find(12345)->modelId, 0);
    EXPECT_EQ(models.Find(8)->modelId, 0) << "the cut shape is not stored";
}

TEST(ChipTables, GaugesSumTheirLayers) {
    CChipAmountGageContainer gauges;
    const std::string text = "7,10,20,30\n";
    ASSERT_TRUE(gauges.Load(text.data(), text.size(), 932));
    const ChipAmountGageRecord* g = gauges.Find(7);
    const int32_t size[9] = {10, 20, 30, 0, 0, 0, 0, 0, 0};
    // Running sums: 10, 10 + 20, 30 + 30; the empty layers repeat 60.
    const int32_t total[9] = {10, 30, 60, 60, 60, 60, 60, 60, 60};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(g->size[i], size[i]);
        EXPECT_EQ(g->total[i], total[i]);
    }
    EXPECT_EQ(gauges.Find(0), nullptr);
    // An absent id above 0 yields a zeroed record, whereas 0 yields null.
    EXPECT_EQ(gauges.Find(99)->gageId, 0);
    // Amounts count from 1: unit 15 lies past the 10 of layer 0 and is the fifth of layer 1, so
    // the remainder is 15 - 10 - 1 = 4.
    const ChipLayerPosition p = LocateChipLayer(*g, 15);
    EXPECT_EQ(p.layer, 1);
    EXPECT_EQ(p.remainder, 4);
    EXPECT_EQ(p.size, 20);
}

TEST(CombatNpcTable, TypeTextsGiveKindAndFlags) {
    struct Case {
        const char16_t* text;
        int32_t kind;
        uint32_t flags;
    };
    // Several texts contain another keyword. WATER_ANIMAL must not be classed as ANIMAL, and
    // SPBOSS sets bit 19 without also setting bit 2, the one BOSS sets.
    const Case cases[] = {
        {u"MAGIC_CREATURE_BOSS", 5, 1u << 2}, {u"WATER_ANIMAL", 8, 0},         {u"ANIMAL_MARK", 3, 1u << 12},
        {u"CULTURE_PLANT", 6, 0},             {u"CULTURE_TREE", 14, 0},        {u"HUMAN_NONE", 0, 1u << 0},
        {u"BIRD_SPBOSS", 2, 1u << 19},        {u"MACHINE_NOCAMCHK", 9, 1u << 30}, {u"nothing", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClassifyCharaKind(c.text), c.kind);
        EXPECT_EQ(ParseCharaFlags(c.text), c.flags);
    }
    EXPECT_EQ(ClassifyCharaKind(nullptr), 0);
    EXPECT_EQ(ParseCharaFlags(nullptr), 0u);
}

TEST(CombatNpcTable, RowsWithIdZeroAreSkipped) {
    CCombatNPCContainer npcs;
    const std::string text = "0,Nobody,1,HUMAN\n110001,Guard,40001,HUMAN_BOSS,1.5,257,1,2,3,4,5,6,7\n";
    ASSERT_TRUE(npcs.Load(text.data(), text.size()));
    EXPECT_EQ(npcs.Find(0), nullptr);
    const CombatNpcRecord* n = npcs.Find(110001);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->name, u"Guard");
    EXPECT_EQ(n->kind, 1);
    EXPECT_EQ(n->flags, 1u << 2);
    EXPECT_FLOAT_EQ(n->scale, 1.5f);
    // 257 keeps its low byte, 1.
    EXPECT_EQ(n->value5, 1);
    EXPECT_EQ(n->values[6], 7);
    EXPECT_EQ(npcs.Find(5), nullptr);
}

}  // namespace
