// Face, wing and tail names of a player's look from its look values and the
// look tables, and the integer-only formatting of the tables' format texts.
#include "chara/face_names.h"

#include <gtest/gtest.h>

#include <string>

#include "chara/client_chara.h"
#include "chara/own_player_info.h"
#include "data/look_soul_tables.h"
#include "data/picture_table.h"
#include "data/talewind_tables.h"

namespace {

// Builds looks from a few values and compares the part names derived from them with literal texts.
// The fixture loads small face type, face change and reward tables into process-wide containers
// and leaves the extra looks table empty, so a test that needs its formats loads them itself.
// Later tests go from single names to a character's whole default parts description, which draws
// on the same tables.
CharaBaseInfo Look(uint8_t race, int16_t face, uint8_t expression = 0, uint8_t form = 0) {
    CharaBaseInfo b;
    b.race = race;
    b.face = face;
    b.expression = expression;
    b.form = form;
    return b;
}

class FaceNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string types = "7,11_07,0\n";
        ASSERT_TRUE(CFaceTypeContainer::Instance().Load(types.data(), types.size()));
        const std::string changes = "1,150,12,1,a\n";
        ASSERT_TRUE(CFaceChangeContainer::Instance().Load(changes.data(), changes.size(), 932));
        GetTalewindRewardTable() = TalewindRewardTable{};
        // Each TW row opens a section, so an entry's position decides which part it names. The
        // first two sections are empty; the next three serve race 1 (head piece, wings, wing
        // ending), the last three race 2 (tail, wings, wing ending). An entry's first column is
        // matched with the look's privilege value.
        const std::string rewards =
            "TW,0,0\nTW,0,0\nTW,0,0\n1,0,17_01\nTW,0,0\n1,0,18_10\nTW,0,0\n2,0,05\nTW,0,0\n1,0,21_05\nTW,0,0\n1,0,18_20\n"
            "TW,0,0\n2,0,07\n";
        ASSERT_TRUE(LoadTalewindRewardTable(GetTalewindRewardTable(), rewards.data(), rewards.size()));
        GetExLooksTable() = ExLooksTable{};
    }
    void TearDown() override {
        // The containers are singletons, so the sample rows are replaced by a single blank one for
        // the tests that follow.
        const std::string none = "0,,0\n";
        CFaceTypeContainer::Instance().Load(none.data(), none.size());
        CFaceChangeContainer::Instance().Load(none.data(), none.size(), 932);
        GetTalewindRewardTable() = TalewindRewardTable{};
        GetExLooksTable() = ExLooksTable{};
    }
};

TEST(FormatLookNameTest, OnlyIntegerConversionsAreTaken) {
    // Every format gets the values 3 and 5. Using fewer of them is allowed, as "%3d|%%" shows, but
    // one refused conversion empties the whole result.
    const struct {
        const char* format;
        std::string expected;
    } cases[] = {
        {"02_%d00_%02d", "02_300_05"},
        {"%3d|%%", "  3|%"},
        {"%s", ""},        // a text conversion is never formatted
        {"%d%d%d", ""},    // more conversions than values
        {"%123d", ""},     // widths of at most two digits
        {"%n", ""},
        {"tail%", ""},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatLookName(c.format, {3, 5}), c.expected) << c.format;
}

TEST_F(FaceNamesTest, FaceNamesFollowTheTablesThenTheRace) {
    // An expression goes in front of the middle number: 3 turns 00 into 300. Faces from 100 count
    // from zero again under another middle number, so race 0 with face 103 gives 03_03. Face 7
    // takes 11_07 from its table row, and expression 2 makes that 211_07.
    const struct {
        CharaBaseInfo look;
        std::string expected;
    } cases[] = {
        {Look(0, 5), "02_00_05"},
        {Look(0, 5, 3), "02_300_05"},
        {Look(0, 103), "02_03_03"},
        {Look(1, 5), "02_01_05"},
        {Look(3, 5), "02_06_05"},
        {Look(3, 104, 2), "02_207_04"},
        {Look(3, 5, 0, 1), "31_03_01"},
        {Look(2, 5), "02_02_05"},           // no extra-looks entry: the default formats
        {Look(4, 5), ""},                   // races above 3 have no face name
        {Look(0, 7, 2), "02_211_07"},       // the face type table first
        {Look(1, 150), "02_0 12_01"},       // 105 and up: the face change table
        {Look(1, 160), ""},                 // ... and empty without an entry
        {Look(3, 7, 0, 1), "31_03_01"},     // the second form skips the tables
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerFaceName(c.look), c.expected)
            << int(c.look.race) << " " << c.look.face << " " << int(c.look.expression);
    }
}

TEST_F(FaceNamesTest, RaceTwoFacesTakeTheExtraLooksFormatsSafely) {
    // The third column is the key: 0 without an expression, otherwise the first privilege plus 1.
    // The two formats after it serve faces below 100 and from 100 on, so face 104 gives 02_19_04.
    const std::string looks = "2,0,0,02_09_%02d,02_19_%02d\n2,0,1,02_%d09_%02d,02_%d19_%02d\n2,0,2,%s%s,x\n";
    ASSERT_TRUE(LoadExLooksTable(GetExLooksTable(), looks.data(), looks.size()));
    EXPECT_EQ(PlayerFaceName(Look(2, 5)), "02_09_05");
    EXPECT_EQ(PlayerFaceName(Look(2, 104)), "02_19_04");
    EXPECT_EQ(PlayerFaceName(Look(2, 5, 4)), "02_409_05") << "with an expression: key privilege 1 plus 1";
    // Privilege 1 plus 1 selects key 2, the row whose format is "%s%s".
    CharaBaseInfo hostile = Look(2, 5, 1);
    hostile.privileges[0] = 1;
    EXPECT_EQ(PlayerFaceName(hostile), "") << "a text conversion in the table is refused";
}

// The first privilege picks the head piece or tail, the second the wings and the third the wings'
// ending; a zero keeps the default for that piece alone.
TEST_F(FaceNamesTest, WingsTailAndHeadPieceComeFromTheRewardSections) {
    CharaBaseInfo elf = Look(1, 5);
    EXPECT_EQ(WingsName(elf), "18_03_00");
    EXPECT_EQ(RaceHeadPieceName(elf), "05_16_00");
    elf.privileges[0] = 1;
    elf.privileges[1] = 1;
    EXPECT_EQ(RaceHeadPieceName(elf), "17_01");
    EXPECT_EQ(WingsName(elf), "18_10_00");
    elf.privileges[2] = 2;
    EXPECT_EQ(WingsName(elf), "18_10_05");
    // Only the wings fall back to 18_03; the ending 05 stays, as it hangs on the third privilege.
    elf.privileges[1] = 0;
    EXPECT_EQ(WingsName(elf), "18_03_05");

    CharaBaseInfo other = Look(2, 5);
    EXPECT_EQ(WingsName(other), "18_04_00");
    EXPECT_EQ(TailName(other), "21_00_00");
    other.privileges[0] = 1;
    other.privileges[1] = 1;
    other.privileges[2] = 2;
    EXPECT_EQ(WingsName(other), "18_20_07");
    EXPECT_EQ(TailName(other), "21_05");
    EXPECT_EQ(WingsName(Look(0, 5)), "");
    EXPECT_EQ(TailName(Look(1, 5)), "");
}

// The character's default look carries the names into its parts.
TEST_F(FaceNamesTest, TheDefaultLookTakesTheFaceWingsAndTail) {
    CClientBaseChara chara;
    CharaBaseInfo& b = chara.GetBaseInfo();
    // Face 150 is found in the face change table for race 2 as well, ahead of the race's own
    // formats.
    b = Look(2, 150, 0);
    b.hairStyle = 3;
    b.hairColour = 2;
    b.privileges[1] = 1;
    b.privileges[2] = 2;
    CharaPartsDesc desc;
    chara.BuildDefaultPartsDesc(&desc);
    EXPECT_EQ(desc.partNames[0], "02_0 12_01");
    // The last two numbers are hair style 3 and hair colour 2.
    EXPECT_EQ(desc.partNames[1], "03_03_02");
    EXPECT_EQ(desc.partNames[14], "18_20_07");
    // The first privilege was left at 0, so the tail keeps its default name while the wings
    // change.
    EXPECT_EQ(desc.partNames[17], "21_00_00");
}

}  // namespace
