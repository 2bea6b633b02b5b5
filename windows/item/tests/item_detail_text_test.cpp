// The item detail text: which lines an item gets, in which order, with
// which texts, colours and tabs, from a master record and an instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/chip_tables.h"
#include "data/item_container.h"
#include "data/misc_tables.h"
#include "data/pet_tables.h"
#include "windows/item/item_detail_text.h"

namespace {

using namespace item_detail;

// Texts are their keys, so a line shows which key it used.
DetailContext KeyContext(const std::vector<const ItemMasterRecord*>& items = {}) {
    // The defaults every test starts from; a test then replaces just the callbacks it is about.
    // Callbacks that stay unset here, such as fitText, chipOf and petOf, belong to tests that need
    // them, so BuildDetailText has to work without them.
    DetailContext c;
    // The lambda copies the vector but not the records it points to, so each record must outlive
    // the context. An id that is not in the list gives null, which is how the tests get an unknown
    // item.
    c.findItem = [items](int32_t id) -> const ItemMasterRecord* {
        for (const ItemMasterRecord* m : items) {
            if (m->id == id) return m;
        }
        return nullptr;
    };
    c.text = [](const std::string& key) { return std::u16string(key.begin(), key.end()); };
    // Only the last digit of the id goes into the name, so 3407 reads "skill 7". Ids that differ
    // by a multiple of ten look the same, and a negative id would not give a digit.
    c.skillName = [](int32_t id) { return u"skill " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)); };
    c.kindText = [](int32_t) { return std::u16string(u"kind"); };
    // Kinds 93 to 125 form group 1, so the sword (94) and the special parts up to 125 are in it,
    // while the kinds 126 to 129 used in the part test get group 0.
    c.equipGroup = [](int32_t kind) { return kind >= 93 && kind <= 125 ? 1 : 0; };
    c.exchangeValue = [](int32_t) { return -1; };
    c.unlockListed = [](int32_t) { return false; };
    c.cardName = [](int32_t) { return std::u16string(u"card"); };
    return c;
}

// The common starting record. Its six base values are all different, so a line that reads the
// wrong index shows a wrong number. Tests that change a field work on their own copy, since the
// record is returned by value.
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
    // All sixteen bits of the first job family are set and the other masks keep their defaults.
    // The job tests overwrite the masks they need.
    m.jobMask1 = 0xFFFF;
    return m;
}

// Keeps the order of the lines and their repeats, so a test can compare a whole sequence or count
// one code.
std::vector<uint32_t> Codes(const DetailText& t) {
    std::vector<uint32_t> codes;
    for (const ItemInfoLine& l : t.lines) codes.push_back(l.code);
    return codes;
}

// A judged owned item (serial 9) with a look item fused on (0: none).
ItemRecord FusedInstance(uint32_t lookItemId) {
    // The braces zero every field first, so all instance values not set here read as 0. Callers
    // pass the same serial, 9, to BuildDetailText.
    ItemRecord r{};
    r.Serial = 9;
    // Bit 1 marks the item as judged. Without it the text would stop early, as the unjudged test
    // shows, and no look line could be checked.
    r.ItemFlags = 1;
    r.Value1 = lookItemId;
    return r;
}

// Gives the first match, and an empty label matches any label. The pointer leads into t.lines, so
// it is valid only as long as that DetailText lives. Null means no such line, so callers assert
// before they read through it.
const ItemInfoLine* FindLine(const DetailText& t, uint32_t code, const std::u16string& label = {}) {
    for (const ItemInfoLine& l : t.lines) {
        if (l.code == code && (label.empty() || l.label == label)) return &l;
    }
    return nullptr;
}

// With no instance there is nothing to compare with, so every difference must be empty and the
// durability line shows the table's maximum, 100. The tabs are compared as a whole, which also
// proves that no other tab bit is set.
TEST(ItemDetailTextTest, MasterOnlyShowsBaseValuesWithoutDifferences) {
    const ItemMasterRecord m = Sword();
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, KeyContext());
    EXPECT_TRUE(t.judged) << "no serial counts as judged";
    EXPECT_EQ(t.tabs, kBasic | kParams | kCards);
    std::vector<int32_t> basic;
    for (const ItemInfoLine& l : t.lines) {
        EXPECT_TRUE(l.difference.empty()) << l.code;
        // The label is its key, such as GAME_ITEM_RISE_STATUS_3, so its last character minus '0'
        // is the index of the base value. This works for single-digit indexes only.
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
    // The checks from here on are about order and number: the line at each end has a fixed role,
    // and blank lines share code 0, so they can only be counted, not looked up.
    const std::vector<uint32_t> codes = Codes(t);
    EXPECT_EQ(codes.front(), 1u) << "the weight line first";
    EXPECT_EQ(codes.at(1), 2u);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 0u), 3) << "three closing blank lines";
    EXPECT_EQ(std::count(codes.begin(), codes.end(), 56u), 8) << "card spacers of a weapon";
}

// The record's words start with the two durability values; value n then follows at Words[2 + n],
// with the base values from n = 0 and the attack at n = 14. The tests below use the same offsets.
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
    // The value stays the table's 5 and the gain stands beside it: 7 - 5 = +2. For the attack it
    // is 35 - 40 = -5, in the other colour.
    EXPECT_EQ(strength->value, u"+5");
    EXPECT_EQ(strength->difference, u"+2");
    EXPECT_EQ(strength->differenceColour, kDifferenceUp);
    const ItemInfoLine* attack = FindLine(t, 22, u"GAME_ITEM_STATUS_0");
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->difference, u"-5");
    EXPECT_EQ(attack->differenceColour, kDifferenceDown);
    // Durability works differently from the values above: the line shows the instance's current
    // 80, not the maximum of 100 that a master record alone would show.
    EXPECT_EQ(FindLine(t, 14)->value, u"80");
}

TEST(ItemDetailTextTest, RiseValuesReadAsPercentagesWhenTheTableSaysSo) {
    ItemMasterRecord m = Sword();
    m.rise[0] = 12;
    // 25 tenths are shown as whole units with the rest dropped: 25 / 10 gives 2.
    m.rise[3] = 25;  // tenths
    struct Case {
        int16_t percentFlag;
        const char16_t* rise0;
    };
    for (const Case& c : {Case{0, u"+12"}, Case{1, u"+12%"}}) {
        // Only the flag at index 0 changes between the two cases, so the first rise value gains
        // its percent sign while the fourth must read the same both times.
        m.value37[0] = c.percentFlag;
        const DetailText t = BuildDetailText(m, nullptr, 0, 0, KeyContext());
        const ItemInfoLine* rise0 = FindLine(t, 20, u"GAME_ITEM_RISE_0");
        ASSERT_NE(rise0, nullptr);
        EXPECT_EQ(rise0->value, c.rise0);
        const ItemInfoLine* rise3 = FindLine(t, 20, u"GAME_ITEM_RISE_3");
        ASSERT_NE(rise3, nullptr);
        EXPECT_EQ(rise3->value, u"+2") << "the tenths keep their own form";
    }
}

TEST(ItemDetailTextTest, UnjudgedOwnedItemStopsAfterItsJudgedLine) {
    const ItemMasterRecord m = Sword();
    ItemRecord r{};
    r.Serial = 7;
    // Bit 1 is missing, so the item counts as not judged although another flag is set. A test for
    // "any flag set" would wrongly let this item through.
    r.ItemFlags = 0x100;  // potential drawn, not judged
    const DetailText t = BuildDetailText(m, &r, 7, 0, KeyContext());
    EXPECT_FALSE(t.judged);
    EXPECT_TRUE(t.hideActions);
    EXPECT_EQ(t.tabs, kBasic) << "no parameter tab, no cards";
    // The whole list is compared, so a line added after code 65 fails here. The second line has
    // code 3 where a judged item has code 2.
    EXPECT_EQ(Codes(t), (std::vector<uint32_t>{1, 3, 65}));
}

// Each case gives the four job masks and the exact job lines they must produce. A full set of jobs
// collapses into one line of its own code, a partial set names each job, and no job at all gives
// no line.
TEST(ItemDetailTextTest, JobLines) {
    struct Case {
        const char* what;
        uint32_t novice, fighter, spell, back;
        std::vector<uint32_t> codes;
        std::vector<std::u16string> values;
    };
    // In the third case 0x5 has bits 0 and 2 set, which gives swordman and bounty hunter, and 0x2
    // has bit 1 set, which gives the sorcerer. The codes 38, 39 and 40 follow the mask the job
    // came from, so two fighters repeat 39.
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
            // Codes 34 to 41 are the job lines. Everything else the sword shows is passed over, so
            // changes to other lines do not disturb this test.
            if (l.code >= 34 && l.code <= 41) {
                codes.push_back(l.code);
                values.push_back(l.value);
                // Counts the job lines that carry a label. The text must label the block once, so
                // the total is 1 whenever there is a job line and 0 when there is none.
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
    // The look item differs from the sword in its level only, 40 against 20, so the warning line
    // and the blue level can come from nothing else.
    ItemMasterRecord look = Sword();
    look.id = 5400;
    look.name = u"Gilded hilt";
    look.equipLevel = 40;
    const ItemRecord r = FusedInstance(5400);
    // The look item has to be in the context, because the instance holds just its id, 5400, and
    // the text finds the record through findItem.
    const DetailText t = BuildDetailText(m, &r, 9, 0, KeyContext({&look}));
    EXPECT_EQ(t.lines.front().code, 28u) << "the requirement change comes first";
    EXPECT_EQ(t.lines.front().labelColour, kWarningRed);
    // A bit test is enough here, as the other tabs of a sword are checked elsewhere.
    EXPECT_TRUE(t.tabs & kLook);
    const ItemInfoLine* level = FindLine(t, 29);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->value, u"40");
    EXPECT_EQ(level->valueColour, kChangedBlue);
    EXPECT_NE(FindLine(t, 84), nullptr) << "the look section names the look item";
    EXPECT_EQ(FindLine(t, 84)->value, u"Gilded hilt");
}

// A fused item's requirements follow the fusion's rules: each job mask is
// the common part of both (a family the look item leaves out goes), and of
// two talewind values their common bits.
TEST(ItemDetailTextTest, AFusedItemsJobsAndTalewindAreWhatBothAllow) {
    // The blade allows the novice and all sixteen fighter bits. With the look item the masks
    // become 1 & 0 = 0 and 0xFFFF & 0x5 = 0x5, so the novice line goes and two fighter jobs
    // remain.
    ItemMasterRecord blade = Sword();
    blade.jobMask0 = 1;       // the novice
    blade.talewindKind = 1;
    ItemMasterRecord look = Sword();
    look.id = 5400;
    look.jobMask0 = 0;
    look.jobMask1 = 0x5;      // swordman and bounty hunter
    // The common bits are 1 & 3 = 1, which is what the blade had before. The talewind line
    // therefore keeps the normal colour while the jobs, which did change, turn blue.
    look.talewindKind = 3;
    const ItemRecord r = FusedInstance(5400);
    const DetailText t = BuildDetailText(blade, &r, 9, 0, KeyContext({&look}));
    std::vector<std::u16string> jobs;
    for (const ItemInfoLine& l : t.lines) {
        if (l.code >= 34 && l.code <= 41) {
            jobs.push_back(l.value);
            EXPECT_EQ(l.valueColour, kChangedBlue) << "the jobs changed";
        }
    }
    EXPECT_EQ(jobs, (std::vector<std::u16string>{u"GAME_JOB_SWORDMAN", u"GAME_JOB_BOUNTYHUNTER"}));
    const ItemInfoLine* talewind = FindLine(t, 64);
    ASSERT_NE(talewind, nullptr);
    EXPECT_EQ(talewind->value, u"GAME_ITEM_TALEWIND1");
    EXPECT_EQ(talewind->valueColour, kTextBrown) << "the item's own value";
}

// A free scroll's second id is the skill it holds: the line names the skill.
TEST(ItemDetailTextTest, AFreeScrollNamesTheSkillItHolds) {
    ItemMasterRecord scroll;
    scroll.id = 5500;
    scroll.kind = 21;
    DetailContext context = KeyContext();
    // Only the free scroll key gets a pattern with %s. All other texts stay equal to their keys,
    // so the label checked below can only be built from this pattern and the skill name.
    context.text = [](const std::string& key) {
        return key == "GAME_ITEM_INFO_FREESCROLL" ? std::u16string(u"Holds %s") : std::u16string(key.begin(), key.end());
    };
    // Value1 is the field that names a look item on equipment; on a scroll the same field holds
    // the skill id. 3407 ends in 7, so the context names it "skill 7".
    const ItemRecord r = FusedInstance(3407);  // no item has that id
    const DetailText t = BuildDetailText(scroll, &r, 9, 0, context);
    const ItemInfoLine* line = FindLine(t, 52);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->label, u"Holds skill 7");
    // Since the id is no item, the look tab must stay off. A scroll that went through the look
    // item path would lose its skill line or gain this tab.
    EXPECT_EQ(t.tabs & kLook, 0u) << "no look item";
}

// The level and race lines of DEM parts: a fused special part (118..125,
// 127) takes the higher level with the levels past 110 as a penalty; every
// other part is read as other equipment (the look item's higher level, the
// level reduction's penalty) but never painted as changed; the level before
// the fusion shows for the special parts and where the look item raised it;
// a fused part may also be worn by the DEM race, in the plain colours.
TEST(ItemDetailTextTest, PartLevelsAndRacesWithTheirLookItems) {
    struct Case {
        const char* what;
        int16_t kind;
        int32_t level, lookLevel;  // lookLevel 0: no look item
        int32_t levelReduction;
        std::u16string value, difference, before;  // before empty: no code 30 line
    };
    // The first case takes the higher level, 120, and 120 - 110 = 10 as the penalty; the second
    // shows that 115 without a look item costs nothing. A level reduction of 1 takes 10 off level
    // 20 but only 4 off level 5, which leaves level 1.
    const Case cases[] = {
        {"fused special part past 110", 120, 100, 120, 0, u"120", u"-10", u"100"},
        {"special part without look item", 120, 115, 0, 0, u"115", u"", u""},
        {"special part without look item, level reduced", 121, 20, 0, 1, u"20", u"-10", u""},
        {"plain part raised by its look item", 126, 30, 50, 0, u"50", u"", u"30"},
        {"plain part with a lower look item", 128, 30, 10, 0, u"30", u"", u""},
        {"plain part, level reduced", 129, 5, 0, 1, u"5", u"-4", u""},
    };
    for (const Case& c : cases) {
        ItemMasterRecord part = Sword();
        part.kind = c.kind;
        // equipLevel is a signed byte, so a case's level must not pass 127; the highest used here
        // is 120.
        part.equipLevel = static_cast<int8_t>(c.level);
        // One race bit on both records, so the human line is the only one the masks can give. A
        // DEM line can then come only from the fusion itself.
        part.raceMask = 1;
        ItemMasterRecord look = Sword();
        look.id = 5400;
        look.kind = c.kind;
        look.equipLevel = static_cast<int8_t>(c.lookLevel);
        look.raceMask = 1;
        // The look item is always in the context, but an id of 0 on the instance means it is not
        // fused on. Its level of 0 in those cases must not influence the result.
        const ItemRecord r = FusedInstance(c.lookLevel > 0 ? 5400 : 0);
        DetailContext context = KeyContext({&look});
        context.levelReduction = c.levelReduction;
        const DetailText t = BuildDetailText(part, &r, 9, 0, context);
        const ItemInfoLine* level = FindLine(t, 29);
        ASSERT_NE(level, nullptr) << c.what;
        EXPECT_EQ(level->value, c.value) << c.what;
        EXPECT_EQ(level->difference, c.difference) << c.what;
        EXPECT_EQ(level->valueColour, kTextBrown) << c.what;
        // A missing line and an empty expectation are treated as the same, so one comparison
        // covers the cases with and without a level before the fusion.
        const ItemInfoLine* before = FindLine(t, 30);
        EXPECT_EQ(before != nullptr ? before->value : u"", c.before) << c.what;
        std::vector<std::u16string> races;
        for (const ItemInfoLine& l : t.lines) {
            if (l.code != 31) continue;
            races.push_back(l.value);
            EXPECT_EQ(l.valueColour, kTextBrown) << c.what;
        }
        // The DEM race joins when a look item is fused on, for special and plain parts alike, and
        // always after the part's own race.
        const std::vector<std::u16string> fused{u"GAME_RACE_HUMAN", u"GAME_RACE_DEM"};
        const std::vector<std::u16string> plain{u"GAME_RACE_HUMAN"};
        EXPECT_EQ(races, c.lookLevel > 0 ? fused : plain) << c.what;
    }
}

// First the formatting of a time span alone, then an item whose timer has run out, both as a state
// and as a text.
TEST(ItemDetailTextTest, TimedItemsAndTheirRemainingTime) {
    const DetailContext c = KeyContext();
    EXPECT_EQ(RemainTimeText(0, c), u"00MISC_HOUR00MISC_MINUTE");
    // Minutes are rounded up, so a started minute counts in full: 61 seconds are one minute and
    // one second and show as 2, while exactly 0 stays 0.
    EXPECT_EQ(RemainTimeText(61, c), u"00MISC_HOUR02MISC_MINUTE") << "61 seconds show 2 minutes";
    // 90000 seconds are 86400 + 3600, one day and one hour. The day is padded with a space where
    // hours and minutes are padded with a zero, and it is left out when there is none.
    EXPECT_EQ(RemainTimeText(90000, c), u" 1MISC_DAY01MISC_HOUR00MISC_MINUTE");
    ItemMasterRecord candle;
    candle.id = 5303;
    candle.kind = 22;
    ItemRecord r{};
    r.Serial = 3;
    r.ItemFlags = 1;
    r.RemainSeconds = 600;
    // The timer is running since tick 1000, so the time left depends on the current tick and not
    // on RemainSeconds alone.
    r.TimerFlag = 1;
    r.TimerStart = 1000;
    // Ticks are milliseconds. 700 seconds have passed since the start but the item had only 600,
    // so a plain subtraction would give -100.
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
    // Every key gives 300 characters, including the keys of labels, values and headings, so each
    // line's text runs into its limit. The context has no fitText here, which leaves the character
    // limits as the only cut.
    c.text = [](const std::string&) { return std::u16string(300, u'x'); };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    for (const ItemInfoLine& l : t.lines) {
        EXPECT_LE(l.label.size(), kRowChars);
        EXPECT_LE(l.value.size(), kValueChars);
    }
    // Makes sure the repair line exists. Without it the long item name would never have been used
    // and the loop above would prove nothing about it.
    EXPECT_NE(FindLine(t, 19), nullptr);
}

// The texts go through the font's fitting copy: labels into 100 pixels,
// values into 250, full-row texts into 350 (a stand-in font of ten pixels a
// character shows which width each got).
TEST(ItemDetailTextTest, LabelsValuesAndFullRowsFitTheirWidths) {
    ItemMasterRecord m = Sword();
    ItemMasterRecord repair;
    repair.id = 5001;
    repair.name = std::u16string(200, u'r');
    m.repairItemId = 5001;
    m.useSkillNo = 7;  // its heading is a full-row text
    DetailContext c = KeyContext({&repair});
    c.text = [](const std::string&) { return std::u16string(300, u'x'); };
    // At ten pixels a character the width comes back as a length: 100, 250 and 350 pixels leave
    // 10, 25 and 35 characters. The lengths below therefore tell which width the text was fitted
    // to.
    c.fitText = [](const std::u16string& text, int32_t pixels) { return text.substr(0, static_cast<size_t>(pixels / 10)); };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    const ItemInfoLine* repairLine = FindLine(t, 19);
    ASSERT_NE(repairLine, nullptr);
    EXPECT_EQ(repairLine->label.size(), 10u) << "a label: 100 pixels";
    EXPECT_EQ(repairLine->value.size(), 25u) << "a value: 250 pixels";
    // The loop has two aims: no label may be longer than a full row, and at least one must reach
    // it exactly. Without the second, a text fitted only into label widths would pass too.
    bool fullRow = false;
    for (const ItemInfoLine& l : t.lines) {
        EXPECT_LE(l.label.size(), 35u) << "code " << l.code;
        fullRow = fullRow || l.label.size() == 35u;
    }
    EXPECT_TRUE(fullRow) << "a full-row text: 350 pixels (35 of its 64 characters)";
}

// A chip's tab names its kind from the chip table's row and closes with
// the chip's effect text, cut to its field.
TEST(ItemDetailTextTest, AChipNamesItsKindAndItsEffect) {
    ItemMasterRecord m;
    m.id = 7100;
    // The item's kind only says that it is a chip. Which chip kind is shown comes from the chip
    // row, here 20, which gives the name with index 1.
    m.kind = 12;  // a chip
    ChipRecord chip;
    chip.kind = 20;
    chip.text = u"Raises the guard of the whole party for a while";
    DetailContext c = KeyContext();
    // The row is captured by reference, so it must outlive the context. The callback answers to
    // the item's own id and gives null for any other.
    c.chipOf = [&chip](int32_t id) { return id == 7100 ? &chip : nullptr; };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    EXPECT_TRUE(t.tabs & kChip);
    const ItemInfoLine* kind = FindLine(t, 59);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->value, u"GAME_ITEM_CHIP_KINDTYPE1");
    const ItemInfoLine* heading = FindLine(t, 63, u"GAME_ITEM_CHIP_EFFECT");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->labelColour, kLabelSilver);
    // The effect has the same code as its heading, so it is reached as the next element of the
    // line vector. This holds only while the effect directly follows the heading.
    const ItemInfoLine* effect = heading + 1;
    EXPECT_EQ(effect->code, 63u);
    // A wide space for the indent, then the first 22 characters of the effect; the rest of the
    // sentence is dropped.
    EXPECT_EQ(effect->label, u"\u3000" + chip.text.substr(0, 22));
    EXPECT_EQ(effect->labelColour, kTextBrown);

    // The same item without a chip row. The kind line must still be there, with an empty value,
    // rather than be left out or read through the null.
    c.chipOf = [](int32_t) -> const ChipRecord* { return nullptr; };
    const DetailText none = BuildDetailText(m, nullptr, 0, 0, c);
    ASSERT_NE(FindLine(none, 59), nullptr);
    EXPECT_EQ(FindLine(none, 59)->value, u"") << "without a chip row the kind stays empty";
}

// The lines of one code, in order.
std::vector<const ItemInfoLine*> LinesOf(const DetailText& t, uint32_t code) {
    std::vector<const ItemInfoLine*> lines;
    for (const ItemInfoLine& l : t.lines) {
        if (l.code == code) lines.push_back(&l);
    }
    return lines;
}

// A partner's parameter lines show the pet's base values with what the
// instance gained over them; a gain that reached its growth limit is marked.
// A partner with a model tells its level, transform tag, type and kinds on
// its one tab.
TEST(ItemDetailTextTest, APartnerShowsThePetsValuesAndWhatItGained) {
    ItemMasterRecord m;
    m.id = 8600;
    m.kind = 86;
    // The pet row and the growth limits are found by this number, 31, not by the item's id.
    m.partnerNo = 31;
    PetTableRow pet;
    pet.id = 31;
    // The attack type decides which status counts as the attack gain: type 2 takes status 1, so
    // the 3 written there must appear on the attack line.
    pet.attackType = 2;  // the slash status adds to the attack
    pet.values[0] = 50;  // attack
    pet.values[1] = 4;   // rise 0
    pet.values[2] = 9;   // status 3
    PetRobotLimitRecord limit;
    limit.id = 31;
    // The limits use the same indexes as the pet's values. The attack gained 3 of 6 and stays
    // below its limit, while rise 0 gained 1 of 1 and reaches it, so the two lines must get
    // different colours.
    limit.limits[0] = 6;  // attack
    limit.limits[1] = 1;  // rise 0
    limit.limits[2] = 10;
    ItemRecord r{};
    r.Serial = 12;
    r.ItemFlags = 1;
    r.Words[2 + 8] = 1;       // rise 0 gained 1: the limit
    r.Words[2 + 14 + 1] = 3;  // the slash status: the attack gained 3
    r.Words[2 + 14 + 3] = 0;  // status 3 gained nothing
    // The level and the transform tag show only on a partner with a model. They are set already
    // here so that their absence in the first half proves something.
    r.Byte2 = 7;              // partner level
    r.Byte3 = 0xFF;           // no transform tag
    DetailContext c = KeyContext();
    c.petOf = [&pet](int32_t id) { return id == 31 ? &pet : nullptr; };
    c.growthLimitOf = [&limit](int32_t id) { return id == 31 ? &limit : nullptr; };
    const DetailText t = BuildDetailText(m, &r, 12, 0, c);
    EXPECT_TRUE(t.partner);
    EXPECT_TRUE(t.tabs & kParams);
    const ItemInfoLine* rise = FindLine(t, 24);
    ASSERT_NE(rise, nullptr);
    // For a partner the base value and the gain stay apart: the value is the pet's 4 and the
    // gained 1 is the difference, not a total of 5.
    EXPECT_EQ(rise->value, u"4");
    EXPECT_EQ(rise->difference, u"+1");
    EXPECT_EQ(rise->valueColour, kPartnerGrown);
    EXPECT_EQ(rise->differenceColour, kPartnerCapped) << "the gain reached its limit";
    const ItemInfoLine* attack = FindLine(t, 23);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->value, u"50");
    EXPECT_EQ(attack->difference, u"+3");
    EXPECT_EQ(attack->differenceColour, kDifferenceUp) << "below its limit";
    const std::vector<const ItemInfoLine*> statuses = LinesOf(t, 22);
    // Statuses 3 to 18, one line for each, also where neither the pet nor the instance has a
    // value. The first one shows the pet's 9 with no difference.
    ASSERT_EQ(statuses.size(), 16u) << "one line per pet status";
    EXPECT_EQ(statuses[0]->label, u"GAME_ITEM_STATUS_3");
    EXPECT_EQ(statuses[0]->value, u"9");
    EXPECT_TRUE(statuses[0]->difference.empty());
    EXPECT_EQ(statuses[0]->valueColour, kTextBrown) << "nothing gained";
    EXPECT_EQ(statuses[15]->label, u"GAME_ITEM_STATUS_18");
    for (const ItemInfoLine* l : statuses) EXPECT_EQ(l->sections, kParams);
    EXPECT_EQ(FindLine(t, 77), nullptr) << "a partner without a model tells no level";

    // The same record and instance with the other partner kind. What changes now comes from the
    // kind and the callbacks added below.
    m.kind = 85;  // with a model
    c.partnerTypeOf = [](int32_t id) { return id == 31 ? 4 : -1; };
    c.partnerTypeName = [](int32_t type) { return type == 4 ? std::u16string(u"Beast") : std::u16string(); };
    // 0x5 has bits 0 and 2 set, so the kinds line must join the names 0 and 2 and skip 1.
    c.partnerKindFlags = [](int32_t type) { return type == 4 ? 0x5 : 0; };
    c.text = [](const std::string& key) {
        // Shortens the kind keys to "kind 0;" and so on, which keeps the joined names readable and
        // shows where one ends and the next begins. All other keys stay as they are.
        const std::string kinds = "GAME_ITEM_PARTNER_KIND_STR_";
        const std::string shown = key.rfind(kinds, 0) == 0 ? "kind " + key.substr(kinds.size()) + ";" : key;
        return std::u16string(shown.begin(), shown.end());
    };
    const DetailText model = BuildDetailText(m, &r, 12, 0, c);
    EXPECT_EQ(model.tabs & kParams, 0u) << "a partner with a model has one tab";
    ASSERT_NE(FindLine(model, 77), nullptr);
    EXPECT_EQ(FindLine(model, 77)->value, u"7");
    EXPECT_EQ(FindLine(model, 78)->value, u"-") << "no transform tag";
    const ItemInfoLine* type = FindLine(model, 67);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->label, u"GAME_ITEM_PARTNER_PETTYPE0");
    EXPECT_EQ(type->value, u"Beast");
    EXPECT_EQ(FindLine(model, 68)->value, u"kind 0;kind 2;") << "the names of the type's kind bits";
    EXPECT_EQ(FindLine(model, 69)->value, u"GAME_ITEM_PARTNER_ATKTYPE2");
    // The lines above were found by code only; this adds that all five are on the basic tab, the
    // one tab such a partner has.
    for (uint32_t code : {67u, 68u, 69u, 77u, 78u}) EXPECT_EQ(FindLine(model, code)->sections, kBasic) << code;

    c.petOf = [](int32_t) -> const PetTableRow* { return nullptr; };
    // Back to the kind without a model, because only that kind has a parameter tab that could go
    // missing. With kind 85 the check would hold for the wrong reason.
    m.kind = 86;
    const DetailText unknown = BuildDetailText(m, &r, 12, 0, c);
    EXPECT_EQ(unknown.tabs & kParams, 0u) << "without a pet row no parameter tab";
    EXPECT_EQ(FindLine(unknown, 24), nullptr);
}

// Partner equipment shows its row's values, its type, attack type and rank;
// partner food its ranks, time, experience and trust.
TEST(ItemDetailTextTest, PartnerEquipmentAndFoodReadTheirRows) {
    ItemMasterRecord claw;
    claw.id = 8900;
    claw.kind = 89;
    // The master's 99 and the instance's 77 are decoys: the row's 30 must win over both, in the
    // state as well as in the text.
    claw.status[0] = 99;  // the row's values replace the table's
    PetEquipEntry row{};
    row.itemId = 8900;
    row.stats2to4[0] = 5;    // rise 0
    row.stat5 = 30;          // status 0, the attack
    row.stats6to21[0] = 4;   // status 3
    row.stats22to28[1] = 2;  // attribute 1
    // The byte is unsigned, so -1 is stored as 255. The state must read it back as a signed value,
    // which the ailment check below asks for.
    row.bytes29to38[0] = static_cast<uint8_t>(-1);  // an ailment
    row.bytes29to38[9] = 20;  // rank
    row.weaponKind = 3;
    row.partnerType = 4;
    DetailContext c = KeyContext();
    c.petEquipOf = [&row](int32_t id) { return id == 8900 ? &row : nullptr; };
    c.partnerTypeName = [](int32_t type) { return type == 4 ? std::u16string(u"Beast") : std::u16string(); };
    c.text = [](const std::string& key) {
        const std::u16string wide(key.begin(), key.end());
        // The rank texts get a %d after their key, so a result such as RANK1:10 shows both the
        // grade that chose the key and the step that was filled in.
        return key.rfind("GAME_ITEM_PARTNER_FOOD_RANK", 0) == 0 ? wide + u":%d" : wide;
    };
    ItemRecord r{};
    r.Serial = 14;
    r.ItemFlags = 1;
    r.Words[2 + 14] = 77;
    // Passing the row makes its fields fill the value slots: rises from 8, statuses from 14 and
    // attributes from 35, so status 3 is at 17 and attribute 1 at 36.
    const ItemInfoState s = BuildState(claw, &r, 0, &row);
    EXPECT_EQ(s.values[8], 5);
    EXPECT_EQ(s.values[14], 30) << "the row's attack, not the instance's";
    EXPECT_EQ(s.values[17], 4);
    EXPECT_EQ(s.values[36], 2);
    EXPECT_EQ(s.ailments[0], -1);
    const DetailText t = BuildDetailText(claw, &r, 14, 0, c);
    const ItemInfoLine* attack = FindLine(t, 22);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->label, u"GAME_ITEM_ATACK");
    EXPECT_EQ(attack->value, u"30");
    // The comparison is 30 with 30. Compared with the master's 99 the line would show -69.
    EXPECT_TRUE(attack->difference.empty()) << "compared with the row";
    ASSERT_NE(FindLine(t, 67), nullptr);
    EXPECT_EQ(FindLine(t, 67)->label, u"GAME_ITEM_PARTNER_PETTYPE1");
    EXPECT_EQ(FindLine(t, 67)->value, u"Beast");
    EXPECT_EQ(FindLine(t, 69)->value, u"GAME_ITEM_PARTNER_ATKTYPE3");
    ASSERT_NE(FindLine(t, 70), nullptr) << "the rank instead of a level";
    // Ranks run in steps of ten that start at 1: the grade is (20 - 1) / 10 = 1 and the step is
    // (20 - 1) % 10 + 1 = 10. A plain division would give grade 2, step 0.
    EXPECT_EQ(FindLine(t, 70)->value, u"GAME_ITEM_PARTNER_FOOD_RANK1:10") << "rank 20: the tenth step of grade 1";
    EXPECT_EQ(FindLine(t, 29), nullptr);

    ItemMasterRecord meal;
    meal.id = 9200;
    meal.kind = 92;
    PetFoodEntry food{9200, 12, 35, 30, 150, 5, 4};  // low rank, high rank, minutes, experience, trust, type
    c.petFoodOf = [&food](int32_t id) { return id == 9200 ? &food : nullptr; };
    const DetailText f = BuildDetailText(meal, nullptr, 0, 0, c);
    EXPECT_EQ(FindLine(f, 67)->label, u"GAME_ITEM_PARTNER_PETTYPE2");
    ASSERT_NE(FindLine(f, 71), nullptr);
    // The high rank comes first: 35 gives (35 - 1) / 10 = 3 and step 5. The low rank 12 on the
    // next line gives grade 1, step 2.
    EXPECT_EQ(FindLine(f, 71)->value, u"GAME_ITEM_PARTNER_FOOD_RANK3:5");
    EXPECT_EQ(FindLine(f, 72)->value, u"GAME_ITEM_PARTNER_FOOD_RANK1:2");
    EXPECT_EQ(FindLine(f, 73)->value, u"30 MISC_MINUTE");
    EXPECT_EQ(FindLine(f, 74)->value, u"150");
    EXPECT_EQ(FindLine(f, 75)->value, u"5 MISC_PARCENT");
}

// A chip's level, its eight values (percentages a hundred lower, then plain
// values; raised blue, lowered red, none "-") and its skills.
TEST(ItemDetailTextTest, AChipListsItsLevelValuesAndSkills) {
    ItemMasterRecord m;
    m.id = 7100;
    m.kind = 12;
    // The item's own level is 40, but the level line must come from the chip row.
    m.equipLevel = 40;
    ChipRecord chip;
    chip.requiredLevel = 0;
    // The first three values are percentages around 100: 115 reads +15% and 90 reads -10%. A 0
    // means no value and shows "-", not -100%.
    chip.value11 = 115;
    chip.value12 = 0;
    chip.value13 = 90;
    chip.bonus[0] = 12;
    chip.bonus[1] = -3;
    // The list has eight lines, three percentages and five plain values. This sixth one would make
    // nine if it were read.
    chip.bonus[5] = 8;  // no line shows the sixth
    // A missing first skill still gets its line, as a dash, while a missing later skill gets none.
    // The heading, the dash and skill 7 make three lines.
    chip.value20 = 0;   // no first skill
    chip.value21 = 7;
    DetailContext c = KeyContext();
    c.chipOf = [&chip](int32_t id) { return id == 7100 ? &chip : nullptr; };
    const DetailText t = BuildDetailText(m, nullptr, 0, 0, c);
    EXPECT_EQ(FindLine(t, 60)->value, u"1") << "the chip's level, at least 1";
    const std::vector<const ItemInfoLine*> values = LinesOf(t, 61);
    ASSERT_EQ(values.size(), 8u);
    const std::u16string expected[8] = {u"+15%", u"-", u"-10%", u"+12", u"-3", u"-", u"-", u"-"};
    const uint32_t colours[8] = {kChangedBlue, kTextBrown, kWarningRed, kChangedBlue,
                                 kWarningRed,  kTextBrown, kTextBrown,  kTextBrown};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(values[i]->value, expected[i]) << i;
        EXPECT_EQ(values[i]->valueColour, colours[i]) << i;
        EXPECT_EQ(values[i]->labelColour, kLabelSilver) << i;
    }
    EXPECT_EQ(values[0]->label, u"GAME_ITEM_CHIP_STATUS0");
    // The three percentages and the five plain values use different key families, each with its
    // own count from 0, so the last line is number 4 of the second family.
    EXPECT_EQ(values[7]->label, u"GAME_DEMIC_CHIP_STATUS_4");
    const std::vector<const ItemInfoLine*> skills = LinesOf(t, 62);
    ASSERT_EQ(skills.size(), 3u) << "the heading, the missing first skill, the second";
    EXPECT_EQ(skills[0]->label, u"GAME_SKILL_TITLE");
    EXPECT_EQ(skills[0]->labelColour, kLabelSilver);
    EXPECT_EQ(skills[1]->label, u"\u3000-");
    EXPECT_EQ(skills[2]->label, u"\u3000skill 7");

    // The callback holds a reference to this row, so the changes reach the next build without a
    // new context. The first text is unaffected, as its lines were already built.
    chip.requiredLevel = 25;
    chip.value20 = 3;
    chip.value21 = 4;
    chip.value22 = 0;
    const DetailText again = BuildDetailText(m, nullptr, 0, 0, c);
    EXPECT_EQ(FindLine(again, 60)->value, u"25");
    const std::vector<const ItemInfoLine*> named = LinesOf(again, 62);
    ASSERT_EQ(named.size(), 3u) << "the third skill id is 0: its line is left out";
    EXPECT_EQ(named[1]->label, u"\u3000skill 3");
    EXPECT_EQ(named[2]->label, u"\u3000skill 4");
    EXPECT_EQ(named[2]->labelColour, kTextBrown);
}

// Equipment names the slot material of its level; other items leave the
// line empty.
TEST(ItemDetailTextTest, EquipmentNamesTheSlotMaterialOfItsLevel) {
    ItemMasterRecord material;
    material.id = 6100;
    material.name = u"Slot stone";
    DetailContext c = KeyContext({&material});
    // Only levels 11 to 30 have a material. The sword's level 20 is inside, and the 60 used below
    // is outside and gives id 0, which means none.
    c.slotItemFor = [](int32_t level) { return level >= 11 && level <= 30 ? 6100 : 0; };
    // The sword is a temporary that is gone after this statement, while the text is read further
    // down. The text must therefore own what it shows and keep no pointer to the record.
    const DetailText sword = BuildDetailText(Sword(), nullptr, 0, 0, c);
    const ItemInfoLine* slot = FindLine(sword, 57);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->label, u"GAME_ITEM_SLOTITEM");
    EXPECT_EQ(slot->value, u"Slot stone");
    EXPECT_EQ(slot->sections, kCards);
    ItemMasterRecord high = Sword();
    high.equipLevel = 60;
    // The line is still there, only its label is empty, so it can be read without a null check.
    // The text is a temporary, which lives just long enough because the label is tested in the
    // same expression.
    EXPECT_TRUE(FindLine(BuildDetailText(high, nullptr, 0, 0, c), 57)->label.empty()) << "no row for its level";
}

}  // namespace
