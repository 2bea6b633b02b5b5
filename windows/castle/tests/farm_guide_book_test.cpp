// The farm guide book on the realm's farm: the book's opening (8515) asks
// for the first page (8517), the realm's page (8518) shows the crops with
// their ranks and missing counts; a dropped stack goes through the quantity
// dialog and the confirmation to the registration (8519) the realm counts;
// refusals of unknown and foreign crops; paging with its wrap and the
// request in flight; the reward (8521); the error answer (8520) asking
// again; the close (8516). The rank rules in tables.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/game_init.h"
#include "chara/my_player_entry.h"
#include "chara/own_player_info.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "platform/window/messages.h"
#include "services/log/log_lines.h"
#include "tools/farm_samples.h"
#include "tools/realm/farm_keeper.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "windows/castle/farm_windows.h"
#include "windows/item/item_info.h"
#include "windows/item/quantity_dialog.h"
#include "windows/castle/tests/farm_window_fixture.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Adds the book's rows, the own player and the crop stacks to the farm window fixture. The book
// itself stays closed until a test calls OpenBook.
class FarmGuideBookTest : public FarmWindowFixture {
protected:
    void SetUp() override {
        FarmWindowFixture::SetUp();
        // A failed assertion in the base setup returns only from that function, so this one has to
        // stop by itself.
        if (HasFatalFailure()) return;
        // The container outlives a test, so it starts empty before the rows are loaded.
        CFarmGuideBookContainer::Instance() = CFarmGuideBookContainer{};
        const std::string book = tools::FarmSampleBookRows();
        ASSERT_TRUE(CFarmGuideBookContainer::Instance().Load(book.data(), book.size()));
        StartFarmRoad(realm::EnteringCharacter{});
        if (HasFatalFailure()) return;
        for (const std::vector<uint8_t>& r : farm_.SeedRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        // Stack 1604 in the bag shows that the records were taken in. The tests drag and register
        // stacks by their ids.
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(1604) != nullptr; }));
        ClearChatLogLines();
    }
    // The book is closed first because closing it sends a record, while the player and the root
    // task still exist.
    void TearDown() override {
        CloseFarmGuideBookWnd();
        CloseAllMsgBoxes();
        ReleaseMyPlayer();
        KillRootTask();
        FarmWindowFixture::TearDown();
    }
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // The client's request of that id, answered by the realm's farm.
    const std::vector<uint8_t>* Answered(uint16_t id) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r == nullptr) return nullptr;
        // EXPECT_TRUE is used since an ASSERT cannot stand in a function that returns a value. A
        // request that never came is reported to the caller as null.
        for (const std::vector<uint8_t>& a : farm_.Answer(*r)) EXPECT_TRUE(connection_.Peer().Send(a));
        return r;
    }
    // Empties the log as it reads, so a test sees only the lines written since the last call.
    static std::vector<std::u16string> LogTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
    // The text of the newest box. With no box open it is empty, so a comparison fails instead of
    // reading from an empty list.
    static std::u16string BoxText() { return GetOpenMsgBoxes().empty() ? u"" : GetOpenMsgBoxes().back()->text; }
    int32_t Received(uint16_t id) const {
        const auto& ids = connection_.Peer().Log().received;
        return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
    }
    // Opening takes two rounds: the realm's record opens the window, which then asks for its page
    // with 8517. Tests may read the entries only after the last wait here, as the window is open
    // before the page has come.
    void OpenBook() {
        ASSERT_TRUE(connection_.Peer().Send(realm::FarmKeeper::BookOpenRecord()));
        ASSERT_TRUE(PollUntil([] { return IsFarmGuideBookWndOpen(); }));
        const std::vector<uint8_t>* page = Answered(8517);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Be32(*page, 2), 20u) << "the first page of the first category";
        CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
        ASSERT_TRUE(PollUntil([&w] { return w.RankCount() == 3 && w.EntriesShown() == 3; }));
    }

    realm::FarmKeeper farm_{realm::EnteringCharacter{}.characterId};
};

// Checks the first page as the realm sends it, then registers a stack through both dialogs,
// cancels a reduced one and drops two stacks the page does not take.
TEST_F(FarmGuideBookTest, TheRealmsPageShowsRanksAndADroppedStackIsRegistered) {
    GiveIconsPictures();
    OpenBook();
    CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
    EXPECT_EQ(Text(w.Title()), u"Field crops");
    EXPECT_EQ(Text(w.PageText()), u"1");
    EXPECT_EQ(Text(w.PageCountText()), u"2");
    EXPECT_EQ(w.RankCount(), 3);
    EXPECT_EQ(Text(w.Name(0)), u"Turnip");
    // 7 turnips are registered and the first rank needs 10.
    EXPECT_EQ(Text(w.Count(0)), u"3 to the next rank");
    EXPECT_EQ(w.Name(0).textColour, CFarmGuideBookWnd::kEntryColour);
    EXPECT_EQ(Text(w.Name(1)), u"Melon");
    EXPECT_EQ(Text(w.Count(1)), u"4 to the next rank");
    EXPECT_EQ(w.RankStar(1, 0), 2739);
    EXPECT_EQ(w.RankStar(1, 1), 2738);
    EXPECT_EQ(w.Name(2).textColour, CFarmGuideBookWnd::kDimColour) << "nothing registered yet";
    // The page has three crops, so the fourth entry stays blank.
    EXPECT_EQ(Text(w.Name(3)), u"");
    // A rank is complete only when every crop of the page has reached it. The third crop has
    // nothing registered, so not even the first rank counts and there is no reward.
    EXPECT_EQ(w.CompleteRanks(), 0);
    EXPECT_FALSE(w.RewardButton().IsEnabled());

    // The turnip stack (12) goes through the quantity dialog and the confirmation.
    OpenItemWindow();
    // OK in the quantity dialog is clicked without changing the number, so the whole stack of 12
    // is offered.
    DragBagItem(1602, w.Icon(0));
    ASSERT_TRUE(IsItemQuantityDialogOpen());
    hand_->Click(CMoveItem::Instance().okButton);
    // Nothing has been sent yet: the request waits for the confirmation.
    ASSERT_TRUE(w.BoxPending());
    EXPECT_EQ(BoxText(), u"Register Turnip x 12 in the guide book?");
    hand_->Click(test_hand::NewestMsgBoxButton(true));
    const std::vector<uint8_t>* registration = Answered(8519);
    ASSERT_NE(registration, nullptr);
    // The request holds the book entry at byte 2, the slot in the single byte 6, the stack's id at
    // byte 7 and the quantity as two bytes from 11, high byte first.
    EXPECT_EQ(Be32(*registration, 2), 20u);
    EXPECT_EQ((*registration)[6], 0) << "the turnip's slot";
    EXPECT_EQ(Be32(*registration, 7), 1602u);
    EXPECT_EQ(((*registration)[11] << 8) | (*registration)[12], 12);
    // 7 and 12 make 19, past the second step at 15 and one short of the third at 20.
    ASSERT_TRUE(PollUntil([&w] { return w.Slot(0).rank == 2; })) << "19 turnips: rank 2";
    EXPECT_EQ(Text(w.Count(0)), u"1 to the next rank");
    EXPECT_EQ(CItemManager::Instance().FindItem(1602), nullptr) << "the stack left the bag";

    // Thirty melons where eight are still needed: the cut confirmation; Cancel sends nothing.
    w.RegisterQuantity(1603, 30);
    EXPECT_EQ(BoxText(), u"Only what is missing is taken: register Melon x 8?");
    // The pending quantity is already the reduced one, so a confirmation would send 8 and not 30.
    EXPECT_EQ(w.PendingQuantity(), 8);
    hand_->Click(test_hand::NewestMsgBoxButton(false));
    EXPECT_EQ(w.PendingQuantity(), 0);

    // An unidentified crop and a crop of no slot are refused.
    DragBagItem(1604, w.Icon(0));
    // 1600 is a seed stack, which matches no slot of the page. It is refused even though entry 1
    // holds a crop.
    DragBagItem(1600, w.Icon(1));
    // The lines come in the order of the drops. The whole log is compared, so the registration
    // above wrote none.
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"Identify the crop first.", u"That crop is not on this page."}));
    // The one request is the turnips'; the cancelled melons and both refused drops sent nothing.
    EXPECT_EQ(Received(8519), 1);
}

TEST_F(FarmGuideBookTest, ARightClickOnACropShowsItsDetails) {
    GiveIconsPictures();
    OpenBook();
    CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
    // Without this the comparison below could pass with null on both sides.
    ASSERT_NE(w.Icon(1).master, nullptr);
    hand_->RightClick(w.Icon(1));
    ASSERT_TRUE(IsItemInfoOpen()) << "the entries are not dragged, but their details show";
    EXPECT_EQ(GetItemInfoRequest().master, w.Icon(1).master);
    // Closed here so that the next check sees only what the second click does.
    CloseItemInfo();
    hand_->RightClick(w.Icon(5));
    EXPECT_FALSE(IsItemInfoOpen()) << "an empty entry shows nothing";
}

// While a page is on its way, paging and the menu are locked. The test has to answer each 8517
// before its next click counts.
TEST_F(FarmGuideBookTest, PagesWrapWaitForTheirAnswerAndTheRewardGoesOnce) {
    OpenBook();
    CFarmGuideBookWnd& w = CFarmGuideBookWnd::Instance();
    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kNextId));
    // The first click has already moved to page 2 and sent its request. A second one that counted
    // would wrap to page 1.
    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kNextId));  // still waiting for page 2
    EXPECT_EQ(w.CurrentPage(), 2);
    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kMenuButtonId));
    EXPECT_FALSE(w.MenuOpen()) << "no menu while a page is on its way";
    const std::vector<uint8_t>* page = Answered(8517);
    ASSERT_NE(page, nullptr);
    // Requests carry the book entry, not the page number: 20 is the first page and 21 the second.
    EXPECT_EQ(Be32(*page, 2), 21u);
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestInFlight(); }));
    EXPECT_EQ(Received(8517), 2) << "the opening's and page 2's";
    EXPECT_EQ(w.RankCount(), 2);
    EXPECT_EQ(w.CompleteRanks(), 1) << "the one crop reached rank 1";
    EXPECT_EQ(w.PageStar(0), 2743);
    EXPECT_TRUE(w.RewardButton().IsEnabled()) << "the realm allows page 2's reward";
    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kRewardId));
    // The button goes off with the click, before the realm has answered, so a second click cannot
    // ask for the reward again.
    EXPECT_FALSE(w.RewardButton().IsEnabled());
    const std::vector<uint8_t>* reward = Answered(8521);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(Be32(*reward, 2), 21u);
    // The answer keeps the button off for this page.
    ASSERT_TRUE(PollUntil([&w] { return w.EntryId() == 21 && !w.RewardButton().IsEnabled(); }));

    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kNextId));
    EXPECT_EQ(w.CurrentPage(), 1) << "next on the last page wraps to the first";
    // An unanswered request would make the window ignore the Previous click that follows.
    ASSERT_NE(Answered(8517), nullptr);
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestInFlight(); }));
    hand_->Click(test_hand::ControlById(w, CFarmGuideBookWnd::kPreviousId));
    EXPECT_EQ(w.CurrentPage(), 2) << "previous on the first page wraps to the last";
    ASSERT_NE(Answered(8517), nullptr);
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestInFlight(); }));

    // The server's registration error shows the error box and asks for the page again.
    const std::vector<uint8_t>* again = connection_.Exchange(realm::ResultRecord(8520, -2), 8517);
    // The error makes the window ask for the page it is showing, entry 21, so that its counts
    // match the realm's again.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Be32(*again, 2), 21u);
    EXPECT_EQ(BoxText(), u"The book needs no more of that crop.");
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"The crops could not be registered."}));
    // Exchange has already taken the request, so it is answered here directly and not through
    // Answered.
    for (const std::vector<uint8_t>& a : farm_.Answer(*again)) ASSERT_TRUE(connection_.Peer().Send(a));
    ASSERT_TRUE(PollUntil([&w] { return !w.RequestInFlight(); })) << "the page came (the next opening asks anew)";

    CloseFarmGuideBookWnd();
    EXPECT_NE(connection_.AwaitAnswer(8516), nullptr) << "the close goes to the server";
}

// The rank rules as plain functions, without a window: one crop's rank and missing counts, the
// ranks a whole page has completed, and the page wrap.
TEST_F(FarmGuideBookTest, RanksFollowThresholdsAndIncrements) {
    struct Case {
        int32_t count, rankCount, mode;
        int32_t rank, missing, stillNeeded;
    };
    // Threshold 10, increments 5 and 5, target 6.
    const Case cases[] = {
        {9, 3, 0, 0, 1, 11},  {12, 3, 0, 1, 3, 8},  {15, 3, 0, 2, 5, 5},  {20, 3, 0, 3, 0, 0},
        {12, 5, 0, 1, 3, 8},  // five ranks count as three
        {12, 0, 0, 0, 0, 0},  // no ranks: nothing to reach
        {17, 2, 0, 2, 0, 0},  {12, 1, 0, 1, 0, 0},
        {4, 3, 1, 0, 2, 2},   {9, 3, 1, 0, 0, 0},  // the second mode counts to the target
    };
    // The increments add up, so the ranks stand at 10, 15 and 20. A count of 12 with three ranks
    // gives rank 1, 3 missing to 15 and 8 to 20; with two ranks 15 is the end, so 17 needs
    // nothing. In mode 1 a count of 4 lacks 2 to the target of 6 and the rank stays 0.
    for (const Case& c : cases) {
        const FarmBookSlot s = FarmBookSlotOf(c.count, 10, 5, 5, c.rankCount, c.mode, 6);
        EXPECT_EQ(s.rank, c.rank) << c.count << "/" << c.rankCount << "/" << c.mode;
        EXPECT_EQ(s.missing, c.missing) << c.count << "/" << c.rankCount << "/" << c.mode;
        EXPECT_EQ(s.stillNeeded, c.stillNeeded) << c.count << "/" << c.rankCount << "/" << c.mode;
    }
    // The list holds how many crops reached each rank, the second argument how many crops there
    // are. With {3, 3, 1} and three crops, ranks 1 and 2 are complete; in the next row the gap at
    // rank 2 ends the count at 1.
    EXPECT_EQ(FarmBookCompleteRanks({3, 3, 1}, 3), 2);
    EXPECT_EQ(FarmBookCompleteRanks({3, 1, 3}, 3), 1) << "only the leading ranks count";
    EXPECT_EQ(FarmBookCompleteRanks({0, 0, 0}, 0), 3);
    // The arguments are the page, the step and the number of pages. One step past 3 gives 1, and
    // one before 1 gives 3.
    EXPECT_EQ(FarmBookWrapPage(3, 1, 3), 1);
    EXPECT_EQ(FarmBookWrapPage(1, -1, 3), 3);
    EXPECT_EQ(FarmBookWrapPage(2, 1, 3), 3);
}

}  // namespace
