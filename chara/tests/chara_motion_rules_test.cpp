// The motion blend, weapon display and hit reaction rules, and the motion
// name fallbacks of the load parser.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/settings/client_settings.h"
#include "chara/chara_load_parser.h"
#include "chara/chara_motion_rules.h"
#include "data/motion_tables.h"

namespace {

// One pair of motion names and the blend time expected between them; either name may be null.
struct BlendCase {
    const char* current;
    const char* next;
    float expected;
};

// The time depends on the number classes of both names. A null name gives 300 against 111, while
// names without a number, such as abc and xyz, fall to 150, so null is not the same as unreadable.
TEST(MotionRules, BlendTimesFollowTheMotionClasses) {
    const BlendCase cases[] = {
        {"101", "201", 300.0f}, {"111", "121", 300.0f},   {"101", "301", 150.0f}, {"301", "101", 150.0f},
        {"111", "36101", 0.0f}, {"111", "37512", 0.0f},   {"111", "36201", 0.0f}, {"111", "37901", 150.0f},
        {nullptr, "111", 300.0f}, {"111", nullptr, 300.0f}, {"abc", "xyz", 150.0f}, {" +205", "-", 150.0f},
    };
    for (const BlendCase& c : cases)
        EXPECT_EQ(GetMotionBlendTime(c.current, c.next), c.expected)
            << (c.current ? c.current : "null") << " -> " << (c.next ? c.next : "null");
}

// Leading blanks are skipped, a sign is accepted and reading stops at the first character that is
// not a digit. Without digits, or with null, the result is 0, and a number too large is held at
// the 32-bit limit.
TEST(MotionRules, MotionNumbersReadLeadingDigits) {
    EXPECT_EQ(MotionNumberOf("  111abc"), 111);
    EXPECT_EQ(MotionNumberOf("-205"), -205);
    EXPECT_EQ(MotionNumberOf("x1"), 0);
    EXPECT_EQ(MotionNumberOf(nullptr), 0);
    EXPECT_EQ(MotionNumberOf("99999999999"), INT32_MAX);
}

// One question to the display rules: a weapon type, a motion name that may be null, the setting
// that keeps weapons visible, and the mode expected.
struct DisplayCase {
    int32_t type;
    const char* motion;
    bool alwaysShown;
    uint8_t expected;
};

TEST(MotionRules, WeaponDisplayModesFollowTheFixedRulesAndTheTable) {
    // One table row: motion 999 shows weapon type 27 in mode 2.
    std::string row = "999";
    // After the motion number come 34 columns, one per weapon type counted from 1. The -1 entries
    // give no mode, so type 7 in motion 999 answers 0 while type 27 answers 2.
    for (int32_t k = 1; k <= 34; ++k) row += k == 27 ? ",2" : ",-1";
    row += "\n";
    ASSERT_TRUE(CWeaponVisibleContainer::Instance().Load(row.data(), row.size()));
    // The setting turns type 4 in motion 111 from 0 to 5, but it does not win everywhere: type 14
    // in motion 183 stays at 0 with it on.
    const DisplayCase cases[] = {
        {4, "111", false, 0}, {4, "111", true, 5},  {4, "112", false, 5},  {4, "112", true, 5},
        {4, "154", false, 4}, {12, "154", false, 0}, {12, "121", true, 5}, {14, "183", true, 0},
        {7, "156", false, 0}, {7, "150", false, 3},  {7, "205", false, 1}, {32, "205", false, 3},
        {7, "207", false, 3}, {7, "401", false, 0},  {32, "401", false, 3}, {27, "205", false, 0},
        {27, "999", false, 2}, {7, "999", false, 0}, {7, "2001", false, 3}, {7, "8001", false, 3},
        {7, "501", false, 0}, {7, nullptr, false, 0},
    };
    uint32_t& flags = GetClientSettings().block.SettingsFlags;
    const uint32_t saved = flags;
    for (const DisplayCase& c : cases) {
        // Only the one bit is changed for each case; the other settings keep their saved values,
        // and all are written back after the loop.
        flags = c.alwaysShown ? (saved | kSettingsWeaponEverVisible) : (saved & ~kSettingsWeaponEverVisible);
        EXPECT_EQ(GetWeaponDisplayMode(c.type, c.motion), c.expected)
            << "type " << c.type << " motion " << (c.motion ? c.motion : "null") << " shown " << c.alwaysShown;
    }
    flags = saved;
}

// Records what a hit reaction plays.
class RecordingTarget : public HitReactionTarget {
public:
    // The dead state is noted at the moment of playing, because a hit reaction sets it only for
    // the lying pose and restores it before returning.
    void PlayMotion(int32_t id) override { log.push_back("motion " + std::to_string(id) + (dead ? " dead" : "")); }
    void PlayAction(int32_t number, int32_t motion) override {
        log.push_back("action " + std::to_string(number) + "/" + std::to_string(motion));
    }
    void PlayPartMotion(int32_t slot, int32_t number, int32_t motion) override {
        log.push_back("part " + std::to_string(slot) + ":" + std::to_string(number) + "/" + std::to_string(motion));
    }
    bool IsDead() const override { return dead; }
    void SetDead(bool d) override { dead = d; }
    std::vector<std::string> log;
    bool dead = false;
};

// The first matching flag decides the reaction, and 0x4000 then adds motion 32 played in the dead
// state. With 0x8 and 0x1 together nothing plays: 0x8 matches first and has no motion of its own,
// so 0x1 is not reached.
TEST(MotionRules, HitReactionsPlayTheFirstMatchingLineAndTheLyingPose) {
    struct Case {
        uint32_t flags;
        std::vector<std::string> expected;
    } cases[] = {
        {0x8 | 0x4000, {"motion 32 dead"}},
        {0x200 | 0x20000, {"motion 4", "part 14:600/31"}},
        {0x10000 | 0x20000, {"action 457/31", "part 14:457/31"}},
        {0x20000 | 0x1, {"part 14:600/31"}},
        {0x1, {"motion 31"}},
        {0x1000 | 0x1 | 0x4000, {"motion 4", "motion 32 dead"}},
        {0x8 | 0x1, {}},
        {0, {}},
    };
    for (const Case& c : cases) {
        // A new target for each case, so that neither the log nor the dead state carries over.
        RecordingTarget target;
        PlayHitReaction(c.flags, &target);
        EXPECT_EQ(target.log, c.expected) << std::hex << c.flags;
        EXPECT_FALSE(target.dead) << "the dead state comes back";
    }
    // A target that was already dead must stay so: the old state is restored, not simply set to
    // false.
    RecordingTarget dead;
    dead.dead = true;
    PlayHitReaction(0x4000, &dead);
    EXPECT_TRUE(dead.dead);
    // A null target is accepted and nothing is played.
    PlayHitReaction(0x4000, static_cast<HitReactionTarget*>(nullptr));
}

// A parser whose motion loader logs every name tried and loads only the
// names it is given.
class LoggingParser : public CCharaLoadParser {
public:
    // The name is logged before the answer is known, so failed tries are listed too. Answering
    // false makes the caller go on to its next name; with files empty the whole chain is walked.
    bool LoadMotion(const std::string& name, dxModel*, float, bool) override {
        tried.push_back(name);
        for (const std::string& file : files)
            if (file == name) return true;
        return false;
    }
    std::vector<std::string> tried;
    std::vector<std::string> files;
};

// One name and the whole list of names expected when none of them loads. The race, form, sex and
// demSecond values are used for body motions only.
struct ChainCase {
    const char* name;
    bool part;
    int32_t race, form, sex;
    bool demSecond;
    std::vector<std::string> expected;
};

class MotionFallback : public ::testing::Test {
protected:
    void SetUp() override {
        // Following the rows gives 120, 130, 140, where the empty replacement ends the chain. The
        // rows 0106 and 0107 name each other on purpose, to make a loop.
        const std::string sub = "# fragment,replacement\n120,130\r\n130,140\n140,\n0106,0107\n0107,0106\n501,502\n";
        parser_.LoadSubActionTable(sub.data(), sub.size());
        // Keys and values are kept as decimal numbers without leading zeros: the first row is
        // stored under 101 with 201 and 301.
        const std::string dem = "0101,0201,301\n120,122,123\n";
        ASSERT_TRUE(LoadDemActTableFromText(dem.data(), dem.size()));
    }
    // The DEM table is global, unlike the parser, which is new for each test, so it has to be
    // emptied here.
    void TearDown() override { ClearDemActTable(); }
    LoggingParser parser_;
};

TEST_F(MotionFallback, ChainsTryTheirNamesInOrder) {
    // In the first 03_120 case the prefix swaps to 01 and stays so while the chain runs through
    // 130 and 140. For race 3 form 1 the DEM alternative is tried before the chain: 122 from the
    // first column, or 123 when demSecond is set.
    const ChainCase cases[] = {
        // Part motions: the swap prefix, then "111" under both prefixes.
        {"02_0105", true, 0, 0, 0, false, {"02_0105", "00_0105", "02_111", "00_111"}},
        {"03_0105", true, 0, 0, 0, false, {"03_0105", "01_0105", "03_111", "01_111", "00_111"}},
        {"08_0105", true, 0, 0, 0, false, {"08_0105", "00_0105", "00_0105", "08_111", "00_111"}},
        // A looping sub-action chain stops at the first repeat.
        {"02_0106", true, 0, 0, 0, false, {"02_0106", "00_0106", "02_0107", "00_0107", "02_0106", "00_0106"}},
        // A part name without a body-type code follows the chain over 3 characters.
        {"wep_01_120", true, 0, 0, 0, false, {"wep_01_120", "wep_01_130", "wep_01_140"}},
        // Body motions: odd codes swap to "01" when allowed.
        {"03_120", false, 1, 0, 0, false, {"03_120", "01_120", "01_130", "01_140"}},
        // Race 3, form 1, sex 1: no swap, "00", the DEM alternative of the
        // characters after the last '_' under "00", the chain over 4.
        {"03_120", false, 3, 1, 1, false, {"03_120", "00_120", "00_122", "00_130", "00_140"}},
        // Race 3 form 1 with the swap allowed: the DEM table's last three characters.
        {"03_120", false, 3, 1, 0, false, {"03_120", "01_120", "03_122", "01_130", "01_140"}},
        {"03_120", false, 3, 1, 0, true, {"03_120", "01_120", "03_123", "01_130", "01_140"}},
        // A DEM key written 0101 is stored as 101: the 4 characters 0101 find nothing.
        {"02_0101", false, 3, 1, 0, false, {"02_0101", "00_0101"}},
        // Without '_' the name counts as coded.
        {"05", false, 1, 0, 0, false, {"05", "01"}},
        // No body-type code: the chain replaces the whole first suffix.
        {"body_a_501", false, 1, 0, 0, false, {"body_a_501", "body_a_502"}},
    };
    for (const ChainCase& c : cases) {
        // The parser is shared by the cases, so the log of the case before must go first.
        parser_.tried.clear();
        const bool loaded = c.part ? parser_.LoadPartMotionWithFallback(c.name, nullptr, 0.0f)
                                   : parser_.LoadBodyMotionWithFallback(c.name, nullptr, 0.0f, c.race, c.form, c.sex,
                                                                        c.demSecond);
        // No file is given to the parser, so each chain has to run to its end and report failure.
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(parser_.tried, c.expected) << c.name << (c.part ? " (part)" : " (body)");
    }
}

TEST_F(MotionFallback, TheFirstNameThatLoadsEndsTheChain) {
    parser_.files = {"01_130"};
    EXPECT_TRUE(parser_.LoadBodyMotionWithFallback("03_120", nullptr, 0.0f, 1, 0, 0, false));
    // The chain would go on to 01_140, but 01_130 loads, so that name is not tried.
    EXPECT_EQ(parser_.tried, (std::vector<std::string>{"03_120", "01_120", "01_130"}));
    parser_.tried.clear();
    parser_.files = {"02_111"};
    EXPECT_TRUE(parser_.LoadPartMotionWithFallback("02_0105", nullptr, 0.0f));
    // The fallback to 111 counts as success too, and 00_111 after it is left out.
    EXPECT_EQ(parser_.tried, (std::vector<std::string>{"02_0105", "00_0105", "02_111"}));
}

TEST_F(MotionFallback, TablesKeepTheLaterRowAndDecimalKeys) {
    // Loaded on top of the fixture's table, so 120 now leads to 150 instead of 130. A row without
    // a key is dropped.
    const std::string sub = "120,150\n,ignored\nsolo\n";
    parser_.LoadSubActionTable(sub.data(), sub.size());
    std::string replacement;
    ASSERT_TRUE(parser_.FindSubAction("120", &replacement));
    EXPECT_EQ(replacement, "150");
    // A key without a replacement is still found, with an empty text; the return value and not the
    // text tells whether the row exists.
    ASSERT_TRUE(parser_.FindSubAction("solo", &replacement));
    EXPECT_EQ(replacement, "");
    EXPECT_FALSE(parser_.FindSubAction("", &replacement));
    // The name asked for is compared as text and not turned into a number, so 0101 does not find
    // the key stored as 101.
    EXPECT_EQ(DemActLookup("0101", false), nullptr);
    ASSERT_NE(DemActLookup("101", false), nullptr);
    EXPECT_EQ(*DemActLookup("101", false), "201");
    // The flag picks the second replacement of the row, 301, instead of the first, 201.
    EXPECT_EQ(*DemActLookup("101", true), "301");
    EXPECT_FALSE(LoadDemActTableFromText("", 0));
}

}  // namespace
