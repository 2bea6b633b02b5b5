// The item choice lists of potential force, re-fortify and fusion release:
// which rows a list shows for the offered serials, and the road from the
// realm's smith (his pieces and the feature's list) through the list
// window to what the realm reads (8021, 8042) and the ends of the sessions
// (8025, 8041, 8153).
#include "windows/item/item_choice_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/event_world.h"
#include "core/text/text_table.h"
#include "data/item_container.h"
#include "game/item_manager.h"
#include "game/server_events.h"
#include "tools/realm/smith_improve.h"
#include "windows/item/fusion_release_session.h"
#include "windows/item/fusion_windows.h"
#include "windows/item/potential_force_session.h"
#include "windows/item/potential_force_window.h"
#include "windows/item/refortify_session.h"
#include "windows/item/refortify_window.h"
#include "windows/item/tests/improve_test_steps.h"
#include "windows/item/tests/item_window_fixture.h"
#include "windows/item/tests/smith_window_fixture.h"
#include "windows/item/tests/smith_test_steps.h"

namespace {

using game_peer_test::Be32;
using game_peer_test::PollUntil;

// Checks the item choice lists first as plain row building from hand-made records, then as windows
// fed by the realm's smith over the test connection. On that road the smith's records fill the
// feature's session with serials, the list window shows a row for those its kind admits, and a
// chosen row leads to a request or straight to the feature's window. While that window is open the
// list is hidden, and the session ends only when the list itself closes. Sessions and windows are
// shared instances, so the fixture resets them before each test.
ItemRecord ChoiceTestItem(uint32_t serial, uint32_t itemId, uint32_t flags, uint32_t fused) {
    ItemRecord r{};
    r.Serial = serial;
    r.ItemId = itemId;
    r.ItemFlags = flags;
    r.Value1 = fused;
    return r;
}

TEST(ItemChoiceRowsTest, FlaggedItemsAreLeftOutAndMissingOnesKeepAPlaceholder) {
    const std::vector<ItemRecord> owned = {ChoiceTestItem(10, 6101, 0x01, 0), ChoiceTestItem(11, 6102, 0x41, 0),
                                           ChoiceTestItem(12, 6103, 0x81, 0), ChoiceTestItem(13, 6104, 0x01, 6106)};
    // Hands out pointers into owned, which stays unchanged while the rows are built. Serial 99 is
    // not in it and yields null, the case that makes a placeholder.
    auto find = [&owned](uint32_t serial) -> const ItemRecord* {
        for (const ItemRecord& r : owned) {
            if (r.Serial == serial) return &r;
        }
        return nullptr;
    };
    const std::vector<uint32_t> serials = {10, 11, 99, 12, 13};
    struct Case {
        const ItemChoiceListKind* kind;
        std::vector<int32_t> indexes;  // the serial index of each row
        std::vector<int32_t> ids;
        uint32_t missingColour;
    };
    // Items 11 and 12 carry 0x40 and 0x80 and drop out of the first two lists, while fusion
    // release keeps them. The indexes count positions in serials, not rows: in {0, 2, 4} the
    // second row is the placeholder for serial 99 at position 2.
    for (const Case& c : {Case{&kPotentialForceListKind, {0, 2, 4}, {6101, 0, 6104}, 0xFF86411F},
                          Case{&kReFortifyListKind, {0, 2, 4}, {6101, 0, 6104}, 0xFF86411F},
                          Case{&kFusionReleaseListKind, {0, 1, 2, 3, 4}, {6101, 6102, 0, 6103, 6104}, 0xFFFFFFFF}}) {
        const std::vector<ItemChoiceRow> rows = BuildItemChoiceRows(serials, *c.kind, find);
        std::vector<int32_t> indexes, ids;
        for (const ItemChoiceRow& row : rows) {
            indexes.push_back(row.serialIndex);
            ids.push_back(row.itemId);
            if (row.itemId == 0) {
                EXPECT_EQ(row.serial, 0) << "a placeholder names no serial";
                EXPECT_EQ(row.colour, c.missingColour) << c.kind->titleKey;
            } else {
                EXPECT_EQ(row.colour, 0xFF86411Fu);
            }
        }
        EXPECT_EQ(indexes, c.indexes) << c.kind->titleKey;
        EXPECT_EQ(ids, c.ids) << c.kind->titleKey;
        // The last row is item 13 in all three lists, and its Value1 holds 6106.
        EXPECT_EQ(rows.back().fusedItemId, 6106) << "the fused item goes with the row";
    }
    // No serials give no rows at all, not a placeholder.
    EXPECT_TRUE(BuildItemChoiceRows({}, kFusionReleaseListKind, find).empty());
}

TEST(ItemChoiceRowsTest, ReFortifyCategoriesOfTypeCodes) {
    struct Case {
        int32_t code, category;
    };
    // The categories are not one range each, so the cases sit on the edges and in the gaps: 121 is
    // category 0, 122 and 125 are 2, 126 has none, 127 is 1 and 130 is 0 again. A code without a
    // category gives -1.
    for (const Case& c : {Case{93, 0}, Case{109, 0}, Case{110, -1}, Case{112, 0}, Case{121, 0}, Case{130, 0},
                          Case{54, 1}, Case{61, 1}, Case{62, -1}, Case{63, 1}, Case{64, 1}, Case{65, -1}, Case{67, 1},
                          Case{81, 1}, Case{127, 1}, Case{122, 2}, Case{125, 2}, Case{126, -1}, Case{0, -1}}) {
        EXPECT_EQ(ReFortifyCategoryOf(c.code), c.category) << c.code;
    }
}

// ---- the road through the realm's smith ----

class ItemChoiceListTest : public ImproveWindowFixture {
protected:
    void SetUp() override {
        ImproveWindowFixture::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so this one has to stop by
        // itself.
        if (HasFatalFailure()) return;
        PotentialForceSession::Instance().Reset();
        ReFortifySession::Instance().Reset();
        FusionReleaseSession::Instance().Reset();
        ClosePotentialForceWnd();
        CloseReFortifyWnd();
        CloseFusionReleaseWnd();
        // The re-fortify list reaches a closed list window a frame later.
        previousWorld_ = SetEventWorld(std::make_unique<ShellEventWorld>());
    }
    void TearDown() override {
        // The feature's window goes before its list, because closing it brings the hidden list
        // back.
        ClosePotentialForceWnd();
        CloseFusionReleaseWnd();
        ClosePotentialForceListWnd();
        CloseReFortifyListWnd();
        CloseFusionReleaseListWnd();
        // Drops what is still queued before the previous world returns, so that none of this
        // test's events run there.
        ClearDeferredEvents();
        SetEventWorld(std::move(previousWorld_));
        ImproveWindowFixture::TearDown();
    }
    // Polls until test holds, running the frame's deferred events.
    static bool FramesUntil(bool (*test)()) {
        // The events run first in each pass, so a window they open is already seen by the same
        // pass's test.
        return PollUntil([test] {
            ProcessDeferredEvents();
            return test();
        });
    }
    std::unique_ptr<EventWorld> previousWorld_;
    // The smith's talk and the feature's entry as the realm answers them.
    void SmithOffers(uint8_t choice, bool (*isOpen)()) {
        // The bag has to come first: the rows look up owned items, and an unknown serial would
        // become a placeholder.
        ReceiveBag();
        for (const std::vector<uint8_t>& r : smith_test::SmithChoice(session_, choice)) {
            // The record id is the first two bytes, high byte first: 31 and 84 give 31 * 256 + 84
            // = 8020. Only the four listed ids are passed on to the client; the smith's other
            // records are skipped.
            const int id = r[0] << 8 | r[1];
            if (id == 2023 || id == 8020 || id == 8040 || id == 8150) {
                ASSERT_TRUE(connection_.Peer().Send(r));
            }
        }
        ASSERT_TRUE(FramesUntil(isOpen));
    }
    static std::vector<int32_t> RowSerials(CItemChoiceListWnd& w) {
        std::vector<int32_t> serials;
        for (int32_t row = 0; row < w.List().EntryCount(); ++row) serials.push_back(w.List().GetEntry(row)->serial);
        return serials;
    }
    static std::u16string Title(const CItemChoiceListWnd& w) {
        // A string cannot be built from a null pointer, so a window without text counts as having
        // an empty title.
        const char16_t* text = w.GetText();
        return text != nullptr ? text : u"";
    }
};

TEST_F(ItemChoiceListTest, APotentialIsAskedForTheChosenRowAndClosingTheListEndsTheSession) {
    SmithOffers(realm::kSmithChoicePotentialForce, IsPotentialForceListWndOpen);
    CPotentialForceListWnd& w = CPotentialForceListWnd::Instance();
    EXPECT_EQ(Title(w), u"Potential force: choose an item");
    // The session keeps all five serials, including 1252, which the list does not show. This is
    // why the bar's maximum is 5 over four rows.
    EXPECT_EQ(PotentialForceSession::Instance().Serials(), (std::vector<uint32_t>{1250, 1251, 1252, 1253, 1254}));
    EXPECT_EQ(RowSerials(w), (std::vector<int32_t>{1250, 1251, 1253, 1254})) << "the sealed saber is left out";
    EXPECT_EQ(w.Bar().max, 5) << "the bar counts every serial";

    ClickButton(w, kIdOk);
    EXPECT_EQ(connection_.AwaitAnswer(8021), nullptr) << "no row chosen: nothing goes out";
    // Row 2 is 1253, while position 2 of the session's serials is 1252. A choice that used the row
    // number as serial index would ask for the wrong item.
    hand_->Click(test_hand::ListRow(w.List(), 2));
    ClickButton(w, kIdOk);
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8021);
    ASSERT_NE(sent, nullptr);
    // Two bytes of id and four of serial.
    ASSERT_EQ(sent->size(), 6u);
    EXPECT_EQ(Be32(*sent, 2), 1253u) << "the row's own item, past the left-out one";
    EXPECT_EQ(PotentialForceSession::Instance().ChosenSerial(), 1253u);

    // The offers open the potential force window; the list hides behind it
    // and comes back when it closes, without ending the session.
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return IsPotentialForceWndOpen(); }));
    EXPECT_EQ(CPotentialForceWnd::Instance().List().EntryCount(), 2);
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 1);
    // Closing the feature's window only uncovers the list. The end record 8025 must wait until the
    // list closes too, or the player could not choose a second item.
    ClosePotentialForceWnd();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.forceHidden, 0);
    EXPECT_EQ(connection_.AwaitAnswer(8025), nullptr) << "the list is still open";

    ClickButton(w, kIdCancel);
    EXPECT_FALSE(IsPotentialForceListWndOpen());
    EXPECT_NE(connection_.AwaitAnswer(8025), nullptr) << "closing the last window ends the session";
}

TEST_F(ItemChoiceListTest, AnEmptyPotentialListClosesTheListButAnEmptyReFortifyListOpensIt) {
    SmithOffers(realm::kSmithChoicePotentialForce, IsPotentialForceListWndOpen);
    // The same empty list has two outcomes. Here it clears the session and closes the open window;
    // for re-fortify below it opens a window with no rows, whose OK has nothing to send.
    ASSERT_TRUE(connection_.Peer().Send(realm::SmithImproveListRecord(realm::kSmithChoicePotentialForce, {})));
    ASSERT_TRUE(PollUntil([] { return !IsPotentialForceListWndOpen(); }));
    EXPECT_TRUE(PotentialForceSession::Instance().Serials().empty());

    ASSERT_TRUE(connection_.Peer().Send(realm::SmithImproveListRecord(realm::kSmithChoiceReFortify, {})));
    // This window opens from a deferred event, so a plain PollUntil would not do here.
    ASSERT_TRUE(FramesUntil(IsReFortifyListWndOpen));
    EXPECT_EQ(CReFortifyListWnd::Instance().List().EntryCount(), 0);
    ClickButton(CReFortifyListWnd::Instance(), kIdOk);
    EXPECT_EQ(connection_.AwaitAnswer(8042), nullptr);
}

TEST_F(ItemChoiceListTest, ReFortifyAsksForTheChosenItemsKinds) {
    SmithOffers(realm::kSmithChoiceReFortify, IsReFortifyListWndOpen);
    CReFortifyListWnd& w = CReFortifyListWnd::Instance();
    EXPECT_EQ(RowSerials(w), (std::vector<int32_t>{1250, 1251, 1253, 1254}));
    // A double click both selects the row and asks for it, without the OK button.
    hand_->DoubleClick(test_hand::ListRow(w.List(), 1));
    const std::vector<uint8_t>* sent = connection_.AwaitAnswer(8042);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(Be32(*sent, 2), 1251u);
    const ItemRecord* mail = CItemManager::Instance().FindItem(1251);
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(mail->Master, nullptr);
    // The category is worked out from the kind in the item's master record, hence the two null
    // checks before it.
    EXPECT_EQ(ReFortifySession::Instance().Category(), ReFortifyCategoryOf(mail->Master->kind));
    PeerAnswers(*sent);
    ASSERT_TRUE(PollUntil([] { return IsReFortifyWndOpen(); })) << "the offered kinds open the window";
    EXPECT_EQ(ReFortifySession::Instance().Options().size(), 4u);

    CloseReFortifyWnd();
    EXPECT_TRUE(w.IsVisible()) << "back to the list";
    // With the re-fortify window already closed, the list is the last one open, and closing it
    // sends 8041.
    CloseReFortifyListWnd();
    EXPECT_NE(connection_.AwaitAnswer(8041), nullptr);
}

TEST_F(ItemChoiceListTest, FusionReleaseOpensItsWindowWithoutARequestAndTheListComesBackAtTheTop) {
    SmithOffers(realm::kSmithChoiceFusionRelease, IsFusionReleaseListWndOpen);
    CFusionReleaseListWnd& w = CFusionReleaseListWnd::Instance();
    EXPECT_EQ(Title(w), u"Fusion release: choose an item");
    EXPECT_EQ(RowSerials(w), (std::vector<int32_t>{1253, 1254})) << "the pieces that carry a fused item";
    EXPECT_EQ(w.List().GetEntry(0)->overlayItemId, 6106);
    hand_->Click(test_hand::ListRow(w.List(), 1));
    ClickButton(w, kIdOk);
    EXPECT_EQ(FusionReleaseSession::Instance().ChosenSerial(), 1254u);
    // The window is open as soon as the click returns, with no polling, because no reply from the
    // realm is needed.
    EXPECT_TRUE(IsFusionReleaseWndOpen());
    EXPECT_FALSE(w.IsVisible());
    CloseFusionReleaseWnd();
    EXPECT_TRUE(w.IsVisible());
    EXPECT_EQ(w.Bar().position, 0);
    // Closing the release window must not end the session while the list is back on screen; 8153
    // goes out only after the list closes.
    EXPECT_EQ(connection_.AwaitAnswer(8153), nullptr);
    CloseFusionReleaseListWnd();
    EXPECT_NE(connection_.AwaitAnswer(8153), nullptr);
}

}  // namespace
