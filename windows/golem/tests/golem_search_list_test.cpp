// The golem search: the list's numbering by category and type mask, comment
// and item searches, stepping through hits and categories, the lookups; and
// the road from the realm's golems to the window, an item search and a visit.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "platform/window/messages.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "tools/golem_samples.h"
#include "tools/realm/game_peer.h"
#include "tools/shop_samples.h"
#include "ui/framework/msg_box.h"
#include "windows/golem/golem_list.h"
#include "windows/golem/golem_search_list.h"
#include "windows/golem/golem_shop.h"
#include "windows/golem/golem_shop_manager.h"
#include "windows/golem/tests/golem_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// The golem ids in display order.
std::vector<uint32_t> Listed(const GolemSearchList& list) {
    // Walks the display places from 0 until the lookup returns null. Entries hidden by the type
    // mask have no place and so don't appear.
    std::vector<uint32_t> ids;
    for (int32_t i = 0; const GolemSearchEntry* e = list.AtDisplayIndex(i); ++i) ids.push_back(e->golemId);
    return ids;
}

// Tests the list without windows or a realm. The list is one shared object, so it is reset before
// and after each test; entries, category and mask would otherwise carry over.
class GolemSearchListModelTest : public ::testing::Test {
protected:
    void SetUp() override { GolemSearchList::Instance().Reset(); }
    void TearDown() override { GolemSearchList::Instance().Reset(); }
    static GolemSearchList& List() { return GolemSearchList::Instance(); }
};

// Checks the order three times over the same six golems: from category 0, from category 9, and
// unfiltered. The ids are given in adding order, so the unfiltered list reads 1 to 6.
TEST_F(GolemSearchListModelTest, EntriesAreListedByCategoryFromTheCurrentOneAndByTypeMask) {
    GolemSearchList& list = List();
    struct Golem {
        uint32_t id;
        uint8_t category;
        uint32_t mask;
    };
    // Categories and masks are mixed on purpose: golem 5 shares category 9 with golem 2 but has
    // mask bit 16, which lies outside the list's mask of 15.
    for (const Golem g : {Golem{1, 0, 1}, Golem{2, 9, 2}, Golem{3, 10, 4}, Golem{4, 8, 8}, Golem{5, 9, 16},
                          Golem{6, 1, 1}}) {
        ASSERT_TRUE(list.AddGolem(g.id, u"g", u"c", 0, g.category, g.mask));
    }
    EXPECT_FALSE(list.AddGolem(4, u"again", u"", 0, 0, 1)) << "a known id";
    EXPECT_FALSE(list.AddGolem(-1, u"negative", u"", 0, 0, 1));
    // By category this is 0, 1, 8, 9, 10, which gives golems 1, 6, 4, 2, 3.
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{1, 6, 4, 2, 3})) << "type mask 16 is hidden";
    // Setting the category does not move the entries; the places change in Renumber.
    list.currentCategory = 9;
    list.Renumber(9, false, false);
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{2, 3, 1, 6, 4})) << "9, 10, 0, .., 8";
    // The unfiltered numbering passes over the type mask as well, which is why golem 5 shows up
    // here.
    list.Renumber(GolemSearchList::kUnfiltered, false, false);
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6})) << "unfiltered, in list order";
    list.RemoveGolem(2);
    // Unknown and negative ids are ignored: one golem of six goes, five stay.
    list.RemoveGolem(77);
    list.RemoveGolem(-1);
    EXPECT_EQ(list.Entries().size(), 5u);
    // Removing a golem numbers the list with the filter again, so golem 5 is hidden once more and
    // four of the five entries are listed.
    EXPECT_EQ(list.ListedCount(), 4);
}

// Ids are stored as unsigned 32-bit values but looked up by a wider signed one. -1 must not match
// 0xFFFFFFFF, though the two have the same low 32 bits.
TEST_F(GolemSearchListModelTest, LookupsRefuseNegativeIds) {
    GolemSearchEntry stored;
    stored.golemId = 0xFFFFFFFFu;
    // Put straight into the entries, as AddGolem takes no negative id.
    List().Entries().push_back(stored);
    EXPECT_EQ(List().FindGolem(-1), nullptr);
    EXPECT_FALSE(List().HasGolem(-1));
    EXPECT_TRUE(List().HasGolem(0xFFFFFFFFLL)) << "the stored unsigned value itself";
    List().Clear();
    EXPECT_TRUE(List().Entries().empty());
    EXPECT_EQ(List().typeMask, 15u) << "clearing keeps the type mask";
}

// Golem 1 has the lowest category but no match, and golem 3 has a match but a hidden type. Between
// them they show that a match outranks the category and that the mask still decides what is
// searched.
TEST_F(GolemSearchListModelTest, CommentSearchMovesMatchesFirstWithTheirPlace) {
    GolemSearchList& list = List();
    list.AddGolem(1, u"a", u"swords here", 0, 0, 1);
    list.AddGolem(2, u"b", u"a potion or two", 0, 1, 1);
    list.AddGolem(3, u"c", u"potions", 0, 2, 16);
    list.AddGolem(4, u"d", u"cheap potions", 0, 2, 2);
    EXPECT_EQ(list.SearchComment(u""), -1);
    ASSERT_TRUE(list.StartCommentSearch(u"po"));
    const GolemSearchEntry* hit = list.FindGolem(2);
    EXPECT_EQ(hit->matchType, GolemSearchList::kCommentMatch);
    EXPECT_EQ(hit->matchPosition, 3) << "first occurrence at index 2, stored plus one";
    EXPECT_EQ(hit->matchLength, 2);
    EXPECT_EQ(list.FindGolem(3)->matchType, 0) << "its type mask is not listed";
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{2, 4, 1})) << "the matches first, then the rest";
    // Starting the search makes the first hit the current one, so the first step forward goes to
    // the second hit.
    EXPECT_NE(list.AtDisplayIndex(0)->matchFlags & GolemSearchList::kCurrentHit, 0u);
    // A step returns 0 when it finds a hit and moves the flag from the old entry to the new one.
    EXPECT_EQ(list.StepHit(1), 0);
    EXPECT_NE(list.FindGolem(4)->matchFlags & GolemSearchList::kCurrentHit, 0u);
    EXPECT_EQ(list.FindGolem(2)->matchFlags & GolemSearchList::kCurrentHit, 0u);
    EXPECT_EQ(list.StepHit(1), -1) << "the next entry is no match";
    // The failed step left golem 4 current, so a step back still reaches golem 2.
    EXPECT_EQ(list.StepHit(0), 0);
    EXPECT_EQ(list.StepHit(0), -1) << "the first entry";
}

// EndItemSearch returns true when no match was marked since the last end, which is the case for
// the message box, and false when there are matches to show.
TEST_F(GolemSearchListModelTest, ItemSearchEndsWithTheBoxOrTheMatchesFirst) {
    GolemSearchList& list = List();
    list.AddGolem(1, u"a", u"", 0, 0, 1);
    list.AddGolem(2, u"b", u"", 0, 0, 1);
    list.AddGolem(3, u"c", u"", 0, 0, 1);
    EXPECT_TRUE(list.EndItemSearch()) << "no match since the last end";
    // No golem has the id 0, so nothing is marked.
    EXPECT_EQ(list.MarkItemMatch(0), -1);
    list.MarkItemMatch(2);
    list.MarkItemMatch(3);
    EXPECT_FALSE(list.EndItemSearch());
    // The golem marked last comes first; golem 1, without a match, follows them.
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{3, 2, 1}));
    EXPECT_EQ(list.FindGolem(3)->matchType, GolemSearchList::kItemMatch);
    EXPECT_TRUE(list.EndItemSearch()) << "the next search waits again";
    list.ClearMatches();
    EXPECT_EQ(list.FindGolem(3)->matchType, 0);
}

TEST_F(GolemSearchListModelTest, CategoryStepsSkipEmptyCategoriesAndStopAfterElevenTries) {
    GolemSearchList& list = List();
    list.AddGolem(1, u"a", u"", 0, 3, 1);
    list.AddGolem(2, u"b", u"", 0, 7, 1);
    // Starts from category 0 and passes 1 and 2, which list nothing, to stop at 3.
    list.StepCategory(1);
    EXPECT_EQ(list.currentCategory, 3);
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{1, 2}));
    list.StepCategory(1);
    EXPECT_EQ(list.currentCategory, 7);
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{2, 1}));
    // 7 - 8 = -1 becomes 10. From there the search goes on upwards whatever the sign of the step,
    // through 10, 0, 1 and 2 to 3.
    list.StepCategory(-8);
    EXPECT_EQ(list.currentCategory, 3) << "-1 wraps to 10; 10, 0, 1 and 2 list nothing";
    // Only a category outside 0..10 listed: the step gives up after eleven tries.
    list.Clear();
    list.AddGolem(9, u"z", u"", 0, 20, 1);
    list.StepCategory(1);
    // Clear kept category 3, so the step first goes to 4. Eleven more steps run once round the
    // categories 0 to 10 and end at 4 again.
    EXPECT_EQ(list.currentCategory, 4);
}

// Runs the search window against the realm peer. The realm sends its golems unasked, and the list,
// the window and the message boxes are all put back between tests.
class GolemSearchWindowTest : public GolemWindowFixture {
protected:
    void SetUp() override {
        GolemWindowFixture::SetUp();
        game_test::LoadItems({{5001, "POTION", {}}, {5002, "SHORT_SWORD", {}}, {5003, "HELM", {}}, {100, "FOOD", {}}});
        GolemSearchList::Instance().Reset();
        RegisterGolemSearchWindows();
        BuildGolemListMenu();
        // BoxText reads the newest open box, so a box left over from before could be taken for the
        // answer to a search.
        CloseAllMsgBoxes();
    }
    void TearDown() override {
        CloseGolemListWnd();
        CloseSearchListWnd();
        GolemSearchList::Instance().Reset();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        ItemWindowFixture::TearDown();
    }
    // The realm's golems arrive and the search opens (6370 each, 6372).
    void OpenSearch() {
        for (const std::vector<uint8_t>& r : realm::GolemSearchOpeningRecords(realm::RealmSearchGolems())) {
            ASSERT_TRUE(connection_.Peer().Send(r));
        }
        // The records travel over the connection, so the window opens some time after they are
        // sent.
        ASSERT_TRUE(PollUntil([] { return IsGolemListWndOpen(); }));
        CGolemListWnd::Instance().Activate();
    }
    // The player types the text into the look-up edit and presses Enter.
    void SearchFor(CGolemListWnd& w, std::u16string_view text) {
        RetypeEdit(w.LookUp(), text);
        hand_->Key(platform::VK_RETURN);
    }
    static std::u16string Text(const vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // Gives an empty text when no box is open, so a missing box shows as a failed comparison.
    static std::u16string BoxText() {
        const auto boxes = GetOpenMsgBoxes();
        return boxes.empty() ? std::u16string() : boxes.back()->text;
    }
};

// Takes the window through a whole visit: listing, category step, visit request, closing, and a
// second opening that the logout ends.
TEST_F(GolemSearchWindowTest, RealmsGolemsAreListedAndADoubleClickVisitsOne) {
    OpenSearch();
    CGolemListWnd& w = CGolemListWnd::Instance();
    EXPECT_EQ(Text(w.RowName(0)), u"Brandt's golem");
    EXPECT_EQ(Text(w.RowCategory(0)), u"Weapons");
    EXPECT_EQ(Text(w.RowName(1)), u"Wren's golem") << "category 3 after 0";
    EXPECT_EQ(Text(w.RowName(2)), u"Marla's golem");
    EXPECT_EQ(Text(w.RowName(3)), u"Ilse's golem");
    // The realm has four golems, so the fifth row is empty and answers -1 for its golem.
    EXPECT_EQ(w.RowGolem(4), -1);
    EXPECT_FALSE(w.RowCheck(4).IsVisible()) << "an empty row hides its check box";
    // The category header steps to the next category with golems: 3.
    hand_->Click(test_hand::ControlById(w, CGolemListWnd::kCategoryHeader));
    EXPECT_EQ(Text(w.RowName(0)), u"Wren's golem");
    // A double click on Wren's row asks to visit the golem.
    hand_->DoubleClick(w.RowName(0));
    const std::vector<uint8_t>* visit = connection_.AwaitAnswer(6140);
    ASSERT_NE(visit, nullptr);
    // The visit asks for the golem by its id, which follows the two bytes of the record number. It
    // is the id of Wren's golem, whose row stands first after the category step.
    EXPECT_EQ(Be32(*visit, 2), realm::kRealmHockGolemId);
    // Closing empties the list and tells the server.
    CloseGolemListWnd();
    EXPECT_NE(connection_.AwaitAnswer(6373), nullptr);
    EXPECT_TRUE(GolemSearchList::Instance().Entries().empty());
    // Leaving the game closes a reopened list and forgets its golems.
    OpenSearch();
    // Without entries in the list, the check after the logout would pass even if nothing had been
    // cleared.
    ASSERT_FALSE(GolemSearchList::Instance().Entries().empty());
    RunWindowLogoutResets(true);
    EXPECT_FALSE(IsGolemListWndOpen());
    EXPECT_TRUE(GolemSearchList::Instance().Entries().empty());
}

// The wheel over the list scrolls its rows, also while the look-up edit
// holds the focus; a wheel beside the window leaves them.
TEST_F(GolemSearchWindowTest, TheWheelOverTheListScrollsItsRows) {
    std::vector<realm::RealmSearchGolem> golems = realm::RealmSearchGolems();
    // Ten more golems beside the realm's four make 14, enough for the list to scroll. Their ids
    // run from 7001 to 7010.
    for (uint32_t i = 0; i < 10; ++i) golems.push_back({7001 + i, "Golem " + std::to_string(i), "", 0, 1, {}});
    for (const std::vector<uint8_t>& r : realm::GolemSearchOpeningRecords(golems)) {
        ASSERT_TRUE(connection_.Peer().Send(r));
    }
    ASSERT_TRUE(PollUntil([] { return IsGolemListWndOpen(); }));
    CGolemListWnd& w = CGolemListWnd::Instance();
    w.Activate();
    ASSERT_TRUE(PollUntil([] { return GolemSearchList::Instance().Entries().size() == 14; }));
    // Puts the focus in the edit, so the wheel below has to find the list by the pointer and not
    // by the focus.
    hand_->Click(w.LookUp());
    // Read before any scrolling, so the later check does not depend on how the golems are sorted.
    const std::u16string second = Text(w.RowName(1));
    const vanta::Rect abs = w.GetAbsRect();
    hand_->Wheel(platform::Point{abs.left - 20, (abs.top + abs.bottom) / 2}, -1);
    EXPECT_EQ(w.ScrollBar().position, 0) << "a wheel beside the window scrolled it";
    // A turn of -1 moves the list down by one row and a turn of 1 moves it back.
    hand_->Wheel(w.RowName(5), -1);
    EXPECT_EQ(w.ScrollBar().position, 1);
    EXPECT_EQ(Text(w.RowName(0)), second) << "the second golem comes to the top";
    hand_->Wheel(w.RowName(5), 1);
    EXPECT_EQ(w.ScrollBar().position, 0);
}

TEST_F(GolemSearchWindowTest, CommentAndItemSearchesPutTheirMatchesFirst) {
    OpenSearch();
    CGolemListWnd& w = CGolemListWnd::Instance();
    SearchFor(w, u"Cheap");
    EXPECT_EQ(Text(w.RowName(0)), u"Marla's golem");
    // The second row keeps the plain colour; the match colour is not spread over the whole list.
    EXPECT_EQ(w.RowComment(0).textColour, 0xFF000099u);
    EXPECT_EQ(w.RowComment(1).textColour, 0xFF86411Fu);
    // An item search: the exact name asks the server, which names the golems.
    hand_->Click(test_hand::ControlById(w, CGolemListWnd::kItemType));
    EXPECT_EQ(w.SearchType(), 1);
    SearchFor(w, u"");
    // Here null is the wanted result: no request went out.
    EXPECT_EQ(connection_.AwaitAnswer(6380), nullptr) << "an empty text does nothing";
    SearchFor(w, u"Item5002");
    const std::vector<uint8_t>* search = connection_.AwaitAnswer(6380);
    ASSERT_NE(search, nullptr);
    // The window turns the typed name into an item id and sends that, not the text.
    EXPECT_EQ(Be32(*search, 2), 5002u);
    PeerAnswers(*search);
    // Waits for the mark on Brandt's golem and for the end of the search as well. The rows are put
    // in order at the end, so the mark alone would be too early a moment to read them.
    ASSERT_TRUE(PollUntil([] {
        const GolemSearchList& list = GolemSearchList::Instance();
        const GolemSearchEntry* brandt = list.FindGolem(realm::kRealmGolemId);
        return brandt != nullptr && brandt->matchType == GolemSearchList::kItemMatch && list.waitingForMatch;
    }));
    EXPECT_EQ(Text(w.RowName(0)), u"Brandt's golem");
    EXPECT_EQ(w.RowName(0).textColour, 0xFF000099u);
    // An item nobody deals in: the box.
    SearchFor(w, u"Item5003");
    const std::vector<uint8_t>* none = connection_.AwaitAnswer(6380);
    ASSERT_NE(none, nullptr);
    PeerAnswers(*none);
    ASSERT_TRUE(PollUntil([] { return !GetOpenMsgBoxes().empty(); }));
    // The realm ends this search without naming a golem, and that brings up the box.
    EXPECT_EQ(BoxText(), u"No golem deals in that item.");
    // A name no item has: the choice list finds nothing and says so.
    CloseAllMsgBoxes();
    SearchFor(w, u"zzz");
    // Read without polling: an unknown name is settled on the client, with no answer from the
    // realm to wait for.
    EXPECT_EQ(BoxText(), u"No item has that name.");
    EXPECT_FALSE(IsSearchListWndOpen());
}

}  // namespace
