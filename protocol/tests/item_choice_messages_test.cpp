// Item list, choice and continue records through the game receive table:
// each list kind reaches its window with deferred event 58, an empty repair
// list is refused with its box and 5057, the choice answer by the window
// that waits for it, the continue offer's results, and the account flags.
#include <gtest/gtest.h>

#include <string>
#include <map>
#include <vector>

#include "protocol/tests/game_message_fixture.h"
#include "session/account_flags.h"
#include "tools/realm/item_choice_records.h"
#include "ui/framework/request_boxes.h"
#include "game/tests/game_fixture.h"
#include "windows/item/item_select.h"
#include "windows/item/item_select_manager.h"
#include "windows/item/item_unlock.h"
#include "windows/item/repair_window.h"

namespace {

// Sends item list, choice, continue and account records through the inherited Parse and reads the
// results from the window singletons, the message boxes, the chat log and the deferred event
// queue. A list record fills the state of its own kind first, and an event of type 58 then carries
// the kind number, which PostedKinds collects in queue order. SetUp resets the singletons after
// the base fixture is ready, since state from an earlier test would change the results. Only item
// ids 10 and 11 are given master records, and the choice list test depends on that.
class ItemChoiceMessagesTest : public protocol_test::GameMessageTest {
protected:
    void SetUp() override {
        GameMessageTestOn::SetUp();
        UseTexts(
            "GAME_RESET_POTENTIAL_EMPTY,\"nothing to repair\"\nGAME_SPECOPEN_ERROR-1,\"cannot open\"\n"
            "GAME_SPECOPEN_ERROR1,\"try again\"\nGAME_CONTINUE_ERR_USEIMPOSSIBLE,\"unusable\"\n"
            "GAME_CONTINUE_ERR_MAXITEM,\"too many\"\n");
        ResetItemSelectLists();
        RepairState::Instance().Reset();
        CItemUnlockManager::Instance().Reset();
        CItemSelectManager::Instance().Reset();
        game_test::LoadItems({{10, "POTION", {}}, {11, "HELM", {}}});
    }
    // The base fixture is torn down last, in the reverse order of SetUp. The unlock and select
    // managers are reset only in SetUp.
    void TearDown() override {
        ResetItemSelectLists();
        RepairState::Instance().Reset();
        GameMessageTestOn::TearDown();
    }
    static std::vector<int32_t> PostedKinds() {
        std::vector<int32_t> kinds;
        DeferredEventQueue& q = GetDeferredEventQueue();
        // Walks from the oldest event to the newest and skips other types. The first data byte is
        // enough for the kinds 0 to 4 used here; an empty queue gives an empty list.
        for (DeferredEvent* e = q.Front(); e != nullptr; e = q.Next(e)) {
            if (e->type == 58) kinds.push_back(e->data[0]);
        }
        return kinds;
    }
};

TEST_F(ItemChoiceMessagesTest, EachListKindReachesItsWindow) {
    // The argument after the two lists is the kind, which decides the window that receives the
    // list.
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("Rewards", {5, 6}, {}, 0, 0, "")), 0);
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("", {7, 8}, {}, 1, 0, "")), 0);
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("Open", {9}, {}, 2, 4, "pick one")), 0);
    // Counts pair with ids by position: 10 gets 3, 12 gets 4 and 11 gets none. Dropping the
    // unknown 12 drops its 4 too, so 11 ends with 0 and does not inherit the 4.
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("Choose", {10, 12, 11}, {3, 4}, 3, 1, "two")), 0);
    // Kind 4 posts its event even with an empty list, unlike kind 1.
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("", {}, {}, 4, 0, "")), 0);
    const ItemSelectLists& lists = GetItemSelectLists();
    EXPECT_EQ(lists.plainTitle, u"Rewards");
    EXPECT_EQ(lists.plainValues, (std::vector<uint32_t>{5, 6}));
    // The key is the position in the record and the value is the serial.
    EXPECT_EQ(RepairState::Instance().Candidates(), (std::map<int32_t, uint32_t>{{0, 7}, {1, 8}}))
        << "a potential reset lists every serial, owned or not";
    const CItemUnlockManager& unlock = CItemUnlockManager::Instance();
    EXPECT_EQ(unlock.Title(), u"Open");
    EXPECT_TRUE(unlock.Items().empty()) << "serial 9 is not owned";
    // The record's 4 reads as true here, as does the 1 in the choice list below.
    EXPECT_TRUE(unlock.Confirm());
    EXPECT_EQ(unlock.Message(), u"pick one");
    const CItemSelectManager& select = CItemSelectManager::Instance();
    EXPECT_EQ(select.Title(), u"Choose");
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(select.Entries().size(), 2u) << "id 12 has no master record";
    EXPECT_EQ(select.Entries()[0].master->id, 10);
    EXPECT_EQ(select.Entries()[0].count, 3);
    EXPECT_EQ(select.Entries()[1].master->id, 11);
    EXPECT_EQ(select.Entries()[1].count, 0) << "a short count list gives 0";
    EXPECT_TRUE(select.Confirm());
    EXPECT_EQ(select.Message(), u"two");
    EXPECT_EQ(PostedKinds(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST_F(ItemChoiceMessagesTest, AnEmptyRepairListIsRefusedWithoutTheEvent) {
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("", {}, {}, 1, 0, "")), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"nothing to repair"});
    EXPECT_TRUE(PostedKinds().empty());
    // Past 100 values, or an unknown kind: dropped.
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("", std::vector<uint32_t>(101, 1), {}, 0, 0, "")), 0);
    // Kind 5 is one past the last kind accepted above.
    EXPECT_EQ(Parse(realm::ItemSelectListRecord("", {1}, {}, 5, 0, "")), 0);
    EXPECT_TRUE(PostedKinds().empty());
    EXPECT_TRUE(GetItemSelectLists().plainValues.empty());
}

TEST_F(ItemChoiceMessagesTest, TheChoiceAnswerGoesToTheWaitingWindow) {
    // The windows' own answers are played in the item windows' tests (they
    // need a desktop); here no window is open.
    EXPECT_EQ(Parse(realm::ItemChoiceResultRecord(1)), 0);
    // The result, sign included, ends the text key: 1 finds GAME_SPECOPEN_ERROR1 and -1 finds
    // GAME_SPECOPEN_ERROR-1.
    EXPECT_EQ(BoxTexts(), std::vector<std::u16string>{u"try again"});
    EXPECT_EQ(Parse(realm::ItemChoiceResultRecord(-1)), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"try again", u"cannot open"})) << "-1 without the window";
    EXPECT_EQ(Parse(realm::ItemChoiceResultRecord(7)), 0);
    // Result 7 adds no box, so the two earlier ones remain.
    EXPECT_EQ(BoxTexts().size(), 2u);
}

TEST_F(ItemChoiceMessagesTest, ContinueOfferResultsAndAccountFlags) {
    // The last argument is the result code: 253 and 254 each add a chat line, 7 adds nothing and
    // 255 opens a box.
    EXPECT_EQ(Parse(realm::ContinueOfferRecord(0, 0, 0, 253)), 0);
    EXPECT_EQ(Parse(realm::ContinueOfferRecord(0, 0, 0, 254)), 0);
    EXPECT_EQ(Parse(realm::ContinueOfferRecord(0, 0, 0, 7)), 0);
    EXPECT_EQ(ChatTexts(), (std::vector<std::u16string>{u"unusable", u"too many"}));
    EXPECT_EQ(Parse(realm::ContinueOfferRecord(0, 10, 20, 255)), 0);
    // Exactly one box also shows that the three results before it opened none.
    ASSERT_EQ(GetOpenMsgBoxes().size(), 1u);
    // The cast gives null for another kind of box, and the check after it stops the test before
    // the pointer is used.
    const auto* box = dynamic_cast<const CContinueMsgBox*>(GetOpenMsgBoxes()[0]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->continueType, 2);
    EXPECT_EQ(box->amountB, 10u);
    EXPECT_FALSE(box->IsModal()) << "the shortage notice leaves the other windows usable";

    EXPECT_EQ(Parse(realm::AccountFlagsRecord(0xA)), 0);
    EXPECT_EQ(GetAccountFlags(), 0xAu);
    // The new value replaces the old one; if bits were only added, 0xA would remain.
    EXPECT_EQ(Parse(realm::AccountFlagsRecord(0)), 0);
    EXPECT_EQ(GetAccountFlags(), 0u);
}

}  // namespace
