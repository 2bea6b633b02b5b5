// The title manager's bit sets, availability, the saved favourite files and
// the rules of the title window's lists and detail panel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/tests/table_feed.h"
#include "data/title_tables.h"
#include "platform/os/file_system.h"
#include "platform/os/tests/temp_dir.h"
#include "windows/status/chara_title_favorites.h"
#include "windows/status/chara_title_lists.h"
#include "windows/status/chara_titles.h"

namespace {

// Ids count from 1 in ranges of 100000, so the offset is (id - 1) % 100000: 100000 is the last bit
// of range 0 and 100001 the first of range 1. Id 0 belongs to no range and gives -1 for both.
TEST(CharaTitleBits, IdsMapToTheirRangeWordAndBit) {
    struct Case {
        int32_t id, range, offset;
    };
    const Case cases[] = {{1, 0, 0}, {64, 0, 63}, {65, 0, 64}, {100000, 0, 99999}, {100001, 1, 0}, {200001, 2, 0}, {0, -1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(TitleRangeOf(c.id), c.range) << c.id;
        EXPECT_EQ(TitleBitOffset(c.id), c.offset) << c.id;
    }
    TitleBits bits;
    EXPECT_FALSE(TestTitleBit(bits, 5)) << "a word beyond the end reads false";
    // Offset 64 is word 64 / 64 = 1, bit 0, so an empty set has to grow to two words.
    ASSERT_TRUE(SetTitleBit(bits, 64, true));
    EXPECT_EQ(bits, (TitleBits{0, 1})) << "the set grows with zero words";
    ASSERT_TRUE(SetTitleBit(bits, 63, true));
    EXPECT_EQ(bits[0], uint64_t{1} << 63);
    // Clearing a bit keeps its word, so bits[1] can still be read.
    ASSERT_TRUE(SetTitleBit(bits, 64, false));
    EXPECT_EQ(bits[1], 0u);
    // Offset 63999 is the top bit of word 999, the last one accepted; the set grows to its full
    // 1000 words here, and the refused call after it leaves that size alone.
    EXPECT_TRUE(SetTitleBit(bits, 999 * 64 + 63, true));
    EXPECT_FALSE(SetTitleBit(bits, 1000 * 64, true)) << "word index 1000 is refused";
    EXPECT_EQ(bits.size(), 1000u);
    // -1 is what TitleBitOffset gives for an id without a range, so such an id can be passed on
    // and is simply refused.
    EXPECT_FALSE(SetTitleBit(bits, -1, true));
}

TEST(CharaTitleBits, StartupTitlesAreOwnedAndNeverNew) {
    CCharaTitleMng& mng = CCharaTitleMng::Instance();
    // The manager is a single shared instance, so the test clears it before and after use.
    mng.Clear();
    // Bit 63 of the first word is offset 63, title 64; bit 0 of the second word is offset 64,
    // title 65. The new list has only the first word.
    const uint64_t owned[] = {uint64_t{1} << 63, 1};
    const uint64_t news[] = {uint64_t{1} << 63};
    mng.SetBits1(owned, news, 2, nullptr, 0, 1);
    EXPECT_TRUE(mng.IsOwned(64));
    EXPECT_TRUE(mng.IsOwned(65));
    EXPECT_TRUE(mng.IsNew(64));
    EXPECT_FALSE(mng.IsNew(65)) << "a short new list gives 0";
    // Title 250000 lies in range 2, which starts at 200001. It counts as owned although neither
    // array holds a bit for it, and marking it new has no effect.
    EXPECT_TRUE(mng.IsOwned(250000));
    mng.SetNew(250000, true);
    EXPECT_FALSE(mng.IsNew(250000));
    mng.SetNew(64, false);
    EXPECT_FALSE(mng.IsNew(64));

    // Listed words: an index past 999 is dropped, others extend the arrays.
    const uint64_t more[] = {4, 8};
    const uint32_t indexes[] = {5, 1000};
    mng.SetBits2(more, more, 2, indexes, 2);
    EXPECT_EQ(mng.OwnedBits(1).size(), 6u);
    // Value 4 is bit 2 and goes to word 5, so the title is 100001 + 5 * 64 + 2 = 100323. Word 5 is
    // also why the array holds six words.
    EXPECT_TRUE(mng.IsOwned(100001 + 5 * 64 + 2));
    mng.Clear();
}

TitleRecord MaskedTitle(uint32_t sex, uint32_t race, uint32_t base, uint32_t m1, uint32_t m2, uint32_t m3) {
    TitleRecord t;
    t.id = 1;
    t.sexMask = sex;
    t.raceMask = race;
    t.baseJobMask = base;
    t.jobMask1 = m1;
    t.jobMask2 = m2;
    t.jobMask3 = m3;
    return t;
}

// Each mask is tested with the bit 1 << value: sex mask 1 admits sex 0, and race mask 8 is 1 << 3
// and admits race 3. The base job mask serves family 0 and the three job masks serve families 1 to
// 3. Each refused case fails on one test alone; the other-race title, for one, has sex mask 3 and
// so admits both sexes.
TEST(CharaTitleAvailability, SexRaceAndTheJobFamilyMask) {
    struct Case {
        TitleRecord title;
        uint8_t sex, race;
        int32_t job;
        bool available;
        const char* what;
    };
    const Case cases[] = {
        {MaskedTitle(1, 1, 1, 0, 0, 0), 0, 0, 0, true, "novice: family 0 bit 0"},
        {MaskedTitle(1, 1, 1, 0, 0, 0), 1, 0, 0, false, "other sex"},
        {MaskedTitle(3, 1, 1, 0, 0, 0), 0, 1, 0, false, "other race"},
        {MaskedTitle(1, 8, 0, 0, 0, 0), 0, 3, 31, true, "the DEM race skips the job test"},
        {MaskedTitle(1, 1, 2, 0, 0, 0), 0, 0, 120, true, "joker: family 0 bit 1"},
        {MaskedTitle(1, 1, 0, 1, 0, 0), 0, 0, 1, true, "job 1: family 1, position 1, bit 0"},
        {MaskedTitle(1, 1, 0, 1, 0, 0), 0, 0, 3, false, "job 3: bit 1 clear"},
        {MaskedTitle(1, 1, 0, 0, 1u << 3, 0), 0, 0, 47, true, "job 47: family 2, bit 3"},
        {MaskedTitle(1, 1, 0, 0, 0, 1u << 15), 0, 0, 117, true, "job 117: family 3, bit 15"},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTitleAvailableTo(c.title, c.sex, c.race, c.job), c.available) << c.what;
}

// Writes each unit low byte first, whatever the byte order of the machine, so the expected file
// bytes are fixed.
std::string Utf16(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

TEST(CharaTitleFavoriteFile, WritesThreeLinesAndReadsThemBack) {
    // Every number is followed by a comma, the last one too, and CR LF stands between lines but
    // not after the third. An empty set is an empty line, which keeps the later sets in their
    // places. The largest 64-bit value checks that words are written and read unsigned.
    const std::string bytes = FormatTitleFavorites({{5, 18446744073709551615ull}, {}, {7}});
    EXPECT_EQ(bytes, Utf16(u"\xFEFF" u"5,18446744073709551615,\r\n\r\n7,"));
    const std::vector<TitleBits> read = ParseTitleFavorites(bytes, 3);
    EXPECT_EQ(read, (std::vector<TitleBits>{{5, 18446744073709551615ull}, {}, {7}}));
    EXPECT_EQ(ParseTitleFavorites(FormatTitleFavorites({{}, {}, {}}), 3), (std::vector<TitleBits>(3)))
        << "no favourites read back as empty sets";
}

TEST(CharaTitleFavoriteFile, BadBytesLoseOnlyTheirNumbers) {
    struct Case {
        std::string bytes;
        std::vector<TitleBits> sets;
        const char* what;
    };
    // A number is taken only when its comma arrives, so a cut-off file loses its unfinished
    // number. One that is too large is left out rather than stored as 0, so the 4 after it becomes
    // the first word. A line feed alone also ends a line.
    const Case cases[] = {
        {Utf16(u"\xFEFF" u"1,2"), {{1}, {}, {}}, "the last number without its comma is lost"},
        {Utf16(u"\xFEFF" u"3,") + "x", {{3}, {}, {}}, "an odd last byte is dropped"},
        {"", {{}, {}, {}}, "an empty file"},
        {Utf16(u"\xFEFF" u"99999999999999999999,4,"), {{4}, {}, {}}, "a number past 64 bits is dropped"},
        {Utf16(u"X1,\n2,\n3,\n4,"), {{1}, {2}, {3}}, "the first unit is skipped whatever it is; a fourth line is ignored"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseTitleFavorites(c.bytes, 3), c.sets) << c.what;
    // 1100 numbers on one line are cut at 1000, the same limit SetTitleBit keeps.
    std::string many = Utf16(u"\xFEFF");
    for (int i = 0; i < 1100; ++i) many += Utf16(u"1,");
    EXPECT_EQ(ParseTitleFavorites(many, 1)[0].size(), 1000u) << "at most 1000 words a line";
}

// The stem has a fixed length and depends only on its inputs, so the same character finds its file
// again, while another server or id leads to a different one.
TEST(CharaTitleFavoriteFile, NamesakesOnOtherServersOrIdsKeepTheirOwnFiles) {
    const std::string a = TitleFavoriteFileStem("North", 7, u"Ann");
    EXPECT_EQ(a.size(), 32u);
    EXPECT_EQ(a, TitleFavoriteFileStem("North", 7, u"Ann"));
    EXPECT_NE(a, TitleFavoriteFileStem("South", 7, u"Ann"));
    EXPECT_NE(a, TitleFavoriteFileStem("North", 8, u"Ann"));
}

class CharaTitleFavoriteStoreTest : public platform::testing::TempDirTest {};

TEST_F(CharaTitleFavoriteStoreTest, SavesEachKindAndReportsAFailedWrite) {
    // The folder does not exist yet: loading must cope with that, and the first save creates it.
    const TitleFavoriteStore store(PathOf("title") + "/", "abc");
    TitleFavoriteSets sets;
    store.Load(sets);
    EXPECT_TRUE(sets.titles[0].empty() && sets.connectors.empty()) << "missing files give empty sets";
    sets.titles[1] = {9};
    sets.connectors = {3};
    ASSERT_TRUE(store.SaveTitles(sets)) << "the folder is made";
    // Titles and connectors are saved by separate calls, so both are needed before the reload can
    // show both.
    ASSERT_TRUE(store.SaveConnectors(sets));
    TitleFavoriteSets again;
    store.Load(again);
    EXPECT_EQ(again.titles[1], TitleBits{9});
    EXPECT_EQ(again.connectors, TitleBits{3});

    // A plain file now stands where the next store needs a folder, so that store's path cannot be
    // created.
    ASSERT_TRUE(platform::WriteFileAtomically(PathOf("file"), "x"));
    const TitleFavoriteStore blocked(PathOf("file") + "/sub/", "abc");
    EXPECT_FALSE(blocked.SaveTitles(sets)) << "a folder that cannot be made fails the write";
}

// Titles: 1 (kind 0, rarity 2), 2 (kind 1, rarity 5), 3 (kind 0, rarity 0).
class CharaTitleListTest : public ::testing::Test {
protected:
    // Titles 1, 2 and 3 get the values 5, 1 and 9 for parameter 3, so sorting by it gives another
    // order than sorting by rarity or by id.
    void SetUp() override {
        data_test::Feed([&](const char* t, size_t n) { return titles_.LoadTitles(t, n); },
                        Row(1, 0, "Cat B", 2, "Brave", 5) + Row(2, 1, "Cat A", 5, "Ace", 1) + Row(3, 0, "Cat C", 0, "Calm", 9));
        data_test::Feed([&](const char* t, size_t n) { return titles_.LoadConnectors(t, n); }, "1,of,of\n2,and,and\n");
        data_test::Feed([&](const char* t, size_t n) { return titles_.LoadConditions(t, n); },
                        "1,Win [INFO] of [MAX],0,0\n2,Walk [INFO],0,0\n");
    }
    static std::string Row(int id, int kind, const std::string& category, int rarity, const std::string& name, int param3) {
        // A title row has 123 columns, zero unless set here. The parameters start at column 63, so
        // parameter 3 is column 66.
        std::vector<std::string> c(123, "0");
        c[0] = std::to_string(id);
        c[1] = std::to_string(kind);
        c[2] = category;
        c[3] = std::to_string(rarity);
        c[4] = name;
        c[63 + 3] = std::to_string(param3);
        std::string row;
        for (size_t k = 0; k < c.size(); ++k) row += (k ? "," : "") + c[k];
        return row + "\n";
    }
    // Ownership and favourites are looked up in owned_ and favs_ when asked, so a test edits these
    // sets and rebuilds. The other two answers are constant and do not affect the results.
    TitleListQuery Query() {
        return {[this](int32_t id) { return owned_.count(id) > 0; }, [](int32_t) { return true; },
                [this](int32_t id) { return favs_.count(id) > 0; }, [](int32_t) { return false; }};
    }
    std::vector<int32_t> Ids(const TitleListState& s, size_t list) const {
        std::vector<int32_t> ids;
        for (const TitleListData& r : s.rows[list]) ids.push_back(r.id);
        return ids;
    }
    CCharaTitleContainer titles_;
    std::set<int32_t> owned_{1, 3};
    std::set<int32_t> favs_;
};

// An unowned title of kind 1 is hidden, while one of kind 0 stays listed. With 1 and 3 owned, the
// values 9 and 5 put 3 before 1.
TEST_F(CharaTitleListTest, BattleListLeavesOutKindOneTitlesNotOwnedAndSortsByParameter) {
    TitleListState s;
    s.battleSortState = 7;  // parameter 3: owned first, highest first, the rest in id order
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), (std::vector<int32_t>{3, 1})) << "title 2 (kind 1) is not owned";
    EXPECT_EQ(s.ownedCount, 2);
    EXPECT_EQ(s.listedCount, 2);
    // Now 2 is owned and appears, and 3 is not but stays as kind 0. Owned titles go first, 5
    // before 1, so 3 comes last despite its 9.
    owned_.insert(2);
    owned_.erase(3);
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_FALSE(s.rows[0][2].owned);

    s.battleSortState = 0;
    SortTitleRows(s);
    EXPECT_EQ(Ids(s, 0), (std::vector<int32_t>{2, 1, 3})) << "rarity, highest first";
    // Clicking the header already sorted by only flips the direction; the rows move when
    // SortTitleRows runs. Rarities 0, 2, 5 then put the unowned title 3 first.
    TitleHeaderClick(s.battleSortState, s.battleSortDesc, 0);
    SortTitleRows(s);
    EXPECT_EQ(Ids(s, 0), (std::vector<int32_t>{3, 1, 2}));
    EXPECT_TRUE(TitleSortMarks(s)[0]) << "the reversed rarity header carries the mark";
    s.battleSearchText = u"Ac";
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), std::vector<int32_t>{2});
    EXPECT_EQ(s.listedCount, 3) << "counted before the search filter";
}

// The kept rows live in the list state, so the same state has to go through every rebuild.
TEST_F(CharaTitleListTest, FavouritesTabKeepsRowsUnfavouritedSinceTheLastRebuild) {
    TitleListState s;
    s.typeTab = 3;
    favs_ = {1};
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), std::vector<int32_t>{1});
    favs_.clear();
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), std::vector<int32_t>{1}) << "still listed while the tab stays on favourites";
    // The rebuild on another tab is what lets the kept row go; coming back then lists the current
    // favourites, which are none.
    s.typeTab = 0;
    RebuildTitleRows(s, titles_, Query());
    s.typeTab = 3;
    RebuildTitleRows(s, titles_, Query());
    EXPECT_TRUE(s.rows[0].empty());
}

// The search text belongs to the first list alone, so the third still shows both Brave and Calm.
// Title 2 is missing there because it is of kind 1 and not owned.
TEST_F(CharaTitleListTest, ComposingListsFilterEachByItsOwnSearch) {
    TitleListState s;
    s.mode = kTitleModeCompose;
    s.searchText[0] = u"Br";
    RebuildTitleRows(s, titles_, Query());
    EXPECT_EQ(Ids(s, 0), std::vector<int32_t>{1});
    EXPECT_EQ(Ids(s, 1), (std::vector<int32_t>{1, 2})) << "connectors by load order";
    EXPECT_EQ(Ids(s, 2), (std::vector<int32_t>{1, 3})) << "names ascending";
    // Only the second list's sort state is passed in, so the other lists keep their order.
    TitleHeaderClick(s.sortState[1], s.sortDesc[1], 2);
    SortTitleRows(s);
    EXPECT_EQ(Ids(s, 1), (std::vector<int32_t>{2, 1}));
}

// A step wraps only when it starts on the end page; from elsewhere it stops at the end. With 10
// pages, 7 + 5 stops at 9, and the next step forward goes to 0. A single page stays at 0 either
// way.
TEST(CharaTitlePaging, WrapsAtTheEndsAndClampsLongSteps) {
    struct Case {
        int32_t page, count, step, to;
    };
    const Case cases[] = {{2, 10, 5, 7}, {7, 10, 5, 9}, {9, 10, 5, 0}, {2, 10, -5, 0}, {0, 10, -5, 9},
                          {0, 1, 1, 0},  {0, 1, -1, 0}, {3, 10, -1, 2}};
    for (const Case& c : cases) EXPECT_EQ(StepTitlePage(c.page, c.count, c.step), c.to) << c.page << " by " << c.step;
    // A page holds 17 rows, and an empty list still has one page, so there is a valid page 0 to
    // clamp to.
    EXPECT_EQ(TitlePageCount(0), 1);
    EXPECT_EQ(TitlePageCount(17), 1);
    EXPECT_EQ(TitlePageCount(18), 2);
    EXPECT_EQ(ClampTitlePage(-1, 3), 0);
    EXPECT_EQ(ClampTitlePage(99, 3), 2);
}

TEST_F(CharaTitleListTest, InfoTextShowsTargetsProgressOrZero) {
    TitleRecord t = *titles_.FindTitle(2);
    t.conditionCount = 3;
    t.conditionIds[0] = 1;
    // The amount is above the 32-bit range, so a narrowed value would show up in the text.
    t.conditionAmounts[0] = 5000000000LL;
    t.conditionIds[1] = 77;  // no record: skipped
    t.conditionIds[2] = 2;
    t.conditionAmounts[2] = 3;
    // An owned title shows each target as its own progress, so no values are needed.
    EXPECT_EQ(TitleInfoText(t, true, -1, {}, titles_, u"S"), u"Win 5000000000 of 5000000000\nWalk 3");
    // The values belong to title 2, the one described, so the first condition shows 4. The next
    // call says they belong to title 9, and the same 4 is ignored.
    EXPECT_EQ(TitleInfoText(t, false, 2, {4}, titles_, u"S"), u"Win 4 of 5000000000\nWalk 0")
        << "fewer values than conditions give 0";
    EXPECT_EQ(TitleInfoText(t, false, 9, {4}, titles_, u"S"), u"Win 0 of 5000000000\nWalk 0");
    // The three conditions are still set, yet for this id only the text passed in comes back.
    t.id = 200000;
    EXPECT_EQ(TitleInfoText(t, true, -1, {}, titles_, u"S"), u"S");
}

TEST_F(CharaTitleListTest, ParameterRowsCompareWithTheWornTitle) {
    TitleRecord worn = *titles_.FindTitle(1);
    // Parameter 0 is 5 on the worn title and 0 on the other, so it gets a row only through the
    // comparison: 0 - 5 = -5. Parameter 3 gives 9 - 5 = 4, and parameters that are zero on both
    // sides get no row.
    worn.params[0] = 5;
    const TitleRecord& calm = *titles_.FindTitle(3);
    const std::vector<TitleParamRow> rows = TitleParamRows(calm, &worn);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].param, 0);
    EXPECT_EQ(rows[0].value, 0);
    EXPECT_EQ(rows[0].diff, -5);
    EXPECT_EQ(rows[1].param, 3);
    EXPECT_EQ(rows[1].diff, 4);
    // With nothing worn only the title's own nonzero parameter 3 is left.
    EXPECT_EQ(TitleParamRows(calm, nullptr).size(), 1u);
}

}  // namespace
