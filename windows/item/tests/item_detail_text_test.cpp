// The item detail text: which lines an item gets, in which order, with
// which texts, colours and tabs, from a master record and an instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/chip_tables.h"
#include "data/item_container.h"
#include "windows/item/item_detail_text.h"

namespace {

using namespace item_detail;

// Texts are their keys, so a line shows which key it used.
DetailContext KeyContext(const std::vector<const ItemMasterRecord*>& items = {}) {
    DetailContext c;
    c.findItem = [items](int32_t id) -> const ItemMasterRecord* {
        for (const ItemMasterRecord* m : items) {
            if (m->id == id) return m;
        }
        return nullptr;
    };
    c.text = [](const std::string& key) { return std::u16string(key.begin(), key.end()); };
    c.skillName = [](int32_t id) { return u"skill " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)); };
    c.kindText = [](int32_t) { return std::u16string(u"kind"); };
    c.equipGroup = [](int32_t kind) { return kind >= 93 && kind <= 125 ? 1 : 0; };
    c.exchangeValue = [](int32_t) { return -1; };
    c.unlockListed = [](int32_t) { return false; };
    c.cardName = [](int32_t) { return std::u16string(u"card"); };
    return c;
}

ItemMasterRecord Sword() {
    ItemMasterRecord m;
    m.id = 5301;
    m.name = u"Knight's blade";
    m.kind = 94;  // SWORD
    m.maxDurability = 100;
    m.baseStatus[0] = 5;
    m.baseStatus[1] = 1;
    m.baseStatus[2] = 2;
    m.baseStatus[3] = 3;
    m.baseStatus[4] = 4;
    m.baseStatus[5] = 6;
    m.status[0] = 40;
    m.raceMask = 15;
    m.sexMask = 3;
    m.equipLevel = 20;
    m.jobMask1 = 0xFFFF;
    return m;
}

std::vector<uint32_t> Codes(const DetailText& t) {
    std::vector<uint32_t> codes;
    for (const ItemInfoLine& l : t.lines) codes.push_back(l.code);
    return codes;
}

const ItemInfoLine* FindLine(const DetailText& t, uint32_t code, const std::u16string& label = {}) {
    for (const ItemInfoLine& l : t.lines) {
        if (l.code == code && (label.empty() || l.label == label)) return &l;
    }
    return nullptr;
}

TEST(ItemDetailTextTest, MasterOnlyShowsBaseValuesWithoutDifferences) {
    const ItemMasterRecord m = Sword();
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, KeyContext());
    EXPECT_TRUE(t.judged) << "no serial counts as judged";
    EXPECT_EQ(t.tabs, kBasic | kParams | kCards);
    std::vector<int32_t> basic;
    for (const ItemInfoLine& l : t.lines) {
        EXPECT_TRUE(l.difference.empty()) << l.code;
        if (l.code == 21) basic.push_back(l.label.back() - u'0');
    }
    EXPECT_EQ(basic, (std::vector<int32_t>{0, 3, 5, 2, 4, 1})) << "basic values in their own order";
    const ItemInfoLine* attack = FindLine(t, 22);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->value, u"40");
    EXPECT_EQ(attack->sections, kParams);
    const ItemInfoLine* durability = FindLine(t, 14);
    ASSERT_NE(durability, nullptr);
    EXPECT_EQ(durability->value, u"100");
    const std::vector<uint32_t> codes = Codes(t);
    EXPECT_EQ(codes.front(), 1u) << "the weight line first";
    EXPECT_EQ(codes.at(1), 2u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0u), 3) << "three closing blank lines";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 56u), 8) << "card spacers of a weapon";
}

TEST(ItemDetailTextTest, InstanceValuesShowTheirDifferenceToTheTable) {
    const ItemMasterRecord m = Sword();
    ItemRecord r{};
    r.Serial = 1005;
    r.ItemFlags = 1;
    r.Words[0] = 80;   // durability
    r.Words[1] = 100;  // maximum
    r.Words[2] = 7;    // basic value 0 (table: 5)
    r.Words[2 + 14] = 35;  // attack (table: 40)
    const DetailText t = BuildDetailText(m, &r, 1005, 0, KeyContext());
    const ItemInfoLine* strength = FindLine(t, 21, u"GAME_ITEM_RISE_STATUS_0");
    ASSERT_NE(strength, nullptr);
    EXPECT_EQ(strength->value, u"+5");
    EXPECT_EQ(strength->difference, u"+2");
    EXPECT_EQ(strength->differenceColour, kDifferenceUp);
    const ItemInfoLine* attack = FindLine(t, 22, u"GAME_ITEM_STATUS_0");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->difference, u"-5");
    EXPECT_EQ(attack->differenceColour, kDifferenceDown);
    EXPECT_EQ(FindLine(t, 14)->value, u"80");
}

TEST(ItemDetailTextTest, UnjudgedOwnedItemStopsAfterItsJudgedLine) {
    const ItemMasterRecord m = Sword();
    ItemRecord r{};
    r.Serial = 7;
    r.ItemFlags = 0x100;  // potential drawn, not judged
    const DetailText t = BuildDetailText(m, &r, 7, 0, KeyContext());
    EXPECT_FALSE(t.judged);
    EXPECT_TRUE(t.hideActions);
    EXPECT_EQ(t.tabs, kBasic) << "no parameter tab, no cards";
    EXPECT_EQ(Codes(t), (std::vector<uint32_t>{1, 3, 65}));
}

TEST(ItemDetailTextTest, JobLines) {
    struct Case {
        const char* what;
        uint32_t novice, fighter, spell, back;
        std::vector<uint32_t> codes;
        std::vector<std::u16string> values;
    };
    const Case cases[] = {
        {"every job", 3, 0xFFFF, 0xFFFF, 0xFFFF, {34}, {u"GAME_ITEM_EQUIP_POSSIBLE_ALL_JOB"}},
        {"whole fighter family", 0, 0xFFFF, 0, 0, {35}, {u"GAME_ITEM_EQUIP_POSSIBLE_ALLFIGHTER"}},
        {"a few jobs in bit order", 1, 0x5, 0x2, 0, {38, 39, 39, 40},
         {u"GAME_JOB_NOVICE", u"GAME_JOB_SWORDMAN", u"GAME_JOB_BOUNTYHUNTER", u"GAME_JOB_SORCERER"}},
        {"no job", 0, 0, 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        ItemMasterRecord m = Sword();
        m.jobMask0 = c.novice;
        m.jobMask1 = c.fighter;
        m.jobMask2 = c.spell;
        m.jobMask3 = c.back;
        const DetailText t = BuildDetailText(m, nullptr, 0, 0, KeyContext());
        std::vector<uint32_t> codes;
        std::vector<std::u16string> values;
        int32_t labelled = 0;
        for (const ItemInfoLine& l : t.lines) {
            if (l.code >= 34 && l.code <= 41) {
                codes.push_back(l.code);
                values.push_back(l.value);
                labelled += l.label.empty() ? 0 : 1;
            }
        }
        EXPECT_EQ(codes, c.codes) << c.what;
        EXPECT_EQ(values, c.values) << c.what;
        EXPECT_EQ(labelled, codes.empty() ? 0 : 1) << c.what << ": only the first job line has the label";
    }
}

TEST(ItemDetailTextTest, LookItemThatChangesRequirementsIsMarked) {
    const ItemMasterRecord m = Sword();
    ItemMasterRecord look = Sword();
    look.id = 5400;
    look.name = u"Gilded hilt";
    look.equipLevel = 40;
    ItemRecord r{};
    r.Serial = 9;
    r.ItemFlags = 1;
    r.Value1 = 5400;
    const DetailText t = BuildDetailText(m, &r, 9, 0, KeyContext({&look}));
    EXPECT_EQ(t.lines.front().code, 28u) << "the requirement change comes first";
    EXPECT_EQ(t.lines.front().labelColour, kWarningRed);
    EXPECT_TRUE(t.tabs & kLook);
    const ItemInfoLine* level = FindLine(t, 29);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->value, u"40");
    EXPECT_EQ(level->valueColour, kChangedBlue);
    EXPECT_NE(FindLine(t, 84), nullptr) << "the look section names the look item";
    EXPECT_EQ(FindLine(t, 84)->value, u"Gilded hilt");
}

TEST(ItemDetailTextTest, TimedItemsAndTheirRemainingTime) {
    const DetailContext c = KeyContext();
    EXPECT_EQ(RemainTimeText(0, c), u"00MISC_HOUR00MISC_MINUTE");
    EXPECT_EQ(RemainTimeText(61, c), u"00MISC_HOUR02MISC_MINUTE") << "61 seconds show 2 minutes";
    EXPECT_EQ(RemainTimeText(90000, c), u" 1MISC_DAY01MISC_HOUR00MISC_MINUTE");
    ItemMasterRecord candle;
    candle.id = 5303;
    candle.kind = 22;
    ItemRecord r{};
    r.Serial = 3;
    r.ItemFlags = 1;
    r.RemainSeconds = 600;
    r.TimerFlag = 1;
    r.TimerStart = 1000;
    const ItemInfoState s = BuildState(candle, &r, 1000 + 700 * 1000);
    EXPECT_EQ(s.remainSeconds, 0) << "never below 0";
    const DetailText t = BuildDetailText(candle, &r, 3, 0, KeyContext());
    EXPECT_EQ(t.lines.front().code, 54u);
    EXPECT_EQ(t.tabs & kParams, 0u) << "no parameter line: the parameter tab goes";
}

TEST(ItemDetailTextTest, TextsLongerThanTheirFieldsAreCut) {
    ItemMasterRecord m = Sword();
    ItemMasterRecord repair;
    repair.id = 5001;
    repair.name = std::u16string(200, u'r');
    m.repairItemId = 5001;
    DetailContext c = KeyContext({&repair});
    c.text = [](const std::string&) { return std::u16string(300, u'x'); };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    for (const ItemInfoLine& l : t.lines) {
        EXPECT_LE(l.label.size(), kRowChars);
        EXPECT_LE(l.value.size(), kValueChars);
    }
    EXPECT_NE(FindLine(t, 19), nullptr);
}

// A chip's tab names its kind from the chip table's row and closes with
// the chip's effect text, cut to its field.
TEST(ItemDetailTextTest, AChipNamesItsKindAndItsEffect) {
    ItemMasterRecord m;
    m.id = 7100;
    m.kind = 12;  // a chip
    ChipRecord chip;
    chip.kind = 20;
    chip.text = u"Raises the guard of the whole party for a while";
    DetailContext c = KeyContext();
    c.chipOf = [&chip](int32_t id) { return id == 7100 ? &chip : nullptr; };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    EXPECT_TRUE(t.tabs & kChip);
    const ItemInfoLine* kind = FindLine(t, 59);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->value, u"GAME_ITEM_CHIP_KINDTYPE1");
    const ItemInfoLine* heading = FindLine(t, 63, u"GAME_ITEM_CHIP_EFFECT");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->labelColour, kLabelSilver);
    const ItemInfoLine* effect = heading + 1;
    EXPECT_EQ(effect->code, 63u);
    EXPECT_EQ(effect->label, u"\u3000" + chip.text.substr(0, 22));
    EXPECT_EQ(effect->labelColour, kTextBrown);

    c.chipOf = [](int32_t) -> const ChipRecord* { return nullptr; };
    const DetailText none = BuildDetailText(m, nullptr, 0, 0, c);
    ASSERT_NE(FindLine(none, 59), nullptr);
    EXPECT_EQ(FindLine(none, 59)->value, u"") << "without a chip row the kind stays empty";
}

}  // namespace
