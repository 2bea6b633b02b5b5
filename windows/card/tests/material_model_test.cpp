// The rules the three material windows share: which items are listed, the
// materials and supports a base offers, how a second (and third) support is
// placed beside the first, the conflict marks, the fail level, the status
// lines and the request a choice makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/enhance_tables.h"
#include "data/iris_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/tests/game_fixture.h"
#include "tools/card_samples.h"
#include "windows/card/material_model.h"

namespace {

// SetUp's table rows and item list repeat these ids, partly as literals, so a changed id has to
// change there too. The tests also lean on their numeric order, because support lists are expected
// in ascending id: 7102, 7103, 7105.
constexpr int32_t kSword = 5002, kCardItem = 5010;
constexpr int32_t kStone = 7101, kHighStone = 7104, kLuck = 7102, kCertainLuck = 7105, kGuard = 7103;
constexpr int32_t kPower = 7201, kFire = 7202, kRateUp = 7203, kNotReset = 7204, kElementUp = 7205;
constexpr int32_t kNotKeep = 7206, kCertainRateUp = 7207;
constexpr int32_t kCardCharm = 7301, kCertainCharm = 7303, kCardGuard = 7302;

// Each value brings its own leading comma, so the result can be appended straight to a row's last
// field: MaterialRates(2, 5000) gives ",5000,5000".
std::string MaterialRates(int n, int value) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "," + std::to_string(value);
    return s;
}

// Gives each test the same small tables and an empty bag. In the checks below, Slot(0) is the
// base, Slot(1) the material and Slot(2) to Slot(4) the supports. A slot holds a row number of its
// list, not an item id, and -1 when nothing is chosen.
class MaterialModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The status line checks depend on these texts: the format "%d -> %d" is what turns two
        // slots into "2 -> 3".
        const std::string texts =
            "GAME_ITEM_STATUS_21,\"Slots\"\nGAME_REINFORCE_COUNT_NUM,\"%d -> %d\"\n"
            "GAME_ITEM_STATUS_0,\"ATK\"\nGAME_ITEM_STATUS_1,\"MATK\"\nGAME_ITEM_STATUS_2,\"HIT\"\n"
            "GAME_IRIS_CARD_ASSEMBLE_USE_NUM,\"Uses %s\"\nGAME_IRIS_CARD_ASSEMBLE_GET_NUM,\"Gives %s\"\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        // Grade (column 92) 3 for the sword; the necklace is of type 57 (five slots at most).
        game_test::LoadItems({{kSword, "SHORT_SWORD", {{game_test::kColLevel, "3"}}},
                              {kCardItem, "ACCESORY_NECK", {}},
                              {kStone, "USE", {}}, {kHighStone, "USE", {}}, {kLuck, "USE", {}},
                              {kCertainLuck, "USE", {}}, {kGuard, "USE", {}}, {kPower, "USE", {}},
                              {kFire, "USE", {}}, {kRateUp, "USE", {}}, {kNotReset, "USE", {}},
                              {kElementUp, "USE", {}}, {kNotKeep, "USE", {}}, {kCertainRateUp, "USE", {}},
                              {kCardCharm, "USE", {}}, {kCertainCharm, "USE", {}}, {kCardGuard, "USE", {}},
                              {9003, "IRIS_CARD", {}}, {9005, "IRIS_CARD", {}}});
        // The two SLOT_MATERIAL rows differ in their grade band, 0 to 5 and 6 to 9, so a sword of
        // grade 3 can take 7101 but not 7104. The two SLOT_RATEUP rows differ only in their rates:
        // 7105 carries 10000, which the tests treat as certain.
        const std::string slot = "7101,,SLOT_MATERIAL,0,5" + MaterialRates(10, 5000) + "\r\n7104,,SLOT_MATERIAL,6,9" +
                                 MaterialRates(10, 5000) + "\r\n7102,,SLOT_RATEUP,0,0" + MaterialRates(10, 2000) +
                                 "\r\n7105,,SLOT_RATEUP,0,0" + MaterialRates(10, 10000) + "\r\n7103,,SLOT_PREVENT,0,0" +
                                 MaterialRates(10, 1) + "\r\n";
        ASSERT_TRUE(CSlotEnchantContainer::Instance().Load(slot.data(), slot.size()));
        // The fourth field is the number of levels a material adds: 7201 has 2, which takes a
        // sword from 28 to 30. The fifth field separates plain supports from the ELEMENT_ ones,
        // and the supports offered depend on the chosen material's kind. Each row carries thirty
        // rates.
        const std::string boost = "7201,,,2,POWER" + MaterialRates(30, 9000) + "\r\n7202,,,1,ELEMENT_FIRE" + MaterialRates(30, 9000) +
                                  "\r\n7203,,,0,RATEUP" + MaterialRates(30, 2000) + "\r\n7204,,,0,NOTRESET" +
                                  MaterialRates(30, 1) + "\r\n7205,,,0,ELEMENT_RATEUP" + MaterialRates(30, 2000) +
                                  "\r\n7206,,,0,ELEMENT_RATEUP_NOTKEEP" + MaterialRates(30, 2000) +
                                  "\r\n7207,,,0,RATEUP" + MaterialRates(30, 10000) + "\r\n";
        ASSERT_TRUE(CItemBoostContainer::Instance().Load(boost.data(), boost.size()));
        // These rows put the kind first and the id second, unlike the two tables above, and carry
        // four rates. 7303 has 10000 in its first two rates, which makes it the certain charm for
        // a rank-0 card.
        const std::string cards = "CARD_RATEUP,7301,,2000,2000,2000,2000\r\nCARD_RATEUP,7303,,10000,10000,0,0\r\n"
                                  "CARD_PREVENT,7302,,1,1,1,1\r\n";
        ASSERT_TRUE(CCardAssemblyContainer::Instance().Load(cards.data(), cards.size()));
        CItemManager::Instance().ClearAll();
    }
    // Only the bag and the texts are emptied. The material tables stay loaded, and Open resets a
    // family's request before its next use.
    void TearDown() override {
        CItemManager::Instance().ClearAll();
        GetTextTable().Clear();
    }
    // An item in the bag: serial, id, slot count, reinforcement level, flags.
    static void Hold(uint32_t serial, uint32_t itemId, int16_t slots = 0, int16_t level = 0, uint32_t flags = 1) {
        // Slots and level are both int16_t, so swapping them compiles without a warning: Hold(1,
        // kSword, 2) gives two slots, Hold(1, kSword, 0, 28) gives level 28. The assertion leaves
        // only this helper when it fails; the calling test runs on.
        ASSERT_NE(CItemManager::Instance().AddItemFromFields(serial, itemId, 2, flags, 0, level, 0, slots, 0, 1), 0u);
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // content.
    static std::vector<int32_t> Ids(const std::vector<MaterialRow>& rows) {
        std::vector<int32_t> ids;
        for (const MaterialRow& r : rows) ids.push_back(r.id);
        return ids;
    }
    // The request record of a family over the held serials.
    static MaterialRequest& Open(MaterialFamily family, const std::vector<uint32_t>& serials) {
        // The record is shared by all users of the family, and the returned reference points to
        // it. It is replaced with an empty one first, so nothing from an earlier opening remains.
        // Opening the same family again changes what an earlier reference shows.
        MaterialRequest& request = GetMaterialRequest(family);
        request = MaterialRequest{};
        request.Open(family, serials.data(), static_cast<int32_t>(serials.size()), 0, 0, 0);
        return request;
    }
};

TEST_F(MaterialModelTest, ExtensionListsItemsBelowTheirSlotLimit) {
    struct Case {
        uint32_t itemId;
        int16_t slots;
        uint32_t flags;
        bool listed;
    };
    // The sword's limit is ten slots and the necklace's five, so each is tried one below its limit
    // and at it. The third case has free slots but carries flag 0x80, which alone keeps it off the
    // list.
    const Case cases[] = {{kSword, 9, 1, true},     {kSword, 10, 1, false}, {kSword, 0, 0x81, false},
                          {kCardItem, 4, 1, true}, {kCardItem, 5, 1, false}};
    uint32_t serial = 100;
    std::vector<uint32_t> serials;
    std::vector<uint32_t> expected;
    for (const Case& c : cases) {
        Hold(serial, c.itemId, c.slots, 0, c.flags);
        serials.push_back(serial);
        // The serial rises for unlisted cases too, so the expected serials keep the order in which
        // the items were held.
        if (c.listed) expected.push_back(serial);
        ++serial;
    }
    Hold(serial, kStone);
    serials.push_back(serial);
    serials.push_back(999);  // not held: skipped
    MaterialRequest& request = Open(MaterialFamily::kExtension, serials);
    // The stone is sorted out of the bases and kept by its item id, while the listed bases keep
    // their serials.
    EXPECT_EQ(request.materials, (std::vector<uint32_t>{kStone}));
    MaterialModel model(MaterialFamily::kExtension);
    model.Rebuild(request);
    std::vector<uint32_t> listed;
    for (const MaterialRow& r : model.List(0)) listed.push_back(static_cast<uint32_t>(r.serial));
    EXPECT_EQ(listed, expected);
}

TEST_F(MaterialModelTest, ExtensionMaterialsFollowTheGradeBandAndSupportsTheirRate) {
    Hold(1, kSword, 2);
    for (uint32_t s = 2; s <= 7; ++s) {
        // The ids are out of order and the stone appears twice, at serials 3 and 6, so the checks
        // below prove both the sorting and the merging of duplicates. The loop's bounds have to
        // match the length of this array.
        static constexpr uint32_t kIds[] = {kLuck, kStone, kGuard, kHighStone, kStone, kCertainLuck};
        Hold(s, kIds[s - 2]);
    }
    MaterialModel model(MaterialFamily::kExtension);
    model.Rebuild(Open(MaterialFamily::kExtension, {1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FALSE(model.OkEnabled());
    model.ChooseBase(0);
    EXPECT_EQ(Ids(model.List(1)), (std::vector<int32_t>{kStone})) << "once, and not the stone of grades 6-9";
    EXPECT_EQ(model.Slot(1), 0) << "the first material is chosen";
    EXPECT_EQ(Ids(model.List(2)), (std::vector<int32_t>{kLuck, kGuard, kCertainLuck})) << "ascending ids";
    EXPECT_TRUE(model.OkEnabled());
    EXPECT_EQ(model.FailLevel(), 0);
    // The first line shows the gain under its label, the second the slot count before and after:
    // the sword has two slots, so 2 -> 3.
    const std::vector<MaterialStatusLine> lines = model.StatusLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].label, u"Slots");
    EXPECT_EQ(lines[0].value, u"+ 1");
    EXPECT_EQ(lines[1].value, u"2 -> 3");
}

TEST_F(MaterialModelTest, ExtensionSupportsStandTogetherOnlyWithoutConflict) {
    Hold(1, kSword, 2);
    Hold(2, kStone);
    Hold(3, kLuck);
    Hold(4, kGuard);
    Hold(5, kCertainLuck);
    // The newest support takes Slot(2) and pushes the older one to Slot(3) if the two may stand
    // together; otherwise the older one is dropped. The fail level seen here is 0 without a
    // support, 1 with a rate-up, 2 with a rate-up and the guard, and 3 with the certain rate-up.
    MaterialModel model(MaterialFamily::kExtension);
    model.Rebuild(Open(MaterialFamily::kExtension, {1, 2, 3, 4, 5}));
    model.ChooseBase(0);
    // Rows of list 2: 0 luck, 1 guard, 2 certain luck.
    model.ChooseSupport(0);
    EXPECT_EQ(model.FailLevel(), 1);
    model.ChooseSupport(1);
    EXPECT_EQ(model.Slot(2), 1) << "the guard is support 1";
    EXPECT_EQ(model.Slot(3), 0) << "the older luck stays as support 2";
    EXPECT_EQ(model.FailLevel(), 2);
    EXPECT_TRUE(model.Marked(2)) << "another rate-up conflicts with the luck";
    EXPECT_FALSE(model.Marked(0));
    // The certain rate-up cannot stand beside the guard: it takes support 1 alone.
    model.ChooseSupport(2);
    // Before this choice the guard (row 1) stood in Slot(2) and the luck (row 0) in Slot(3). Both
    // give way, the luck as another rate-up and the guard because success is already certain.
    EXPECT_EQ(model.Slot(2), 2);
    EXPECT_EQ(model.Slot(3), -1);
    EXPECT_EQ(model.FailLevel(), 3);
    // The request leaves row numbers behind: the base goes by its serial, the material and
    // supports by item id, and an empty support is 0.
    const MaterialLastRequest request = model.BuildRequest();
    EXPECT_EQ(request.baseSerial, 1);
    EXPECT_EQ(request.materialId, kStone);
    EXPECT_EQ(request.supports[0], kCertainLuck);
    EXPECT_EQ(request.supports[1], 0);
    // Clearing support 1 without a second support leaves none.
    model.ClearFrom(2);
    EXPECT_EQ(model.Slot(2), -1);
    EXPECT_EQ(model.FailLevel(), 0);
    // With two supports, clearing support 1 moves the second up.
    model.ChooseSupport(0);
    model.ChooseSupport(1);
    // The slots hold guard (1) and luck (0) here, so clearing the guard brings row 0 up into
    // Slot(2).
    model.ClearFrom(2);
    EXPECT_EQ(model.Slot(2), 0);
    EXPECT_EQ(model.Slot(3), -1);
    // Clearing from slot 0 drops the base, and the material list goes with it because it is built
    // for the chosen base.
    model.ClearFrom(0);
    EXPECT_FALSE(model.HasBase());
    EXPECT_TRUE(model.List(1).empty());
}

TEST_F(MaterialModelTest, ReinforcementShiftsThreeSupportsAndSumsTheGain) {
    // Only serial 1 can be a base: serial 2 already stands at level 30, and serial 3 has flag 0x40
    // set.
    Hold(1, kSword, 0, 28);
    Hold(2, kSword, 0, 30);
    Hold(3, kSword, 0, 5, 0x41);
    for (uint32_t s = 4; s <= 10; ++s) {
        static constexpr uint32_t kIds[] = {kPower, kFire, kRateUp, kNotReset, kElementUp, kNotKeep, kCertainRateUp};
        Hold(s, kIds[s - 4]);
    }
    MaterialModel model(MaterialFamily::kReinforce);
    model.Rebuild(Open(MaterialFamily::kReinforce, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    ASSERT_EQ(model.List(0).size(), 1u) << "level 30 and flag bit 6 are not listed";
    model.ChooseBase(0);
    EXPECT_EQ(Ids(model.List(1)), (std::vector<int32_t>{kPower})) << "fire gives a short sword nothing";
    // The chosen material is the power one, so the two ELEMENT_ supports are held but not offered.
    EXPECT_EQ(Ids(model.List(2)), (std::vector<int32_t>{kRateUp, kNotReset, kCertainRateUp}));
    EXPECT_EQ(model.Levels(), (std::pair<int32_t, int32_t>{28, 30})) << "28 + 2 stops at 30";
    const std::vector<MaterialStatusLine> lines = model.StatusLines();
    ASSERT_EQ(lines.size(), 3u) << "a short sword's attack column gives three lines";
    // The expected gain is read from the same table the model uses instead of being written as a
    // number. Entry n is the step from level n to n + 1, so going from 28 to 30 adds entries 28
    // and 29.
    const int32_t* steps = FindReinforceAmounts(2, 0);
    ASSERT_NE(steps, nullptr);
    const int32_t gain = steps[28] + steps[29];
    // Without this check a table of zeros would let the comparison pass on "+ 0".
    ASSERT_GT(gain, 0);
    const std::string shown = "+ " + std::to_string(gain);
    // Widening char by char is enough here, because the text holds only ASCII digits, a plus and a
    // space.
    EXPECT_EQ(lines[0].value, std::u16string(shown.begin(), shown.end())) << "levels 28 and 29 are summed";
    // Rows: 0 rate-up, 1 not-reset, 2 certain rate-up. Rate-up, then not-reset: both kept.
    model.ChooseSupport(0);
    model.ChooseSupport(1);
    EXPECT_EQ(model.Slot(2), 1);
    EXPECT_EQ(model.Slot(3), 0);
    EXPECT_EQ(model.FailLevel(), 2);
    // Another rate-up replaces the first; at target 30 no rate is certain, so
    // the not-reset stays.
    model.ChooseSupport(2);
    // Before this choice the slots held not-reset (1) and rate-up (0). The first rate-up drops
    // out, the not-reset moves to Slot(3), and Slot(4) stays empty instead of taking a third
    // support.
    EXPECT_EQ(model.Slot(2), 2);
    EXPECT_EQ(model.Slot(3), 1);
    EXPECT_EQ(model.Slot(4), -1);
    const MaterialLastRequest request = model.BuildRequest();
    // With two supports chosen, reinforcement leaves the first of its three places 0 and fills the
    // last two in slot order. An extension puts its first support at index 0.
    EXPECT_EQ(request.supports, (std::array<int32_t, 3>{0, kCertainRateUp, kNotReset}));
}

TEST_F(MaterialModelTest, ReinforcementWithAnElementMaterialKeepsThreeCharms) {
    // The sword's item row is loaded again below with another type. That has to happen before
    // Rebuild and ChooseBase, since a short sword is not offered the fire material.
    Hold(1, kSword, 0, 3);
    for (uint32_t s = 2; s <= 5; ++s) {
        static constexpr uint32_t kIds[] = {kFire, kNotReset, kElementUp, kNotKeep};
        Hold(s, kIds[s - 2]);
    }
    // A sword of type 122 (PARTS_BLOW) takes every element kind.
    game_test::LoadItems({{kSword, "PARTS_BLOW", {}}, {kFire, "USE", {}}, {kNotReset, "USE", {}},
                          {kElementUp, "USE", {}}, {kNotKeep, "USE", {}}});
    MaterialModel model(MaterialFamily::kReinforce);
    model.Rebuild(Open(MaterialFamily::kReinforce, {1, 2, 3, 4, 5}));
    model.ChooseBase(0);
    ASSERT_EQ(Ids(model.List(1)), (std::vector<int32_t>{kFire}));
    EXPECT_EQ(Ids(model.List(2)), (std::vector<int32_t>{kNotReset, kElementUp, kNotKeep}));
    // Each choice pushes the earlier ones down. Rows 1, 2, 0 in turn give Slot(2) = 1, then 2 and
    // 1, then 0, 2 and 1, so the slots read newest first.
    model.ChooseSupport(1);  // element rate-up
    model.ChooseSupport(2);  // element not-keep
    model.ChooseSupport(0);  // not-reset
    EXPECT_EQ(model.Slot(2), 0);
    EXPECT_EQ(model.Slot(3), 2);
    EXPECT_EQ(model.Slot(4), 1);
    EXPECT_EQ(model.FailLevel(), 2);
    // Removing the middle support closes the gap: row 1 moves from Slot(4) to Slot(3).
    model.ClearFrom(3);
    EXPECT_EQ(model.Slot(3), 1) << "the third moves up";
    EXPECT_EQ(model.Slot(4), -1);
}

TEST_F(MaterialModelTest, AssemblyListsCardsWithANextCardAndPairsItsSupports) {
    // The sample cards: the Ember fox (rank 0) assembles into the Gale hawk.
    const std::string cards = tools::CardSampleCardTable();
    ASSERT_TRUE(CIrisCardContainer::Instance().Load(cards.data(), cards.size(), 65001));
    Hold(1, 9003);
    Hold(2, 9003);
    Hold(3, 9005);
    Hold(4, kCardCharm);
    Hold(5, kCertainCharm);
    Hold(6, kCardGuard);
    MaterialRequest& request = Open(MaterialFamily::kAssemble, {1, 2, 3, 4, 5, 6});
    // An assembly works on card ids rather than single items, so the two foxes, serials 1 and 2,
    // become one base.
    EXPECT_EQ(request.bases, (std::vector<uint32_t>{9003, 9005})) << "each card once";
    MaterialModel model(MaterialFamily::kAssemble);
    model.Rebuild(request);
    ASSERT_EQ(Ids(model.List(0)), (std::vector<int32_t>{9003})) << "the hawk has no next card";
    model.ChooseBase(0);
    EXPECT_TRUE(model.OkEnabled()) << "a support is not needed";
    // Rows by ascending id: 0 charm (7301), 1 guard (7302), 2 certain charm (7303). The choices
    // below use these numbers.
    EXPECT_EQ(Ids(model.List(2)), (std::vector<int32_t>{kCardCharm, kCardGuard, kCertainCharm}));
    const std::vector<MaterialStatusLine> lines = model.StatusLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value, u"10") << "a rank-0 card takes ten copies";
    // The certain charm and the guard never stand together.
    model.ChooseSupport(2);
    // The guard replaces the certain charm instead of pushing it to Slot(3). The plain charm
    // chosen next does go with the guard, which then moves to Slot(3).
    model.ChooseSupport(1);
    EXPECT_EQ(model.Slot(2), 1);
    EXPECT_EQ(model.Slot(3), -1);
    model.ChooseSupport(0);
    EXPECT_EQ(model.Slot(2), 0);
    EXPECT_EQ(model.Slot(3), 1);
    EXPECT_EQ(model.FailLevel(), 2);
    const MaterialLastRequest last = model.BuildRequest();
    // An assembly names its base by item id, not by serial, and adds the card it turns into.
    EXPECT_EQ(last.baseItemId, 9003);
    EXPECT_EQ(last.nextCardId, 9005);
    EXPECT_EQ(last.supports[0], kCardCharm);
    EXPECT_EQ(last.supports[1], kCardGuard);
    // The same choice comes back on a new list.
    MaterialModel again(MaterialFamily::kAssemble);
    // The list has to be built before Preselect, because the saved choice holds item ids that must
    // be found again as rows. Comparing the supports also checks that their order survives.
    again.Rebuild(request);
    again.Preselect(last);
    EXPECT_EQ(again.BuildRequest().supports, last.supports);
}


// The experience of an extension: the base level's row sets the grade band and
// gives the base part, the job level's row the job part by that same band,
// each by the base item's slot count, scaled by the entry and bonus rates.
TEST_F(MaterialModelTest, ExtensionExperienceFollowsTheBaseLevelsGradeBand) {
    // Row level, band low/high; entries step k: base below/within/above 100/200/300 + k, job 400/500/600 + k.
    auto row = [](int level, int low, int high) {
        // Each step k writes its three groups side by side, so the sword's two slots read k = 2:
        // base 102, 202 or 302 and job 402, 502 or 602 for a grade below, within or above the
        // band.
        std::string s = std::to_string(level) + "," + std::to_string(low) + "," + std::to_string(high);
        for (int base : {100, 400}) {
            for (int k = 0; k < 10; ++k) {
                for (int group = 0; group < 3; ++group) s += "," + std::to_string(base + 100 * group + k);
            }
        }
        return s + "\r\n";
    };
    // The sword's grade 3 lies below the band of row 10, within those of rows 20 and 40, and above
    // that of row 50. Levels 30 and 99 have no row on purpose.
    const std::string table = row(10, 5, 8) + row(20, 0, 9) + row(40, 0, 5) + row(50, 0, 2);
    ASSERT_TRUE(CSlotEnchantExpContainer::Instance().Load(table.data(), table.size()));
    Hold(1, kSword, 2);  // grade 3, two slots
    Hold(2, kStone);
    MaterialModel model(MaterialFamily::kExtension);
    MaterialRequest& request = GetMaterialRequest(MaterialFamily::kExtension);
    request = MaterialRequest{};
    const std::vector<uint32_t> serials{1, 2};
    // Opened directly because the fixture's Open passes zeros, while this test needs the bonus
    // rate 150 as the last argument.
    request.Open(MaterialFamily::kExtension, serials.data(), 2, 0, 1, 150);
    model.Rebuild(request);
    model.ChooseBase(0);
    struct Case {
        int32_t baseLevel, jobLevel, activeRate, baseExp, jobExp;
        bool outside;
        const char* what;
    };
    // The two rates add up as percentages over 100: 150 with an entry rate of 120 gives 170, not
    // 180. Integer division drops the rest, so 170 * 202 / 100 is 343. In the first case job row
    // 20 has grade 3 within its own band, yet 402 is expected and not 502, because the base row's
    // band decides for both parts.
    const Case cases[] = {
        {10, 20, 100, 150 * 102 / 100, 150 * 402 / 100, true, "below the base row's band, for the job part too"},
        {10, 99, 100, 150 * 102 / 100, 0, true, "no job row: no job part"},
        {30, 20, 100, 0, 0, false, "no base row: nothing"},
        {40, 40, 120, 170 * 202 / 100, 170 * 502 / 100, false, "within the band, entry rate 120"},
        {50, 20, 100, 150 * 302 / 100, 150 * 602 / 100, true, "above the band"},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so the check fails if Experience leaves
        // the flag unwritten, also where no base row exists.
        bool outside = !c.outside;
        const auto [baseExp, jobExp] = model.Experience(c.baseLevel, c.jobLevel, c.activeRate, &outside);
        EXPECT_EQ(baseExp, c.baseExp) << c.what;
        EXPECT_EQ(jobExp, c.jobExp) << c.what;
        EXPECT_EQ(outside, c.outside) << c.what;
    }
}

}  // namespace
