// The fishing windows on the realm's fishing spot. The fish guide book's
// opening (8560) asks for the first page's entry ids (8562), the realm's
// answer (8563) shows caught fish with their marks and uncaught ones as
// dashes; categories and pages wrap and wait for their answer; a complete
// page's reward (8564, 8565); the close (8561). The bait window follows
// the rod in hand: its first question (8556 with 0) is answered with the
// equipped bait, a dropped bait is asked for, a double click takes it off,
// count changes and removals follow, errors are logged, the place is kept.
// The fish ranking: thirty rows up to the first place without a score,
// placed by the window menu or centred, its close (8566). Rules in tables.
#include <gtest/gtest.h>

#include "app/test_hand/test_hand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "chara/chara_manager.h"
#include "core/fs/settings_store.h"
#include "core/fs/tests/local_files_fixture.h"
#include "core/text/text_table.h"
#include "data/guide_farm_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "services/log/log_lines.h"
#include "services/window_registry.h"
#include "session/game_send.h"
#include "tools/fish_samples.h"
#include "tools/realm/fish_keeper.h"
#include "tools/realm/game_peer.h"
#include "tools/realm/housing_records.h"
#include "tools/realm/player_records.h"
#include "ui/framework/window_actions.h"
#include "windows/castle/farm_windows.h"
#include "windows/item/tests/item_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Plays both ends of the fishing windows: the client's requests are caught at the connection's
// peer, and a fish keeper standing for the realm makes the answers that go back. Most tests open a
// window, take its request with Answered, then poll until the window shows the answer. The item,
// book and bait tables, the remembered place of the bait window and the chat log are shared by the
// process, so SetUp refills or clears them and waits for the bag to arrive. Some tests skip the
// exchange and check the rules or the ranking lists directly.
class FishingWindowsTest : public ItemWindowFixture {
protected:
    void SetUp() override {
        ItemWindowFixture::SetUp();
        const std::string texts = tools::ItemSampleTexts() + tools::FishSampleTexts() +
                                  "GAME_FCFARM_SOWSEEDWND_SET_ERROR,\"That item cannot be set here.\"\r\n";
        ASSERT_TRUE(GetTextTable().Load(texts.data(), texts.size()));
        const std::string items = tools::FishSampleItemRows();
        ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 932));
        // The container is a single shared object, so a fresh one is assigned first; the rows
        // loaded below then make up the whole book, whatever an earlier test left. The bait table
        // is treated the same way.
        CFishGuideBookContainer::Instance() = CFishGuideBookContainer{};
        const std::string book = tools::FishSampleBookRows();
        ASSERT_TRUE(CFishGuideBookContainer::Instance().Load(book.data(), book.size()));
        CFishBaitContainer::Instance() = CFishBaitContainer{};
        const std::string baits = tools::FishSampleBaitRows();
        ASSERT_TRUE(CFishBaitContainer::Instance().Load(baits.data(), baits.size(), 932));
        // A place remembered from an earlier test would break the checks that the window opens at
        // the layout's 880.
        ForgetBaitEquipWndPos();
        RegisterFarmWindows();
        for (const std::vector<uint8_t>& r : fish_.BagRecords()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return CItemManager::Instance().FindItem(realm::kRealmFishNotBaitSerial) != nullptr; }));
        // The log is cleared only once the bag has arrived. Lines written during setup would
        // otherwise turn up in tests that compare the whole log.
        ClearChatLogLines();
    }
    void TearDown() override {
        // Closing an open window sends a record to the server, so the windows close before the
        // base fixture is torn down.
        CloseFishGuideBookWnd();
        CloseBaitEquipWnd();
        CloseFishRankingWnd();
        // The character manager holds these callbacks beyond the life of the fixture. Emptying
        // them keeps a later test from opening the bait window through them.
        CCharaMngForCli::OwnLookWindows() = {};
        ItemWindowFixture::TearDown();
    }
    static std::u16string Text(vanta::CStatic& s) { return s.GetText() != nullptr ? s.GetText() : u""; }
    // The client's request of that id, answered by the realm's fishing spot.
    const std::vector<uint8_t>* Answered(uint16_t id) {
        const std::vector<uint8_t>* r = connection_.AwaitAnswer(id);
        if (r == nullptr) return nullptr;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // The request itself is returned, so the caller can still check its contents.
        for (const std::vector<uint8_t>& a : fish_.Answer(*r)) EXPECT_TRUE(connection_.Peer().Send(a));
        return r;
    }
    // The entry ids of a page request (a one-byte count, then big-endian words).
    static std::vector<uint16_t> PageIds(const std::vector<uint8_t>& r) {
        std::vector<uint16_t> ids;
        // Byte 2 is the count and the ids start at byte 3: a count of 2 followed by 0, 105, 0, 106
        // gives 105 and 106. The size check stops a record shorter than its count from being read
        // past its end; such a record yields fewer ids.
        for (size_t i = 0; r.size() > 2 && i < r[2] && 4 + 2 * i < r.size(); ++i) {
            ids.push_back(static_cast<uint16_t>(r[3 + 2 * i] << 8 | r[4 + 2 * i]));
        }
        return ids;
    }
    // Reading also empties the log, so each call returns only the lines written since the last
    // one.
    static std::vector<std::u16string> LogTexts() {
        std::vector<std::u16string> out;
        for (const auto& line : GetChatLogLines()) out.emplace_back(line->text);
        ClearChatLogLines();
        return out;
    }
    int32_t Received(uint16_t id) const {
        const auto& ids = connection_.Peer().Log().received;
        return static_cast<int32_t>(std::count(ids.begin(), ids.end(), id));
    }
    // The book's page request, answered; the answer has come when the first
    // row shows its (caught) fish. The answers name no page: the test waits
    // for each before it turns the page.
    std::vector<uint16_t> AnsweredPage(const std::u16string& firstFish) {
        const std::vector<uint8_t>* r = Answered(8562);
        // With no request the result is empty, and the caller's comparison with the expected ids
        // fails there.
        if (r == nullptr) return {};
        const std::vector<uint16_t> ids = PageIds(*r);
        CFishGuideBookWnd& w = CFishGuideBookWnd::Instance();
        // Both conditions are needed. The flag alone does not tell which page is shown, and the
        // name alone could still be that of a page shown before.
        EXPECT_TRUE(PollUntil([&] { return !w.RequestInFlight() && Text(w.Name(0)) == firstFish; })) << ids.size();
        return ids;
    }

    realm::FishKeeper fish_;
};

// ---- the fish guide book ----

TEST_F(FishingWindowsTest, TheBookShowsTheRealmsCatchesAndTakesACompletePagesReward) {
    ASSERT_TRUE(connection_.Peer().Send(realm::FishKeeper::BookOpenRecord()));
    ASSERT_TRUE(PollUntil([] { return IsFishGuideBookWndOpen(); }));
    CFishGuideBookWnd& w = CFishGuideBookWnd::Instance();
    EXPECT_EQ(AnsweredPage(u"Carp"), (std::vector<uint16_t>{101, 102, 103, 104})) << "the first page of the first category";
    EXPECT_EQ(Text(w.Title()), u"River");
    EXPECT_EQ(Text(w.PageText()), u"1");
    EXPECT_EQ(Text(w.PageCountText()), u"2");
    EXPECT_EQ(Text(w.Number(0)), u"01");
    EXPECT_EQ(Text(w.Name(0)), u"Carp");
    // 2731 is also what an uncaught fish shows, so it is the picture for a missing mark: the carp
    // has its first and third marks but not the second.
    EXPECT_EQ(w.Mark(0, 0), 2732);
    EXPECT_EQ(w.Mark(0, 1), 2731);
    EXPECT_EQ(w.Mark(0, 2), 2734);
    EXPECT_EQ(Text(w.Number(2)), u"03") << "uncaught fish keep their number";
    EXPECT_EQ(Text(w.Name(2)), CFishGuideBookWnd::kUncaughtName);
    EXPECT_EQ(w.Mark(2, 0), 2731) << "and show no marks";
    EXPECT_EQ(w.RowTip(0), u"Carp");
    EXPECT_EQ(w.RowTip(2), u"") << "an uncaught fish has no tooltip";
    // The page has four entries, so row 4 is the first unused one. It is blank, unlike an uncaught
    // fish, which has a number and dashes.
    EXPECT_EQ(Text(w.Number(4)), u"");
    EXPECT_EQ(Text(w.Name(4)), u"");
    EXPECT_FALSE(w.RewardButton().IsEnabled()) << "a fish of the page is missing";
    EXPECT_TRUE(w.NextButton().IsEnabled());
    EXPECT_EQ(w.RewardId(), 11);

    // The next page: both fish caught, its reward not taken.
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextId));
    EXPECT_EQ(AnsweredPage(u"River eel"), (std::vector<uint16_t>{105, 106}));
    EXPECT_EQ(Text(w.PageText()), u"2");
    EXPECT_EQ(Text(w.Name(1)), u"Salmon");
    ASSERT_TRUE(w.RewardButton().IsEnabled());
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kRewardId));
    const std::vector<uint8_t>* reward = Answered(8564);
    ASSERT_NE(reward, nullptr);
    // The reward id is a big-endian 16-bit number at byte 2. Page 1 carries reward 11 and page 2
    // reward 12, so this shows that the button sends the id of the page in view.
    EXPECT_EQ((*reward)[2] << 8 | (*reward)[3], 12);
    ASSERT_TRUE(PollUntil([&w] { return !w.RewardButton().IsEnabled(); })) << "the server's 0 disables it";

    // A taken reward stays off when the page comes again; next wraps to page 1.
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextId));
    EXPECT_EQ(AnsweredPage(u"Carp"), (std::vector<uint16_t>{101, 102, 103, 104}));
    EXPECT_EQ(Text(w.PageText()), u"1");
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kPreviousId));
    EXPECT_EQ(AnsweredPage(u"River eel"), (std::vector<uint16_t>{105, 106})) << "previous on page 1 wraps to the last";
    // The page was asked for and filled anew with both fish caught, so only the taken reward can
    // keep the button off.
    EXPECT_FALSE(w.RewardButton().IsEnabled());

    CloseFishGuideBookWnd();
    EXPECT_NE(connection_.AwaitAnswer(8561), nullptr) << "the close goes to the server";
}

TEST_F(FishingWindowsTest, CategoriesWrapAndWaitForThePagesAnswer) {
    ASSERT_TRUE(connection_.Peer().Send(realm::FishKeeper::BookOpenRecord()));
    ASSERT_TRUE(PollUntil([] { return IsFishGuideBookWndOpen(); }));
    CFishGuideBookWnd& w = CFishGuideBookWnd::Instance();
    ASSERT_EQ(AnsweredPage(u"Carp").size(), 4u);

    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kPreviousCategoryId));
    EXPECT_EQ(w.Category(), u"Sea") << "previous from the first category selects the last";
    EXPECT_TRUE(w.RequestInFlight());
    // Three different controls are pressed while the request is open. An answer names no page, so
    // a second request now could have its answer taken for the first.
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextCategoryId));
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextId));
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kMenuButtonId));
    EXPECT_EQ(w.Category(), u"Sea") << "nothing changes while the page is on its way";
    EXPECT_FALSE(w.MenuOpen());
    EXPECT_EQ(AnsweredPage(u"Sea bream"), (std::vector<uint16_t>{107, 108, 109}));
    // The count proves that the three presses were dropped and not merely put off: a delayed one
    // would have raised it above 2.
    EXPECT_EQ(Received(8562), 2) << "the opening's and the Sea's";
    EXPECT_EQ(Text(w.PageCountText()), u"1");
    EXPECT_FALSE(w.PreviousButton().IsEnabled()) << "a single page disables both page buttons";
    EXPECT_FALSE(w.NextButton().IsEnabled());
    EXPECT_EQ(Text(w.Name(2)), u"Flounder");
    EXPECT_EQ(Text(w.Name(1)), CFishGuideBookWnd::kUncaughtName);

    // The menu's choice selects the category and asks for its page.
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kMenuButtonId));
    // Row 0 of the menu is the first category, River. The choice takes the same path as the arrows
    // and sends a page request of its own.
    hand_->Click(test_hand::PopupMenuRow(0));
    EXPECT_EQ(w.Category(), u"River");
    EXPECT_EQ(AnsweredPage(u"Carp"), (std::vector<uint16_t>{101, 102, 103, 104}));
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextCategoryId));
    EXPECT_EQ(AnsweredPage(u"Sea bream"), (std::vector<uint16_t>{107, 108, 109}));
    hand_->Click(test_hand::ControlById(w, CFishGuideBookWnd::kNextCategoryId));
    EXPECT_EQ(w.Category(), u"River") << "next after the last category selects the first";
    EXPECT_EQ(AnsweredPage(u"Carp"), (std::vector<uint16_t>{101, 102, 103, 104}));
    EXPECT_TRUE(PollUntil([&w] { return !w.RequestInFlight(); })) << "the page came (the next opening asks anew)";
}

TEST_F(FishingWindowsTest, BookRulesAndTheLongPageRefusal) {
    // The arguments are the caught bits, the number of entries on the page and the taken flag. The
    // reward opens when the low bits up to that number are all set: 0x7FFF lacks bit 15 of
    // sixteen, while 0x0003 is enough for two.
    EXPECT_TRUE(FishBookRewardOpen(0xFFFF, 16, 0));
    EXPECT_FALSE(FishBookRewardOpen(0x7FFF, 16, 0)) << "fifteen of sixteen";
    EXPECT_FALSE(FishBookRewardOpen(0xFFFF, 16, 1)) << "taken already";
    EXPECT_TRUE(FishBookRewardOpen(0x0003, 2, 0)) << "bits beyond the page do not count";
    EXPECT_FALSE(FishBookRewardOpen(0xFFFF, 0, 0)) << "an empty page has no reward";
    // The arguments are the index, the step and the number of categories: 0 - 1 + 3 gives 2, and 2
    // + 1 wraps to 0. With no categories the result is 0, where a plain modulo would divide by
    // zero.
    EXPECT_EQ(FishBookWrapCategory(0, -1, 3), 2);
    EXPECT_EQ(FishBookWrapCategory(2, 1, 3), 0);
    EXPECT_EQ(FishBookWrapCategory(1, 1, 3), 2);
    EXPECT_EQ(FishBookWrapCategory(0, 1, 0), 0);

    const std::vector<uint16_t> ids(17, 101);
    // Seventeen is one more than a page may hold. This count and the negative one return -2 before
    // anything is sent.
    EXPECT_EQ(SendFishBookPageRequest(ids.data(), 17), -2);
    EXPECT_EQ(SendFishBookPageRequest(ids.data(), -1), -2);
    EXPECT_EQ(SendFishBookPageRequest(ids.data(), 16), 0);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8562);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(PageIds(*sent).size(), 16u) << "only the page of sixteen went out";
    // A refused call that had still written a record would raise this above 1.
    EXPECT_EQ(Received(8562), 1);
}

// ---- the bait window ----

TEST_F(FishingWindowsTest, TheRodOpensTheBaitWindowAndItFollowsTheServersAnswers) {
    GiveIconsPictures();
    // The character manager's call when the rod is in hand.
    ASSERT_TRUE(CCharaMngForCli::OwnLookWindows().baitEquipWindow);
    CCharaMngForCli::OwnLookWindows().baitEquipWindow(true);
    ASSERT_TRUE(IsBaitEquipWndOpen());
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    const std::vector<uint8_t>* ask = Answered(8556);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(Be32(*ask, 2), 0u) << "the opening asks for the bait equipped";
    // The opening's question carries serial 0, and the answer names the worm bait. The icon is
    // filled by that answer, not by the opening itself.
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == realm::kRealmFishWormSerial; }));
    EXPECT_EQ(w.BaitCount(), 30);
    EXPECT_EQ(w.rect.left, 880) << "the layout's place";

    // A dropped shrimp bait is asked for; the icon changes with the answer.
    OpenItemWindow();
    // The drop point is in the window's lower left corner and not on the icon, so the window as a
    // whole accepts bait. The carp further down is dropped on the icon itself.
    DragBagItem(static_cast<int32_t>(realm::kRealmFishShrimpSerial), test_hand::At(w, platform::Point{8, w.Height() - 8}));
    const std::vector<uint8_t>* drop = Answered(8556);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(Be32(*drop, 2), realm::kRealmFishShrimpSerial);
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == realm::kRealmFishShrimpSerial; }));
    EXPECT_EQ(w.BaitCount(), 12);

    // A carp is no bait: refused without a request.
    DragBagItem(static_cast<int32_t>(realm::kRealmFishNotBaitSerial), w.Icon());
    // The refusal is decided by the client alone. The count of three requests at the end of the
    // test confirms that the carp caused none.
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"That item cannot be set here."}));

    // Counts follow 2511 for the shown bait only; a count of 0 empties it.
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemCountRecord(realm::kRealmFishWormSerial, 3)));
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemCountRecord(realm::kRealmFishShrimpSerial, 11)));
    // The worm's count was sent before the shrimp's, and records are handled in order. Once 11 is
    // shown, the worm's 3 has been handled as well and was ignored.
    ASSERT_TRUE(PollUntil([&w] { return w.BaitCount() == 11; }));
    EXPECT_EQ(w.BaitSerial(), realm::kRealmFishShrimpSerial);

    // An error answer is logged and keeps the icon.
    ASSERT_TRUE(connection_.Peer().Send(realm::BaitEquipResultRecord(realm::kRealmFishShrimpSerial, -1)));
    // The icon must not change on an error, so it offers nothing to wait for; the new log line is
    // the sign that the answer was handled.
    ASSERT_TRUE(PollUntil([] { return !GetChatLogLines().empty(); }));
    EXPECT_EQ(LogTexts(), (std::vector<std::u16string>{u"That bait cannot be used with this rod."}));
    EXPECT_EQ(w.BaitSerial(), realm::kRealmFishShrimpSerial);

    // A double click takes the bait off.
    hand_->DoubleClick(w.Icon());
    const std::vector<uint8_t>* off = Answered(8556);
    ASSERT_NE(off, nullptr);
    // Taking off sends the same 0 as the opening's question. The value alone does not tell them
    // apart, so the test goes by the order of the requests.
    EXPECT_EQ(Be32(*off, 2), 0u);
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == 0; }));
    EXPECT_EQ(Received(8556), 3) << "the opening's, the shrimp's and the take-off";

    // Another item in the hand closes it; the close goes to the server.
    CCharaMngForCli::OwnLookWindows().baitEquipWindow(false);
    EXPECT_FALSE(IsBaitEquipWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(8558), nullptr);
}

TEST_F(FishingWindowsTest, AnAnswerForTheClosedWindowOpensItAndAsksAgain) {
    // The result is sent although nobody asked for it. It opens the window, and the opening sends
    // its usual 8556 question, which is the record that Exchange waits for.
    ASSERT_NE(connection_.Exchange(realm::BaitEquipResultRecord(realm::kRealmFishWormSerial, 0), 8556), nullptr);
    ASSERT_TRUE(IsBaitEquipWndOpen());
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    EXPECT_EQ(w.BaitSerial(), 0u) << "the first answer only opens it";
    // The same result again, now with the window open, does fill the icon.
    ASSERT_TRUE(connection_.Peer().Send(realm::BaitEquipResultRecord(realm::kRealmFishWormSerial, 0)));
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == realm::kRealmFishWormSerial; }));
    ASSERT_TRUE(connection_.Peer().Send(realm::BaitEquipResultRecord(77, 0)));
    ASSERT_TRUE(connection_.Peer().Send(realm::ItemCountRecord(realm::kRealmFishWormSerial, 0)));
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == 0; })) << "a count of 0 empties the icon";

    // The map change empties the icon too.
    ASSERT_TRUE(connection_.Peer().Send(realm::BaitEquipResultRecord(realm::kRealmFishShrimpSerial, 0)));
    ASSERT_TRUE(PollUntil([&w] { return w.BaitSerial() == realm::kRealmFishShrimpSerial; }));
    RunWindowAction("EmptyBaitEquipWnd");
    EXPECT_EQ(w.BaitSerial(), 0u);
}

TEST_F(FishingWindowsTest, TheBaitWindowKeepsItsPlaceUntilThePositionsAreReset) {
    // The temporary directory has to exist before the settings store is set up, so that the test
    // writes its places there and starts without a saved one.
    vyr_test::TempBaseDirectory base{"fish_bait"};
    SettingsStore::Init(nullptr, "vyrwnd");
    OpenBaitEquipWnd(0);
    CBaitEquipWnd& w = CBaitEquipWnd::Instance();
    ASSERT_TRUE(w.IsCreated());
    // Flag 0x15 includes 0x0001, which keeps the size, so the zero width and height are not
    // applied.
    w.SetWindowPos(0, 300, 200, 0, 0, 0x15);
    CloseBaitEquipWnd();
    // The place is written on closing. The default of -1 differs from both expected numbers, so a
    // missing key cannot pass for a saved one.
    EXPECT_EQ(ReadSettingInt("BaitEquipWin", "px", -1), 300);
    EXPECT_EQ(ReadSettingInt("BaitEquipWin", "py", -1), 200);
    // This drops the place held in memory. Without it the next opening could show 300 without
    // having read the settings at all.
    ForgetBaitEquipWndPos();
    OpenBaitEquipWnd(0);
    EXPECT_EQ(w.rect.left, 300) << "read from the settings";
    ResetBaitEquipWndPos();
    EXPECT_EQ(w.rect.left, 880) << "an open window moves to the layout's place";
    // The window is moved and closed once more so that 310, 210 is the saved place. The reset then
    // runs on a closed window and must still win at the next opening.
    w.SetWindowPos(0, 310, 210, 0, 0, 0x15);
    CloseBaitEquipWnd();
    RunWindowAction("ResetBaitEquipWndPosition");
    OpenBaitEquipWnd(0);
    EXPECT_EQ(w.rect.left, 880) << "after the reset, not the settings' place";
    EXPECT_EQ(w.rect.top, 420);
}

// ---- the fish ranking ----

TEST_F(FishingWindowsTest, TheRankingShowsPlacesUpToTheFirstWithoutAScore) {
    const MenuWindowHandler* menu = FindMenuWindow(28);
    ASSERT_NE(menu, nullptr);
    (*menu)(1, 28, 120, 60);
    // The window is opened by its own function after the menu's call, and it still takes the place
    // that the menu gave.
    OpenFishRankingWnd();
    CFishRankingWnd& w = CFishRankingWnd::GetInstance();
    ASSERT_TRUE(w.IsCreated());
    EXPECT_EQ(w.rect.left, 120) << "at the window menu's place";
    EXPECT_EQ(w.rect.top, 60);
    // The third score is 0, so the list ends after two rows. Marla's 200 behind it stays hidden
    // although it is a real score.
    w.SetRanking({u"Wren", u"Brandt", u"Ilse", u"Marla"}, {500, 300, 0, 200});
    EXPECT_EQ(Text(w.Place(0)), u"1");
    EXPECT_EQ(Text(w.Place(29)), u"30");
    EXPECT_EQ(Text(w.Name(0)), u"Wren");
    EXPECT_EQ(Text(w.Value(0)), u"500");
    EXPECT_EQ(Text(w.Name(1)), u"Brandt");
    for (int32_t row : {2, 3, 15, 29}) {
        EXPECT_EQ(Text(w.Name(row)), CFishRankingWnd::kNoName) << row;
        EXPECT_EQ(Text(w.Value(row)), u"0") << row << ": the entry after a zero is not shown";
    }
    CloseFishRankingWnd();
    EXPECT_NE(connection_.AwaitAnswer(8566), nullptr) << "the close goes to the game server";

    OpenFishRankingWnd();
    // The menu's place counted for one opening only. For a window 300 wide, the centred left edge
    // would be (1024 - 300) / 2 = 362.
    EXPECT_EQ(w.rect.left, (1024 - (w.rect.right - w.rect.left)) / 2) << "without a place it is centred";
    EXPECT_EQ(Text(w.Name(1)), u"Brandt") << "the ranking is kept for the next opening";
    (*menu)(0, 28, 0, 0);
    EXPECT_FALSE(IsFishRankingWndOpen()) << "the window menu closes it";
}

TEST_F(FishingWindowsTest, RankingRowsFromTheLobbysLists) {
    const std::u16string longName(80, u'a');
    // The lists differ in length on purpose, with two names and four scores. The result always has
    // thirty entries, with missing names empty and -3 raised to 0.
    const std::vector<FishRankingEntry> entries = FishRankingEntries({u"Ann", longName}, {7, 9, -3, 4});
    ASSERT_EQ(entries.size(), 30u);
    EXPECT_EQ(entries[2].value, 0) << "a negative score counts as none";
    EXPECT_EQ(entries[3].name, u"") << "a missing name is empty";
    EXPECT_EQ(entries[3].value, 4);
    const auto rows = FishRankingRows(entries);
    EXPECT_EQ(rows[0].value, u"7");
    // The 80 letters are cut to 63 when the rows are built.
    EXPECT_EQ(rows[1].name.size(), 63u) << "long names are cut in the row";
    EXPECT_EQ(rows[2].name, CFishRankingWnd::kNoName);
    // Entry 3 has a score of 4, but it follows the zero of entry 2, so its row is shown as unused.
    EXPECT_EQ(rows[3].name, CFishRankingWnd::kNoName);
    // An empty list still gives filled rows with the placeholder name and a 0, so the window needs
    // no special case before the first ranking arrives.
    const auto none = FishRankingRows({});
    EXPECT_EQ(none[0].name, CFishRankingWnd::kNoName);
    EXPECT_EQ(none[0].value, u"0");
}

}  // namespace
