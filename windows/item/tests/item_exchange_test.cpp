// The item exchange window: which rows accept an item and what it can
// become; and the road from the realm's exchange (1550) through the choice
// of a source and a target to the request the realm reads (1551), whose
// answer (1552) rebuilds the window, and the end (1553).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/text_table.h"
#include "data/crafting_tables.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "tools/improve_samples.h"
#include "windows/item/item_exchange_session.h"
#include "ui/toolkit/ctrl_window.h"
#include "windows/item/item_exchange_window.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Builds a row as the table would hold it. A row has room for 17 ids: more are ignored, and places
// not given keep the row's defaults. The kind goes into textNo, which the tests also use to tell
// rows apart.
ExchangeOffer ExchangeRow(bool group, std::vector<int32_t> ids, int32_t kind = 1) {
    ExchangeOffer row;
    row.anyOfList = group ? 1 : 0;
    for (size_t i = 0; i < ids.size() && i < 17; ++i) row.itemId[i] = ids[i];
    row.textNo = kind;
    return row;
}

TEST(ItemExchangeRulesTest, PlainRowsOfferTheirFirstItemAndGroupRowsEveryItem) {
    const ExchangeOffer plain = ExchangeRow(false, {10, 11, 12});
    // The 0 in the middle ends the list, so 22 is neither accepted nor offered. Item 20 is there
    // twice on purpose, to show that mentions are counted and not merged.
    const ExchangeOffer group = ExchangeRow(true, {20, 21, 20, 0, 22});
    EXPECT_EQ(item_exchange::AcceptCount(plain, 10), 1);
    EXPECT_EQ(item_exchange::AcceptCount(plain, 11), 0) << "a plain row's others are targets only";
    EXPECT_EQ(item_exchange::AcceptCount(group, 20), 2) << "listed once per mention";
    EXPECT_EQ(item_exchange::AcceptCount(group, 22), 0) << "the row ends at the first id of 0";
    EXPECT_EQ(item_exchange::TargetsOf(plain, 10), (std::vector<int32_t>{11, 12}));
    // The source itself is left out of its targets, and repeated ids stay repeated.
    EXPECT_EQ(item_exchange::TargetsOf(group, 21), (std::vector<int32_t>{20, 20}));
    std::vector<int32_t> many;
    for (int32_t i = 0; i < 17; ++i) many.push_back(100 + i);
    // All 17 places are filled and one of them is the source, which leaves 16 targets.
    EXPECT_EQ(item_exchange::TargetsOf(ExchangeRow(true, many), 100).size(), 16u) << "at most seventeen items";
}

TEST(ItemExchangeRulesTest, TheTargetsComeFromTheFirstRowThatAcceptsTheSource) {
    // Each line gives the exchange id, the group flag, up to 17 item ids and the text number. Both
    // lines belong to exchange 7 and accept item 30: the first as a plain row, the second as a
    // group that also accepts 33.
    const std::string rows = "7,0,30,31,0,,,,,,,,,,,,,,,3\r\n7,1,30,32,33,0,,,,,,,,,,,,,,4\r\n";
    // Loaded twice, as a reload does: the second load replaces the rows.
    ASSERT_TRUE(CItemExChgInfoContainer::Instance().Load(rows.data(), rows.size()));
    // If the second load added its rows to the first, the match count below would be 6 instead of
    // 3.
    ASSERT_TRUE(CItemExChgInfoContainer::Instance().Load(rows.data(), rows.size()));
    const std::string items = tools::ImproveSampleItemRows();
    ASSERT_TRUE(CItemContainer::Instance().Load(items.data(), items.size(), 65001));
    ItemExChgSession& session = ItemExChgSession::Instance();
    // The session is one shared object, so an earlier test's choices are cleared first. The
    // exchange id and the candidates must both be set before MatchRows, which works from the two.
    session.Reset();
    session.SetExchangeId(7);
    ItemRecord a{};
    a.Serial = 1;
    a.ItemId = 30;
    ItemRecord b = a;
    b.Serial = 2;
    b.ItemId = 33;
    session.SetCandidates({a, b});
    session.MatchRows();
    // The matches go candidate by candidate, and within one in the order of the rows. Candidates
    // and rows are parallel lists: index 1 is item 30 again, this time with the second row, text
    // number 4.
    ASSERT_EQ(session.MatchedCandidates().size(), 3u) << "item 30 twice (both rows), item 33 once";
    EXPECT_EQ(session.MatchedCandidates()[1].Serial, 1u);
    EXPECT_EQ(session.MatchedRows()[1].textNo, 4);
    // Both rows accept item 30, but the choice takes the first, so the only target is 31 and not
    // the 32 or 33 of the group row.
    const ExchangeOffer& chosen = session.ChooseRowFor(30);
    EXPECT_EQ(chosen.textNo, 3);
    EXPECT_EQ(item_exchange::TargetsOf(chosen, 30), (std::vector<int32_t>{31}));
    EXPECT_EQ(session.ChooseRowFor(99).itemId[0], -1) << "no row: the empty row";

    // The item's own state: identified, not broken, not flagged, a table row.
    ItemRecord state{};
    // The state check also looks at the master record, so the item needs a real one from the table
    // loaded above, or every case would be refused.
    state.Master = CItemContainer::Instance().Find(6411);
    // Bit 0x01 must be set, and 0x02, 0x40 and 0x80 each refuse the item on their own. The last
    // case shows that another bit, 0x04, does not matter.
    for (const auto& [flags, allowed] : std::vector<std::pair<uint32_t, bool>>{
             {0x01, true}, {0x00, false}, {0x03, false}, {0x41, false}, {0x81, false}, {0x05, true}}) {
        state.ItemFlags = flags;
        EXPECT_EQ(item_exchange::StateAllowsExchange(state), allowed) << flags;
    }
    state.ItemFlags = 1;
    // The flags are good again, so the refusal can only come from the missing table row.
    state.Master = nullptr;
    EXPECT_FALSE(item_exchange::StateAllowsExchange(state));
}

// Adds the exchange rows and a fresh session to the shared window fixture, and helpers that read
// the window's icon rows as plain lists.
class ItemExchangeTest : public ImproveWindowFixture {
protected:
    void SetUp() override {
        ImproveWindowFixture::SetUp();
        // A failed assertion in the base SetUp only returns from that function. This check stops
        // the setup here too, instead of going on with half a fixture.
        if (HasFatalFailure()) return;
        const std::string rows = tools::ItemExchangeSampleRows();
        ASSERT_TRUE(CItemExChgInfoContainer::Instance().Load(rows.data(), rows.size()));
        ItemExChgSession::Instance().Reset();
    }
    void TearDown() override {
        // The window is one shared object, so it must not stay open for the next test. This also
        // runs after tests that closed it themselves, and it comes before the base takes down its
        // own parts.
        CloseItemExChgWnd();
        ImproveWindowFixture::TearDown();
    }
    // Sends the realm's messages and waits for the window, since they are handled some time after
    // the send and not within it.
    void RealmOpensExchange() {
        for (const std::vector<uint8_t>& r : session_.OpenItemExchange()) ASSERT_TRUE(connection_.Peer().Send(r));
        ASSERT_TRUE(PollUntil([] { return IsItemExChgWndOpen(); }));
    }
    // A place without a master record is empty and skipped, so the list gives the shown items in
    // order but not the places they are in.
    static std::vector<int32_t> SourceSerials(const CItemExChgWnd& w) {
        std::vector<int32_t> serials;
        for (int32_t k = 0; k < kItemExChgRows; ++k) {
            if (w.SourceIcon(k).master != nullptr) serials.push_back(w.SourceIcon(k).serial);
        }
        return serials;
    }
    static std::vector<int32_t> TargetIds(const CItemExChgWnd& w) {
        std::vector<int32_t> ids;
        for (int32_t k = 0; k < kItemExChgRows; ++k) {
            if (w.TargetIcon(k).master != nullptr) ids.push_back(w.TargetIcon(k).master->id);
        }
        return ids;
    }
    // The player's press on one of the window's icons.
    void Press(const CItemExChgWnd& w, int32_t iconId) { hand_->Click(test_hand::ControlById(w, iconId)); }
    // A control without a text gives a null pointer, which must not go into a string; it reads as
    // empty here.
    static std::u16string TextOf(const vanta::CStatic& s) { return s.GetText() ? s.GetText() : u""; }
};

TEST_F(ItemExchangeTest, AChosenSourceAndTargetAreExchangedAndTheWindowRebuilds) {
    RealmOpensExchange();
    CItemExChgWnd& w = CItemExChgWnd::Instance();
    EXPECT_EQ(SourceSerials(w), (std::vector<int32_t>{1400, 1402, 1403}))
        << "the charm no row accepts and the sealed gem are left out";
    EXPECT_TRUE(TargetIds(w).empty());
    EXPECT_EQ(TextOf(w.Caption(0)), u"Your charms and gems");
    EXPECT_EQ(TextOf(w.Text(1)), u"OK trades it at once.");
    EXPECT_EQ(w.GetText(), std::u16string(u"Charm exchange"));
    // OK stays disabled until both a source and a target are chosen. It is checked again after
    // each step below, because each one can change the answer.
    EXPECT_FALSE(w.OkButton().IsEnabled());

    Press(w, kItemExChgFirstSourceId);
    EXPECT_EQ(w.SourceSerial(), 1400);
    EXPECT_EQ(TargetIds(w), (std::vector<int32_t>{6412, 6413, 6414}));
    EXPECT_EQ(TextOf(w.Name(0)), u"Old charm");
    EXPECT_FALSE(w.OkButton().IsEnabled());
    // Icon ids count up from the first, so + 1 is the second target in the list, 6413.
    Press(w, kItemExChgFirstTargetId + 1);
    EXPECT_EQ(w.TargetId(), 6413);
    EXPECT_EQ(TextOf(w.Name(1)), u"Charm of tide");
    EXPECT_EQ(w.ResultIcon(1).master->id, 6413);
    EXPECT_TRUE(w.OkButton().IsEnabled());

    ClickButton(w, kIdOk);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(1551);
    ASSERT_NE(sent, nullptr);
    // A two-byte message id, then three big-endian numbers of four bytes: the exchange id at 2,
    // the source's serial at 6 and the target's item id at 10. The source goes by serial and the
    // target by item id.
    ASSERT_EQ(sent->size(), 2u + 12);
    EXPECT_EQ(Be32(*sent, 2), 2u) << "the exchange id";
    EXPECT_EQ(Be32(*sent, 6), 1400u);
    EXPECT_EQ(Be32(*sent, 10), 6413u);
    EXPECT_TRUE(w.IsOpen()) << "the window stays open";
    PeerAnswers(*sent);
    // The rebuild happens when the answer arrives, so the test polls for the new source list
    // rather than reading it once. The remaining two are the gems.
    ASSERT_TRUE(PollUntil([&w] { return SourceSerials(w) == std::vector<int32_t>{1402, 1403}; }))
        << "the charm of tide is no source any more";
    // No source is -1, whereas no target is 0, as the check further down shows.
    EXPECT_EQ(w.SourceSerial(), -1);
    EXPECT_FALSE(w.OkButton().IsEnabled());

    // A gem becomes one of the other gems; choosing another source clears
    // the target.
    Press(w, kItemExChgFirstSourceId);
    EXPECT_EQ(TargetIds(w), (std::vector<int32_t>{6416, 6417}));
    Press(w, kItemExChgFirstTargetId);
    EXPECT_TRUE(w.OkButton().IsEnabled());
    Press(w, kItemExChgFirstSourceId + 1);
    EXPECT_EQ(w.TargetId(), 0);
    EXPECT_FALSE(w.OkButton().IsEnabled());
    // The list is built anew for each source, because each gem leaves itself out: the first was
    // offered 6416 and 6417, this one 6415 and 6416.
    EXPECT_EQ(TargetIds(w), (std::vector<int32_t>{6415, 6416}));

    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsItemExChgWndOpen());
    // Closing with the cancel button tells the realm that the exchange has ended, unlike the call
    // used in the last test.
    EXPECT_NE(connection_.AwaitAnswer(1553), nullptr);
}

// A press on a source icon chooses it and never starts a drag, also when the
// window opens a second time (a closed icon starts out draggable again).
TEST_F(ItemExchangeTest, TheIconsAreNeverDraggedAlsoInASecondOpening) {
    GiveIconsPictures();  // a press on an icon with a picture starts a drag where dragging is allowed
    // The window and its icons are the same objects in both rounds, so the second round shows
    // whether the no-drag setting is made on every opening or only once.
    for (int32_t opening = 0; opening < 2; ++opening) {
        RealmOpensExchange();
        CItemExChgWnd& w = CItemExChgWnd::Instance();
        const CItemExChgIcon& icon = w.SourceIcon(0);
        ASSERT_NE(icon.master, nullptr) << opening;
        EXPECT_EQ(icon.dragEnabled, 0) << "the no-drag flag in opening " << opening;
        // The button is held down while the capture is checked, since a drag would hold the mouse
        // capture only until the release.
        hand_->Press(icon);
        EXPECT_NE(vanta::GetCaptureCtrl(), &icon) << "no drag in opening " << opening;
        hand_->Release();
        EXPECT_EQ(w.SourceSerial(), icon.serial) << opening;
        // The window must be closed before the next round. If it stayed open, the wait for it
        // would succeed at once and no second opening would be tested.
        ClickButton(w, kIdCancel);
        ASSERT_FALSE(IsItemExChgWndOpen());
    }
}

TEST_F(ItemExchangeTest, AnExchangeIdWithoutRowsShowsNothingAndTheCloseAllSendsNothing) {
    // The window is opened directly, without the realm, for an exchange that has no rows. It must
    // open empty instead of failing or keeping old items.
    ItemExChgSession::Instance().SetExchangeId(99);
    OpenItemExChgWnd();
    ASSERT_TRUE(IsItemExChgWndOpen());
    CItemExChgWnd& w = CItemExChgWnd::Instance();
    EXPECT_TRUE(SourceSerials(w).empty());
    EXPECT_FALSE(w.OkButton().IsEnabled());
    CloseItemExChgWnd();
    // Null means that no 1553 came. Closing through the function is silent; only the player's own
    // cancel reports the end to the realm.
    EXPECT_EQ(connection_.AwaitAnswer(1553), nullptr);
}

}  // namespace
