/*
 * Covers the command, quest, pet and item enhancement tables: how their rows are keyed, how names
 * turn into numbers and what repeated rows do. The loaders are called directly on the text, so a
 * load without data rows can be checked for returning false. Quest details come from three loaders
 * that share one set of records by quest id, so the order of those loads decides which record
 * remains.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/command_table.h"
#include "data/enhance_tables.h"
#include "data/pet_tables.h"
#include "data/quest_tables.h"

namespace {

TEST(CommandTable, ReplacesItsRowsAndFindsTheFirstMatch) {
    CCommandContainer commands;
    const std::string text = "1,Sit,/sit,icon_sit\n1,Again,/again,x\n7\n";
    ASSERT_TRUE(commands.Load(text.data(), text.size()));
    EXPECT_EQ(commands.Find(1)->name, u"Sit");
    EXPECT_EQ(commands.Find(7)->iconName, "");
    // Both rows with id 1 are kept: searching by id gives the first, while the second can still be
    // reached by its command text. The text has to match in full, so /si finds nothing.
    EXPECT_EQ(commands.FindByCommandText(u"/again")->id, 1);
    EXPECT_EQ(commands.FindByCommandText(u"/si"), nullptr);
    const std::string comments = "# nothing\n\n";
    EXPECT_FALSE(commands.Load(comments.data(), comments.size()));
    EXPECT_NE(commands.Find(1), nullptr) << "a text without rows keeps the table";
}

TEST(QuestTables, RewardItemsAndDetailFiles) {
    CQuestContainer quests;
    const std::string q = "1,Empty item,1,0,-1,,,,,,3\n2,Zero item,1,0,0,,,,,0,3\n3,Text item,1,0,0,,,,,abc,0\n";
    ASSERT_TRUE(quests.LoadQuests(q.data(), q.size()));
    // Column 9 is the item and column 10 the count. A blank item with count 3 gives -1, a written
    // 0 stays 0, and unreadable text with count 0 gives 0.
    EXPECT_EQ(quests.FindQuest(1)->rewardItemId, -1);
    EXPECT_EQ(quests.FindQuest(2)->rewardItemId, 0);
    EXPECT_EQ(quests.FindQuest(3)->rewardItemId, 0) << "no count, no unknown item";

    const std::string transport = "5,61,62,3,4,5,,7,8,9,10,11,,13,14,,16,17,,900,2,901,3,902,4\n";
    const std::string gather = "6,1,2,3,,5,6,7,,9,10,,12,13,,15,16,,500,1,9,501,2,8,502,3,7,1\n";
    const std::string subjugate = "6,1,2,3,,5,6,7,,,10,11,,13,14,,16,17,,19,20,21,700,1,5\n";
    ASSERT_TRUE(quests.LoadTransport(transport.data(), transport.size()));
    ASSERT_TRUE(quests.LoadGather(gather.data(), gather.size()));
    const QuestDetailRecord* g = quests.FindDetail(6);
    EXPECT_EQ(g->kind, 2);
    EXPECT_EQ(g->targetIds[2], 502);
    // Gather targets are triples of id, minimum and maximum: 500,1,9 gives a maximum of 9. The
    // single cell after the three triples is the gather option.
    EXPECT_EQ(g->targetMax[0], 9);
    EXPECT_EQ(g->gatherOption, 1);
    ASSERT_TRUE(quests.LoadSubjugate(subjugate.data(), subjugate.size()));
    // The record is looked up again here instead of through g, since the load has just replaced
    // it.
    EXPECT_EQ(quests.FindDetail(6)->kind, 1) << "the subjugate row replaces the gather row";
    EXPECT_EQ(quests.FindDetail(6)->extra[2], 21);
    const QuestDetailRecord* t = quests.FindDetail(5);
    EXPECT_EQ(t->transportValue1, 61);
    EXPECT_EQ(t->targetIds[1], 901);
    // Transport targets are pairs of id and amount, so the one amount serves as both minimum and
    // maximum.
    EXPECT_EQ(t->targetMax[1], t->targetMin[1]);
    EXPECT_EQ(t->gatherOption, 0);
    EXPECT_EQ(quests.FindDetail(99), nullptr);
    quests.ClearDetails();
    EXPECT_EQ(quests.FindDetail(6), nullptr);
}

TEST(PetTables, SkipIdZeroAndReadAttackTypeAndFlag) {
    struct Case {
        const char* flag;
        int8_t expected;
    };
    // The results are those of a signed remainder by 2: 257 gives 1 and -1 stays -1. Testing the
    // lowest bit instead would turn -1 into 1.
    const Case flags[] = {{"3", 1}, {"4", 0}, {"-1", -1}, {"257", 1}};
    for (const Case& c : flags) {
        // A new table for each case, so that no flag can be left over from the case before.
        PetTable pets;
        const std::string text = std::string("5,,30,,,,6,") + c.flag + ",,,,,,,,,,17,,,,,22,SLASH\n";
        ASSERT_TRUE(LoadPetTable(pets, text.data(), text.size()));
        EXPECT_EQ(pets.at(5).flag7, c.expected) << c.flag;
        EXPECT_EQ(pets.at(5).attackType, 2);
        EXPECT_EQ(pets.at(5).values[0], 17);
        EXPECT_EQ(pets.at(5).values[1], 22);
        EXPECT_EQ(pets.at(5).values[15], 0);
    }
    PetTable pets;
    const std::string text = "0,,1\nabc,,2\n6,,3,,,,,,,,,,,,,,,,,,,,,slash\n";
    ASSERT_TRUE(LoadPetTable(pets, text.data(), text.size()));
    // The ids 0 and abc both read as 0 and are skipped, which leaves id 6 alone.
    EXPECT_EQ(pets.size(), 1u);
    // Attack type names are case sensitive: SLASH gives 2 above, slash gives 0.
    EXPECT_EQ(pets.at(6).attackType, 0);
}

TEST(EnhanceTables, KindNamesAndReinforceClasses) {
    CItemBoostContainer boosts;
    const std::string b = "1,,,2,hp,100\n2,,,1,ELEMENT_RATEUP,200\n3,,,1,,1\n";
    ASSERT_TRUE(boosts.Load(b.data(), b.size()));
    EXPECT_EQ(boosts.Find(1)->kind, 0);
    EXPECT_EQ(boosts.Find(2)->kind, 14);
    EXPECT_EQ(boosts.Find(2)->rates[0], 200);
    // A blank kind name falls back to 0, the same number hp has.
    EXPECT_EQ(boosts.Find(3)->kind, 0);

    CCardAssemblyContainer assembly;
    const std::string a = "CARD_RATEUP,9,,1\nCARD_PREVENT,9,,2\n";
    ASSERT_TRUE(assembly.Load(a.data(), a.size()));
    // Both rows have 9 in column 1, and the later one, CARD_PREVENT, wins with kind 2.
    EXPECT_EQ(assembly.Find(9)->kind, 2) << "keyed by column 1";

    struct Case {
        int32_t kind, code, equipClass;
    };
    // A code belongs to a class only together with a fitting kind: 57 gives class 1 for kind 3 but
    // -1 for kind 2.
    const Case classes[] = {{3, 57, 1}, {2, 57, -1}, {5, 118, 0}, {1, 118, -1}, {10, 127, 1}, {1, 126, -1}, {4, 64, -1}};
    for (const Case& c : classes) EXPECT_EQ(GetReinforceEquipClass(c.kind, c.code), c.equipClass) << c.kind << "," << c.code;
    EXPECT_EQ(GetReinforceStatusIndex(1, 59), 0);
    EXPECT_EQ(GetReinforceStatusIndex(1, 118), -1);
    EXPECT_EQ(FindReinforceAmounts(11, 0), nullptr);
    ASSERT_NE(FindReinforceAmounts(1, 1), nullptr);
    // Index 29 is read here, so an amounts array must hold at least 30 values.
    EXPECT_EQ(FindReinforceAmounts(1, 1)[29], 400);
    EXPECT_EQ(FindReinforceAmounts(3, 1)[29], 25);
}

}  // namespace
